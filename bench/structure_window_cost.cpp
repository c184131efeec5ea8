// What the structure window costs: from the command to its first paint (the
// controller gathers fields, byte map, statistics and the decoded picture,
// then the window fills its tabs and paints), and one frame of the 画素 tab
// at several zooms (only the visible part is sampled). With --memory, in a
// process of its own: how much more the process holds at its peak with the
// window open than before Open, and how much stays once the window is closed
// and a small picture opened.
//
//   xvfb-run -a build-bench/bench/pelscan_structure_window_cost PICTURE.bmp [RUNS]
//   xvfb-run -a build-bench/bench/pelscan_structure_window_cost --memory PICTURE.bmp SMALL.bmp
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ui/hex_view.hpp"
#include "ui/main_window.hpp"
#include "ui/pixel_probe_view.hpp"
#include "ui/status_line.hpp"
#include "ui/structure_window.hpp"
#include "window_bench_support.hpp"

namespace {

using pelscan::bench::median_ms;
using pelscan::bench::OpenOnly;

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in MiB.
double status_mib(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') {
            return std::stod(line.substr(n + 1)) / 1024.0;  // kB
        }
    }
    return -1;
}

int memory_figures(const char* picture, const char* small) {
    QTemporaryDir work;
    auto dialogs = std::make_unique<OpenOnly>(QString::fromLocal8Bit(picture));
    OpenOnly* chooser = dialogs.get();
    pelscan::ui::MainWindow window(std::move(dialogs), work.path().toStdString());
    window.show();
    QApplication::processEvents();
    const double at_start = status_mib("VmRSS");
    window.findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
    window.findChild<QAction*>(QStringLiteral("mnu_chk_struct"))->trigger();
    if (window.structure_window() == nullptr) return 1;
    pelscan::ui::StructureWindow* structure = window.structure_window();
    structure->tabs()->setCurrentIndex(3);
    structure->repaint();
    QApplication::processEvents();
    const double painted_peak = status_mib("VmHWM");
    // A large file's counts come from a pass off the window's thread.
    const auto counting = std::chrono::steady_clock::now();
    while (structure->counting_line()->isVisible()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const double counted_ms = ms_since(counting);
    // Browsing: 画素 at every zoom across the picture, バイト from start to end.
    pelscan::ui::PixelProbeView* view = structure->pixel_view();
    QImage frame(view->size(), QImage::Format_RGB32);
    for (const double zoom : {0.02, 0.1, 1.0, 8.0, 64.0}) {
        view->set_zoom(zoom, QPointF(view->width() / 2.0, view->height() / 2.0));
        for (int step = 0; step < 8; ++step) {
            view->render_visible(frame);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent move(QEvent::MouseMove, QPointF(10 + view->width() / 2.0, 10),
                             QPointF(10 + view->width() / 2.0, 10), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(view, &press);
            QApplication::sendEvent(view, &move);
        }
    }
    structure->tabs()->setCurrentIndex(4);
    pelscan::ui::HexView* hex = structure->hex_view();
    for (int step = 0; step <= 16; ++step) {
        hex->select_range(std::int64_t{step} * (std::int64_t{1} << 26), 1);
        hex->repaint();
    }
    QApplication::processEvents();
    const double open_rss = status_mib("VmRSS");
    const double peak = status_mib("VmHWM");
    std::printf(
        "counts and findings %.0f ms after the first paint; peak at the first paint %.1f MiB\n",
        counted_ms, painted_peak - at_start);
    window.structure_window()->close();
    chooser->set_path(QString::fromLocal8Bit(small));
    window.findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
    QApplication::processEvents();
    const double after = status_mib("VmRSS");
    std::printf(
        "memory above the start (%.1f MiB): peak %.1f MiB while counting and browsing 画素 "
        "and バイト, with the structure window open %.1f MiB, after closing it and opening a "
        "small picture %.1f MiB\n",
        at_start, peak - at_start, open_rss - at_start, after - at_start);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "--memory") == 0) return memory_figures(argv[2], argv[3]);
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s PICTURE.bmp [RUNS]\n       %s --memory PICTURE.bmp SMALL.bmp\n",
                     argv[0], argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir work;
    std::vector<double> first_paint;
    std::vector<double> with_open;
    for (int i = 0; i < runs; ++i) {
        pelscan::ui::MainWindow window(std::make_unique<OpenOnly>(QString::fromLocal8Bit(argv[1])),
                                       work.path().toStdString());
        window.show();
        QApplication::processEvents();
        const auto opening = std::chrono::steady_clock::now();
        window.findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        window.findChild<QAction*>(QStringLiteral("mnu_chk_struct"))->trigger();
        if (window.structure_window() == nullptr) return 1;  // the file was refused
        window.structure_window()->repaint();
        first_paint.push_back(ms_since(start));
        with_open.push_back(ms_since(opening));
    }
    std::sort(first_paint.begin(), first_paint.end());
    std::sort(with_open.begin(), with_open.end());
    // Both: what Open reads, the command need not read again.
    std::printf(
        "structure window, command to first paint: %.1f ms; Open and the command: %.1f ms "
        "(medians of %d)\n",
        first_paint[first_paint.size() / 2], with_open[with_open.size() / 2], runs);

    pelscan::ui::MainWindow window(std::make_unique<OpenOnly>(QString::fromLocal8Bit(argv[1])),
                                   work.path().toStdString());
    window.findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
    window.findChild<QAction*>(QStringLiteral("mnu_chk_struct"))->trigger();
    pelscan::ui::StructureWindow* structure = window.structure_window();
    structure->resize(1024, 768);
    structure->tabs()->setCurrentIndex(3);
    QApplication::processEvents();
    pelscan::ui::PixelProbeView* view = structure->pixel_view();
    QImage frame(view->size(), QImage::Format_RGB32);
    const QPointF centre(view->width() / 2.0, view->height() / 2.0);
    // The first frame of the whole picture: a large file's rows are read for it.
    view->fit();
    const auto first_frame = std::chrono::steady_clock::now();
    view->render_visible(frame);
    std::printf("画素 first frame %dx%d of the whole picture: %.2f ms\n", view->width(),
                view->height(), ms_since(first_frame));
    for (const double zoom : {0.02, 0.1, 1.0, 8.0, 64.0}) {
        view->set_zoom(zoom, centre);
        const double ms = median_ms(9, [&] { view->render_visible(frame); });
        view->set_highlight(1);
        const double highlighted = median_ms(9, [&] { view->render_visible(frame); });
        view->set_highlight(-1);
        std::printf("画素 frame %dx%d at zoom %g: %.2f ms, %.2f ms with a highlighted index\n",
                    view->width(), view->height(), zoom, ms, highlighted);
    }
    return 0;
}
