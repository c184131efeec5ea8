#pragma once

#include <QWidget>

#include <memory>
#include "controller/file_diff_result.hpp"

#include "bitmap/pixel_byte_map.hpp"
#include "controller/structure_model.hpp"

class QCheckBox;
class QLabel;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace pelscan::ui {

class ByteMapBar;
class HexView;
class PaletteGrid;
class PixelProbeView;

// The structure window: a separate, non-modal window with five tabs that show
// the opened file's fields, its byte map, its palette, its pixels and its
// bytes, linked both ways through the バイト tab's selection. It only shows a
// StructureModel; closing it loses nothing.
class StructureWindow : public QWidget {
    Q_OBJECT
  public:
    explicit StructureWindow(QWidget* parent = nullptr);

    void show_model(const StructureModel& model);

    QTabWidget* tabs() const { return tabs_; }
    QTreeWidget* field_tree() const { return fields_; }
    ByteMapBar* byte_map() const { return byte_map_; }
    QTableWidget* region_table() const { return regions_; }
    PaletteGrid* palette_grid() const { return palette_; }
    PixelProbeView* pixel_view() const { return pixels_; }
    QLabel* probe_line() const { return probe_; }
    // The pixels that differ from a compared file, for the 画素 tab's toggle;
    // null takes the toggle away. show_model drops the mask.
    void set_difference_mask(std::shared_ptr<const DifferenceMask> mask);
    QCheckBox* difference_toggle() const { return differences_; }
    HexView* hex_view() const { return hex_; }
    QLabel* byte_data_line() const { return byte_data_; }
    QLabel* byte_status_line() const { return byte_status_; }

    // The tabs' indices.
    enum Tab { kFieldsTab, kLayoutTab, kPaletteTab, kPixelsTab, kBytesTab };

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Lets go of the picture: a closed window holds none of a large file's
    // memory (the controller still has the model, until another file is opened).
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* build_fields_tab();
    QWidget* build_layout_tab();
    QWidget* build_palette_tab();
    QWidget* build_pixels_tab();
    QWidget* build_bytes_tab();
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
    // Selects the first field that lies inside the region.
    void select_field_of_region(int region);

    QTabWidget* tabs_ = nullptr;
    QTreeWidget* fields_ = nullptr;
    ByteMapBar* byte_map_ = nullptr;
    QTableWidget* regions_ = nullptr;
    PaletteGrid* palette_ = nullptr;
    QLabel* palette_note_ = nullptr;
    PixelProbeView* pixels_ = nullptr;
    QLabel* probe_ = nullptr;
    QCheckBox* differences_ = nullptr;
    std::vector<StructureRegion> region_list_;
    ByteMapBar* bytes_legend_ = nullptr;
    HexView* hex_ = nullptr;
    QLabel* byte_data_ = nullptr;
    QLabel* byte_status_ = nullptr;
    StructureModel model_;
    // Made when the cursor first asks which pixels a byte holds.
    std::unique_ptr<PixelByteMap> pixel_map_;
    bool pixel_map_made_ = false;
};

}  // namespace pelscan::ui
