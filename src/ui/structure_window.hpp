#pragma once

#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>
#include "controller/file_diff_result.hpp"

#include "bitmap/decoding/pixel_byte_map.hpp"
#include "controller/structure_model.hpp"
#include "ui/status_line.hpp"

class QCheckBox;
class QLabel;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace pelscan::ui {

class ByteMapBar;
class HexView;
class PaletteGrid;
class PixelProbeView;
class AlphaChoice;

// The structure window: a separate, non-modal window with six tabs that show
// the opened file's fields, its byte map, its palette, its pixels, its bytes
// and its check report, linked both ways through the バイト tab's selection:
// what is chosen in one tab is shown in every tab that can show it. Its size
// is the user's: no text it shows widens it. It only shows a StructureModel;
// closing it loses nothing.
class StructureWindow : public QWidget {
    Q_OBJECT
  public:
    explicit StructureWindow(QWidget* parent = nullptr);
    ~StructureWindow() override;

    void show_model(const StructureModel& model);

    QTabWidget* tabs() const { return tabs_; }
    QTreeWidget* field_tree() const { return fields_; }
    ByteMapBar* byte_map() const { return byte_map_; }
    QTableWidget* region_table() const { return regions_; }
    PaletteGrid* palette_grid() const { return palette_; }
    PixelProbeView* pixel_view() const { return pixels_; }
    StatusLine* probe_line() const { return probe_; }
    // The pixels that differ from a compared file, for the 画素 tab's toggle;
    // null takes the toggle away. show_model drops the mask.
    void set_difference_mask(std::shared_ptr<const DifferenceMask> mask);
    QCheckBox* difference_toggle() const { return differences_; }
    QCheckBox* colour_managed_toggle() const { return colour_managed_; }
    // How the 画素 tab draws alpha (ファイルどおり, 無視, 使う, 乗算済み).
    AlphaChoice* alpha_choice() const { return alpha_; }
    HexView* hex_view() const { return hex_; }
    StatusLine* byte_data_line() const { return byte_data_; }
    StatusLine* byte_status_line() const { return byte_status_; }
    QTreeWidget* finding_list() const { return findings_; }
    QLabel* check_summary_line() const { return check_summary_; }
    // A large file's count of its pixels while it runs; hidden otherwise.
    StatusLine* counting_line() const { return counting_line_; }
    // What Ctrl+C puts on the clipboard from the tab in front: the chosen
    // field or finding as a line of text, the selected bytes as hex.
    QString copy_text() const;

    // The tabs' indices.
    enum Tab { kFieldsTab, kLayoutTab, kPaletteTab, kPixelsTab, kBytesTab, kCheckTab };

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Lets go of the picture: a closed window holds none of a large file's
    // memory (the controller still has the model, until another file is opened).
    void closeEvent(QCloseEvent* event) override;

  private:
    std::shared_ptr<PictureRows> shown_picture(const StructureModel& model) const;
    // A large file's counts and findings, made off this thread; stopped when
    // the window closes or shows another model.
    void start_counting(const std::shared_ptr<StructureCounting>& counting);
    void stop_counting();
    void show_counts(const StructureModel& counted);
    QWidget* build_fields_tab();
    QWidget* build_layout_tab();
    QWidget* build_palette_tab();
    QWidget* build_pixels_tab();
    QWidget* build_bytes_tab();
    QWidget* build_check_tab();
    // The links from the other tabs to the bytes, and back.
    void link_tabs();
    // Selects bytes [start, start + length) in バイト, scrolled to them.
    void show_bytes(std::int64_t start, std::int64_t length);
    void byte_cursor_moved(std::int64_t offset);
    // Double-click or Enter on a byte: its field in フィールド, or its pixel in 画素.
    void byte_activated(std::int64_t offset);
    void pixel_chosen(int x, int y);
    const PixelByteMap* pixel_map();
    void fill_fields(const StructureModel& model);
    void fill_regions(const StructureModel& model);
    void fill_palette(const StructureModel& model);
    void fill_findings(const StructureModel& model);
    // Selects the field (or the whole group) that the region holds.
    void select_field_of_region(int region);
    // The field row holding byte `offset`, or the group row whose bytes are
    // exactly [start, end); null when none.
    QTreeWidgetItem* field_item(std::int64_t offset) const;
    QTreeWidgetItem* group_item(std::int64_t start, std::int64_t end) const;
    // Shows byte `offset` in フィールド and 配置 without moving the bytes,
    // unless what they show already holds it.
    void follow_byte(std::int64_t offset);

    QTabWidget* tabs_ = nullptr;
    QTreeWidget* fields_ = nullptr;
    ByteMapBar* byte_map_ = nullptr;
    QTableWidget* regions_ = nullptr;
    PaletteGrid* palette_ = nullptr;
    QLabel* palette_note_ = nullptr;
    PixelProbeView* pixels_ = nullptr;
    StatusLine* probe_ = nullptr;
    QCheckBox* differences_ = nullptr;
    QCheckBox* colour_managed_ = nullptr;  // the picture through the file's colour space
    AlphaChoice* alpha_ = nullptr;
    std::vector<StructureRegion> region_list_;
    ByteMapBar* bytes_legend_ = nullptr;
    HexView* hex_ = nullptr;
    StatusLine* byte_data_ = nullptr;
    StatusLine* byte_status_ = nullptr;
    QTreeWidget* findings_ = nullptr;
    QLabel* check_summary_ = nullptr;
    StructureModel model_;
    StatusLine* counting_line_ = nullptr;
    std::thread counter_;
    std::atomic<bool> stop_{false};
    int generation_ = 0;  // of the count whose reports are shown
    // The picture's pixels as decoded, for the バイト tab's data line.
    std::shared_ptr<PictureRows> decoded_rows_;
    // Made when the cursor first asks which pixels a byte holds.
    std::unique_ptr<PixelByteMap> pixel_map_;
    bool pixel_map_made_ = false;
};

}  // namespace pelscan::ui
