// What the structure window costs: from the command to its first paint (the
// controller gathers fields, byte map, statistics and the decoded picture,
// then the window fills its tabs and paints), and one frame of the 画素 tab
// at several zooms (only the visible part is sampled).
//
//   xvfb-run -a build-bench/bench/pelscan_structure_window_cost PICTURE.bmp [RUNS]
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "ui/form1.hpp"
#include "window_bench_support.hpp"
#include "ui/pixel_probe_view.hpp"
#include "ui/structure_window.hpp"

namespace {

using pelscan::bench::median_ms;
using pelscan::bench::OpenOnly;

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE.bmp [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir work;
    std::vector<double> first_paint;
    for (int i = 0; i < runs; ++i) {
        pelscan::ui::Form1 window(std::make_unique<OpenOnly>(QString::fromLocal8Bit(argv[1])),
                                  work.path().toStdString());
        window.show();
        window.findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        window.findChild<QAction*>(QStringLiteral("mnu_chk_struct"))->trigger();
        if (window.structure_window() == nullptr) return 1;  // the file was refused
        window.structure_window()->repaint();
        first_paint.push_back(ms_since(start));
    }
    std::sort(first_paint.begin(), first_paint.end());
    std::printf("structure window, command to first paint: %.1f ms (median of %d)\n",
                first_paint[first_paint.size() / 2], runs);

    pelscan::ui::Form1 window(std::make_unique<OpenOnly>(QString::fromLocal8Bit(argv[1])),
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
