#pragma once

// What the window benchmarks share: dialogs that only ever open one picture,
// the real window shown with them, the picture and number of runs from the
// command line, and the median time of a piece of work.
#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "ui/dialog_provider.hpp"
#include "ui/main_window.hpp"

namespace pelscan::bench {

class OpenOnly : public ui::DialogProvider {
  public:
    explicit OpenOnly(QString path) : path_(std::move(path)) {}
    // The picture the next Open takes.
    void set_path(QString path) { path_ = std::move(path); }
    QString ask_open_path(QWidget*) override { return path_; }
    QString ask_save_path(QWidget*) override { return {}; }
    QString ask_repair_path(QWidget*, const QString&) override { return {}; }
    QString ask_export_path(QWidget*, const QStringList&, int&) override { return {}; }
    std::optional<FormRequest> ask_conversion_form(QWidget*,
                                                   const ViewerView::FormEvaluator&) override {
        return std::nullopt;
    }
    QString ask_conversion_path(QWidget*, const QString&) override { return {}; }
    void show_message(QWidget*, const QString& text, bool) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void beep() override {}

  private:
    QString path_;
};

// The real window over a working folder of its own, shown; its Open takes `picture`.
struct ShownWindow {
    QTemporaryDir work;
    ui::MainWindow window;

    explicit ShownWindow(const QString& picture)
        : window(std::make_unique<OpenOnly>(picture), work.path().toStdString()) {
        window.show();
        QApplication::processEvents();
    }
};

struct PictureAndRuns {
    QString picture;
    int runs = 0;
};

// PICTURE.bmp [RUNS] from the command line; none, after the usage, without a picture.
inline std::optional<PictureAndRuns> picture_and_runs(int argc, char* argv[], int default_runs) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE.bmp [RUNS]\n", argv[0]);
        return std::nullopt;
    }
    return PictureAndRuns{QString::fromLocal8Bit(argv[1]),
                          argc > 2 ? std::max(1, std::atoi(argv[2])) : default_runs};
}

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
