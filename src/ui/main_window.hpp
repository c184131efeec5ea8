#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <string>

#include "bitmap/files/byte_source.hpp"
#include "bitmap/format/bitmap_header_info.hpp"
#include "controller/viewer_controller.hpp"
#include "controller/viewer_view.hpp"
#include "ui/dialog_provider.hpp"
#include "ui/frame_throttle.hpp"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pelscan::ui {

class PreviewBox;
class StructureWindow;
struct ControlPlace;

// The program's main window: the preview, the listing box, the header fields
// and the menus. It shows what the controller tells it and hands every menu
// entry and button to one controller command.
class MainWindow : public QMainWindow, public ViewerView {
    Q_OBJECT
  public:
    static constexpr int kClientWidth = 525;
    static constexpr int kClientHeight = 356;

    // `working_dir` is where the working copies go (no trailing separator);
    // it is made, when missing, by the first command that writes there.
    MainWindow(std::unique_ptr<DialogProvider> dialogs, std::string working_dir,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    ViewerController& controller() { return controller_; }
    StructureWindow* structure_window() const { return structure_window_; }
    // Opens `path` as 開く opens the file its dialog names (a file named on the
    // command line, or dropped on the window).
    void open_path(const std::string& path);
    // Puts the outer frame in the middle of the screen.
    void centre_on_screen();

    // ViewerView
    void show_message(const std::string& text, bool critical) override;
    void beep() override;
    std::string ask_open_path() override;
    std::string ask_save_path() override;
    std::optional<FormRequest> ask_conversion_form(const FormEvaluator& evaluate) override;
    std::string ask_conversion_path(const std::string& suggested) override;
    std::string ask_repair_path(const std::string& suggested) override;
    void show_structure(const StructureModel& model) override;
    void refresh_structure(const StructureModel& model) override;
    bool structure_shown() override;
    PaletteExportChoice ask_palette_export_path() override;
    void show_file_diff(const FileDiffResult& result) override;
    void show_header(const BitmapHeaderInfo& header) override;
    void clear_listing() override;
    void show_colour_table(const ListedColourTable& table) override;
    void show_index_frequency(const IndexCounts& counts) override;
    void show_check_report(const CheckReport& report) override;
    void set_progress_text(const std::string& text) override;
    void set_caption(const std::string& text) override;
    void set_preview_size(double width, double height) override;
    void show_preview(const PreviewPicture& picture) override;
    void show_file_preview(const std::string& path) override;
    std::string angle_text() override;
    void quit() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The preview box shows the picture of the file `source` reads.
    void draw_preview(ByteSource& source);
    // Makes the menu bar and every menu and entry of the menu table.
    void build_menus();
    // Makes the client area and every control of the layout table in it.
    void build_controls();
    QWidget* make_control(const ControlPlace& control);
    // The preview and the two buttons run their commands.
    void connect_controls();
    // Dropping a file anywhere on the window opens it.
    void accept_file_drops();
    // Runs a command, then makes sure the last progress caption is on screen.
    void run(void (ViewerController::*command)());
    // Asks for the keyboard focus again after a dialog.
    void take_focus_back();
    // The listing box's whole text.
    void show_listing(const std::string& text);
    // A text laid out for the box's width, which the box does not break again.
    void show_laid_out_listing(const std::string& text);
    // The box's width in half-width characters of its font.
    int listing_columns() const;
    // Shows the newest progress caption at once.
    void paint_progress();

    std::unique_ptr<DialogProvider> dialogs_;
    std::string working_dir_;
    ViewerController controller_;
    QWidget* client_ = nullptr;
    // Made when first shown; lives with the main window.
    StructureWindow* structure_window_ = nullptr;
    PreviewBox* preview_ = nullptr;
    QLabel* progress_caption_ = nullptr;
    QPlainTextEdit* listing_ = nullptr;
    QLineEdit* angle_box_ = nullptr;
    QPushButton* colour_table_button_ = nullptr;
    QPushButton* frequency_button_ = nullptr;
    // The box of each header field, by its HeaderFieldId.
    std::array<QLineEdit*, kHeaderFields.size()> field_boxes_{};
    FrameThrottle progress_throttle_;
    std::string progress_text_;
    // The last comparison's differing pixels, and the picture they belong to:
    // the structure window gets them while it shows that picture.
    std::shared_ptr<const DecodedImage> diff_image_;
    std::shared_ptr<const FilePictureRows> diff_file_picture_;
    std::shared_ptr<const DifferenceMask> diff_mask_;
    bool progress_unpainted_ = false;
    bool placed_ = false;
};

}  // namespace pelscan::ui
