#pragma once

#include <QRect>
#include <QWidget>
#include <vector>

#include "controller/structure_model.hpp"

namespace pelscan::ui {

// The colour table as a grid of swatches, 16 to a row, each with its index
// and, under it, how many pixels use it. Unused entries are dimmed; a click
// on a swatch reports its index.
class PaletteGrid : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kColumns = 16;
    static constexpr int kCellWidth = 44;
    static constexpr int kCellHeight = 58;
    static constexpr int kSwatchHeight = 26;

    explicit PaletteGrid(QWidget* parent = nullptr);

    void set_swatches(std::vector<StructureSwatch> swatches, bool from_table);
    const std::vector<StructureSwatch>& swatches() const { return swatches_; }

    QRect cell_rect(std::size_t i) const;
    int swatch_at(QPoint position) const;
    // The selected swatch's index, or -1.
    int selected() const { return selected_; }

    QSize sizeHint() const override;

  signals:
    void swatch_clicked(int index);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::vector<StructureSwatch> swatches_;
    bool from_table_ = false;
    int selected_ = -1;
};

}  // namespace pelscan::ui
