#pragma once

// What the window benchmarks share: dialogs that only ever open one picture,
// and the median time of a piece of work.
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ui/dialog_provider.hpp"

namespace pelscan::bench {

class OpenOnly : public ui::DialogProvider {
public:
    explicit OpenOnly(QString path) : path_(std::move(path)) {}
    // The picture the next Open takes.
    void set_path(QString path) { path_ = std::move(path); }
    QString ask_open_path(QWidget*) override { return path_; }
    QString ask_save_path(QWidget*) override { return {}; }
    QString ask_export_path(QWidget*, const QStringList&, int&) override { return {}; }
    void show_message(QWidget*, const QString& text, bool) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void beep() override {}

private:
    QString path_;
};

template <class F>
double median_ms(int runs, F&& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace pelscan::bench
