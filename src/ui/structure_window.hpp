#pragma once

#include <QWidget>

#include "controller/file_diff_result.hpp"
#include "controller/structure_model.hpp"

class QCheckBox;
class QLabel;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace pelscan::ui {

class ByteMapBar;
class PaletteGrid;
class PixelProbeView;

// The structure window: a separate, non-modal window with four tabs that show
// the opened file's fields, its byte map, its palette and its pixels. It only
// shows a StructureModel; closing it loses nothing.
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
};

}  // namespace pelscan::ui
