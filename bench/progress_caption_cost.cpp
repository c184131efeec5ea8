// What the row progress caption costs the window: the rotation command timed
// through the real window (captions painted on the X server) and through a
// view that drops every caption, on the same picture.
//
//   xvfb-run -a build-bench/bench/pelscan_progress_caption_cost PICTURE.bmp [RUNS]
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "controller/viewer_controller.hpp"
#include "ui/main_window.hpp"
#include "window_bench_support.hpp"

namespace {

using pelscan::bench::median_ms;
using pelscan::bench::picture_and_runs;
using pelscan::bench::ShownWindow;

// Everything but the dialog answers is dropped.
class SilentView : public pelscan::ViewerView {
  public:
    SilentView(std::string path, std::string angle)
        : path_(std::move(path)), angle_(std::move(angle)) {}
    void show_message(const std::string& text, bool) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    void beep() override {}
    std::string ask_open_path() override { return path_; }
    std::string ask_save_path() override { return {}; }
    void show_header(const pelscan::BitmapHeaderInfo&) override {}
    void clear_listing() override {}
    void show_colour_table(const pelscan::ListedColourTable&) override {}
    void show_index_frequency(const pelscan::IndexCounts&) override {}
    void show_check_report(const pelscan::CheckReport&) override {}
    void set_progress_text(const std::string&) override {}
    void set_caption(const std::string&) override {}
    void set_preview_size(double, double) override {}
    void show_preview(const pelscan::PreviewPicture&) override {}
    std::string angle_text() override { return angle_; }
    void quit() override {}
    void show_structure(const pelscan::StructureModel&) override {}
    bool structure_shown() override { return false; }
    PaletteExportChoice ask_palette_export_path() override { return {}; }

  private:
    std::string path_, angle_;
};

}  // namespace

int main(int argc, char* argv[]) {
    const auto given = picture_and_runs(argc, argv, 7);
    if (!given) return 2;
    const auto& [picture, runs] = *given;
    int toolkit_argc = 1;
    QApplication app(toolkit_argc, argv);
    ShownWindow shown(picture);
    pelscan::ui::MainWindow& window = shown.window;
    const QTemporaryDir& work = shown.work;
    window.findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
    window.findChild<QLineEdit*>(QStringLiteral("text_ang"))->setText(QStringLiteral("30"));
    QAction* rotate = window.findChild<QAction*>(QStringLiteral("mnu_trn_rot"));
    QApplication::processEvents();
    // The window's command: captions on screen, and the preview of the result.
    const double with_window = median_ms(runs, [&] {
        rotate->trigger();
        QApplication::processEvents();
    });

    SilentView silent(picture.toStdString(), "30");
    pelscan::ViewerController controller(silent, work.path().toStdString());
    controller.open_file();
    const double silent_ms = median_ms(runs, [&] { controller.rotate(); });

    // The preview is decoded and scaled only in the window: time it alone.
    const double preview_ms = median_ms(runs, [&] {
        window.show_preview(window.controller().preview());
        QApplication::processEvents();
    });
    const double captions = with_window - silent_ms - preview_ms;
    std::printf(
        "rotation command, median of %d (ms): window %.1f, no captions or preview %.1f, "
        "preview alone %.1f\n",
        runs, with_window, silent_ms, preview_ms);
    std::printf("captions: %.1f ms, %.1f%% of the window's command\n", captions,
                100.0 * captions / with_window);
    return 0;
}
