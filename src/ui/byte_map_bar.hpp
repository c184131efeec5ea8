#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>
#include <vector>

#include "controller/structure_model.hpp"

namespace pelscan::ui {

// The byte map of a file as one horizontal bar whose x axis is the file
// offset: one colour per kind of region, overlaps hatched red over the regions
// they belong to, and a legend under the bar. Regions too small to see at
// scale still get a few pixels.
class ByteMapBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kBarHeight = 28;
    static constexpr int kMinRegionWidth = 3;
    static constexpr int kMargin = 4;

    explicit ByteMapBar(QWidget* parent = nullptr);

    void set_map(std::vector<StructureRegion> regions, std::vector<StructureOverlap> overlaps,
                 std::int64_t file_size);

    // Where region i is drawn, and where an overlap is hatched, in widget pixels.
    QRect region_rect(std::size_t i) const;
    QRect overlap_rect(std::size_t i) const;
    // The region under a widget position, or -1.
    int region_at(QPoint position) const;
    // The x position of a file offset on the bar.
    double x_of(std::int64_t offset) const;

    static QColor kind_colour(RegionKind kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void region_clicked(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void lay_out() const;

    std::vector<StructureRegion> regions_;
    std::vector<StructureOverlap> overlaps_;
    std::int64_t file_size_ = 0;
    // Every offset where a region or an overlap starts or ends, and its x.
    mutable std::vector<std::int64_t> edges_;
    mutable std::vector<double> edge_x_;
    mutable int laid_out_width_ = -1;
};

}  // namespace pelscan::ui
