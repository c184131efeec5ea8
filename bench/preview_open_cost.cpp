// What opening a picture costs the window: Open through the real window (read,
// decode, reduce to the box, draw), and the preview's picture alone as the
// window makes it (decode_preview into the box) beside the way it was made
// before the window had its own decoder (Qt's BMP reader, then Qt's scaling).
//
//   xvfb-run -a build-bench/bench/pelscan_preview_open_cost PICTURE.bmp [RUNS [--open-only]]
//
// --open-only stops after the window's Open (the comparisons read the whole file).
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bitmap/files/file_access.hpp"
#include "ui/main_window.hpp"
#include "ui/preview_box.hpp"
#include "ui/preview_decoder.hpp"
#include "window_bench_support.hpp"

namespace {

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in KiB.
long memory_kib(const char* key) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long kib = 0;
    const std::size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, key, length) == 0) kib = std::atol(line + length);
    }
    std::fclose(status);
    return kib;
}

using pelscan::bench::median_ms;
using pelscan::bench::picture_and_runs;
using pelscan::bench::ShownWindow;

}  // namespace

int main(int argc, char* argv[]) {
    const auto given = picture_and_runs(argc, argv, 7);
    if (!given) return 2;
    const auto& [picture, runs] = *given;
    int toolkit_argc = 1;
    QApplication app(toolkit_argc, argv);
    ShownWindow shown(picture);
    pelscan::ui::MainWindow& window = shown.window;
    QAction* open = window.findChild<QAction*>(QStringLiteral("mnu_file_open"));
    auto* box = window.findChild<pelscan::ui::PreviewBox*>(QStringLiteral("Image1"));
    // The whole command: read, decode, reduce, and the box painted; and the
    // memory it takes beyond the shown window's.
    const long before_kib = memory_kib("VmRSS:");
    const double open_ms = median_ms(runs, [&] {
        open->trigger();
        box->repaint();
    });
    if (box->pixmap().isNull()) {
        std::fprintf(stderr, "the window shows no picture for %s\n", argv[1]);
        return 1;
    }
    std::printf(
        "open in the window (read, decode, reduce, draw), median of %d: %.1f ms, "
        "peak %.1f MiB beyond the shown window\n",
        runs, open_ms, static_cast<double>(memory_kib("VmHWM:") - before_kib) / 1024);
    std::fflush(stdout);
    if (argc > 3 && std::strcmp(argv[3], "--open-only") == 0) return 0;

    const std::vector<std::uint8_t> bytes = pelscan::read_whole_file(picture.toStdString());
    const QSize inside = box->contentsRect().size();
    const double decoder_ms = median_ms(runs, [&] {
        const QPixmap shown = QPixmap::fromImage(pelscan::ui::decode_preview(bytes, inside));
        if (shown.isNull()) std::abort();
    });
    // As the window did before: Qt's reader makes the whole picture, Qt's
    // nearest-neighbour scaling brings it to the box.
    pelscan::ui::allow_large_previews();
    bool qt_refuses = false;
    const double qt_ms = median_ms(runs, [&] {
        const QImage whole =
            QImage::fromData(bytes.data(), static_cast<qsizetype>(bytes.size()), "BMP");
        qt_refuses = whole.isNull();  // past its allocation limit, say
        if (qt_refuses) return;
        const QPixmap shown =
            QPixmap::fromImage(whole.scaled(inside, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        if (shown.isNull()) std::abort();
    });
    if (qt_refuses) {
        std::printf(
            "preview picture alone: decoder and reduction %.1f ms; Qt's reader refuses it\n",
            decoder_ms);
        return 0;
    }
    std::printf(
        "preview picture alone: decoder and reduction %.1f ms, Qt's reader and scaling "
        "%.1f ms (%.1fx)\n",
        decoder_ms, qt_ms, qt_ms / decoder_ms);
    return 0;
}
