// What opening a picture costs the window: Open through the real window (read,
// decode, reduce to the box, draw), and the preview's picture alone as the
// window makes it (decode_preview into the box) beside the way it was made
// before the window had its own decoder (Qt's BMP reader, then Qt's scaling).
//
//   xvfb-run -a build-bench/bench/pelscan_preview_open_cost PICTURE.bmp [RUNS]
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bitmap/file_access.hpp"
#include "ui/dialog_provider.hpp"
#include "ui/form1.hpp"
#include "ui/preview_box.hpp"
#include "ui/preview_decoder.hpp"

namespace {

class OpenOnly : public pelscan::ui::DialogProvider {
  public:
    explicit OpenOnly(QString path) : path_(std::move(path)) {}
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

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE.bmp [RUNS]\n", argv[0]);
        return 2;
    }
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    int toolkit_argc = 1;
    QApplication app(toolkit_argc, argv);
    QTemporaryDir work;

    pelscan::ui::Form1 window(std::make_unique<OpenOnly>(picture), work.path().toStdString());
    window.show();
    QApplication::processEvents();
    QAction* open = window.findChild<QAction*>(QStringLiteral("mnu_file_open"));
    auto* box = window.findChild<pelscan::ui::PreviewBox*>(QStringLiteral("Image1"));
    // The whole command: read, decode, reduce, and the box painted.
    const double open_ms = median_ms(runs, [&] {
        open->trigger();
        box->repaint();
    });
    if (box->pixmap().isNull()) {
        std::fprintf(stderr, "the window shows no picture for %s\n", argv[1]);
        return 1;
    }

    const std::vector<std::uint8_t> bytes = pelscan::read_whole_file(picture.toStdString());
    const QSize inside = box->contentsRect().size();
    const double decoder_ms = median_ms(runs, [&] {
        const QPixmap shown = QPixmap::fromImage(pelscan::ui::decode_preview(bytes, inside));
        if (shown.isNull()) std::abort();
    });
    // As the window did before: Qt's reader makes the whole picture, Qt's
    // nearest-neighbour scaling brings it to the box.
    pelscan::ui::allow_large_previews();
    const double qt_ms = median_ms(runs, [&] {
        const QImage whole =
            QImage::fromData(bytes.data(), static_cast<qsizetype>(bytes.size()), "BMP");
        const QPixmap shown =
            QPixmap::fromImage(whole.scaled(inside, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        if (shown.isNull()) std::abort();
    });
    std::printf("open in the window (read, decode, reduce, draw), median of %d: %.1f ms\n", runs,
                open_ms);
    std::printf(
        "preview picture alone: decoder and reduction %.1f ms, Qt's reader and scaling "
        "%.1f ms (%.1fx)\n",
        decoder_ms, qt_ms, qt_ms / decoder_ms);
    return 0;
}
