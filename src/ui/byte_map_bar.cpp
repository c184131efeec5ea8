/*
 * Maps file offsets to pixels with a scale that is linear between region edges, paints regions,
 * overlaps and legend from it, and turns clicks into region indices. set_map stores the data and
 * lay_out builds two parallel tables, the sorted edge offsets and their x positions. x_of
 * interpolates in those tables, and region_rect, overlap_rect, painting and hit testing all rest
 * on it. The tables hold for one widget width only, so a resize rebuilds them, and so does x_of
 * when it finds the width changed.
 */
#include "ui/byte_map_bar.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "controller/structure_texts.hpp"
#include "texts/messages.hpp"
#include "ui/qt_text.hpp"

namespace pelscan::ui {

namespace {

// One legend entry; the order of the table below is also the order of the legend.
struct KindColour {
    RegionKind kind;
    QRgb colour;
};

// Neighbouring kinds get clearly different hues so a thin region stands out.
constexpr std::array<KindColour, 9> kKindColours{{
    {RegionKind::file_header, 0xFF1F4E9A},
    {RegionKind::info_header, 0xFF3C8DDE},
    {RegionKind::bit_masks, 0xFF8E44AD},
    {RegionKind::colour_table, 0xFFE6A118},
    {RegionKind::gap, 0xFFB0B0B0},
    {RegionKind::pixels, 0xFF2E9E5B},
    {RegionKind::icc_profile, 0xFFD35400},
    {RegionKind::trailing, 0xFF6D6D6D},
    {RegionKind::array_header, 0xFF16A085},  // in the legend only for OS/2 bitmap arrays
}};

constexpr int kLegendRow = 18;
constexpr int kLegendSwatch = 12;
constexpr int kLegendColumn = 130;  // wide enough for the Japanese names

}  // namespace

ByteMapBar::ByteMapBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("byte_map_bar"));
    setMouseTracking(true);
}

QColor ByteMapBar::kind_colour(RegionKind kind) {
    for (const KindColour& k : kKindColours) {
        if (k.kind == kind) return QColor::fromRgb(k.colour);
    }
    // A kind without a table entry is drawn black and has no legend entry.
    return QColor(Qt::black);
}

void ByteMapBar::set_map(std::vector<StructureRegion> regions,
                         std::vector<StructureOverlap> overlaps, std::int64_t file_size) {
    regions_ = std::move(regions);
    overlaps_ = std::move(overlaps);
    file_size_ = file_size;
    // Needed even at an unchanged width: x_of compares only widths and would keep using the tables
    // of the previous map.
    lay_out();
    updateGeometry();
    update();
}

QSize ByteMapBar::sizeHint() const {
    return {600, minimumSizeHint().height()};
}

QSize ByteMapBar::minimumSizeHint() const {
    // Rounds up to whole rows of four: nine kinds and the overlap entry give (9 + 1 + 3) / 4 = 3
    // rows. Room for all ten is kept even when some are not drawn, so the height does not depend
    // on the file.
    const int legend_rows = static_cast<int>((kKindColours.size() + 1 + 3) / 4);  // + overlap
    return {4 * kLegendColumn, kMargin + kBarHeight + kMargin + legend_rows * kLegendRow + kMargin};
}

void ByteMapBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lay_out();
}

// The x axis is the file offset. Every stretch between two region edges gets
// kMinRegionWidth pixels, so that a few bytes stay visible, and the rest of the
// bar is shared out in proportion to the stretches' sizes. Regions that overlap
// therefore share their pixels, as they share their bytes.
void ByteMapBar::lay_out() const {
    laid_out_width_ = width();
    edges_.clear();
    // Offset 0 and the file size are edges even when no region touches them, so uncovered bytes at
    // either end still take up room. The table therefore has at least one entry, which the size()
    // - 1 below relies on.
    edges_.push_back(0);
    edges_.push_back(std::max<std::int64_t>(0, file_size_));
    for (const StructureRegion& r : regions_) {
        edges_.push_back(r.start);
        edges_.push_back(r.end);
    }
    for (const StructureOverlap& o : overlaps_) {
        edges_.push_back(o.start);
        edges_.push_back(o.end);
    }
    std::sort(edges_.begin(), edges_.end());
    // Adjoining regions share an edge. Dropping duplicates leaves no stretch of zero bytes, which
    // x_of would divide by.
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    edge_x_.assign(edges_.size(), kMargin);
    const std::size_t stretches = edges_.size() - 1;
    const double bar = std::max(0, width() - 2 * kMargin);
    const double minimum = stretches > 0 ? static_cast<double>(kMinRegionWidth) : 0.0;
    // For width 608 and edges 0, 14, 54, 1000 the bar is 600 and spare is 600 - 3 * 3 = 591. The
    // stretches get 3 + 8.274, 3 + 23.64 and 3 + 559.086 pixels, so the edges lie at x = 4,
    // 15.274, 41.914 and 604.
    const double spare = std::max(0.0, bar - minimum * static_cast<double>(stretches));
    // Measured between the outermost edges, not from the file size: a region that runs past the
    // end of the file lengthens the scale.
    const auto total = static_cast<double>(edges_.back() - edges_.front());
    double x = kMargin;
    for (std::size_t i = 0; i < stretches; ++i) {
        edge_x_[i] = x;
        const auto bytes = static_cast<double>(edges_[i + 1] - edges_[i]);
        // When the bar is too narrow for the minimum widths, spare is 0 and the stretches share it
        // equally: 6 pixels for three stretches give 2 each.
        x += std::min(minimum, bar / static_cast<double>(stretches)) +
             (total > 0 ? spare * bytes / total : 0.0);
    }
    // The loop sets only where each stretch starts; the last edge closes the bar.
    edge_x_.back() = x;
}

double ByteMapBar::x_of(std::int64_t offset) const {
    // A hidden bar gets its resize event only when shown.
    if (laid_out_width_ != width()) lay_out();
    // With a single edge, as for an empty file without regions, there is no stretch to interpolate
    // in.
    if (edges_.size() < 2) return kMargin;
    // Finds the first edge beyond the offset, so the edge before it starts the stretch. With edges
    // 14 and 54, offset 34 lies halfway between their x positions. Offsets outside the edges are
    // held at the ends of the bar.
    const auto after = std::upper_bound(edges_.begin(), edges_.end(), offset);
    if (after == edges_.begin()) return edge_x_.front();
    if (after == edges_.end()) return edge_x_.back();
    const auto i = static_cast<std::size_t>(after - edges_.begin()) - 1;
    const auto length = static_cast<double>(edges_[i + 1] - edges_[i]);
    return edge_x_[i] +
           (edge_x_[i + 1] - edge_x_[i]) * static_cast<double>(offset - edges_[i]) / length;
}

QRect ByteMapBar::region_rect(std::size_t i) const {
    if (i >= regions_.size()) return {};
    // Both ends are rounded from x_of, so adjoining regions meet at the same pixel without a gap.
    // A region of no bytes still gets one pixel.
    const int left = static_cast<int>(std::lround(x_of(regions_[i].start)));
    const int right = static_cast<int>(std::lround(x_of(regions_[i].end)));
    return {left, kMargin, std::max(1, right - left), kBarHeight};
}

QRect ByteMapBar::overlap_rect(std::size_t i) const {
    if (i >= overlaps_.size()) return {};
    const int left = static_cast<int>(std::lround(x_of(overlaps_[i].start)));
    const int right = static_cast<int>(std::lround(x_of(overlaps_[i].end)));
    // The minimum is applied again here because lay_out gives less than that per stretch on a
    // crowded bar.
    return {left, kMargin, std::max(kMinRegionWidth, right - left), kBarHeight};
}

// Where rectangles share pixels, the region with the lowest index is returned.
int ByteMapBar::region_at(QPoint position) const {
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        if (region_rect(i).contains(position)) return static_cast<int>(i);
    }
    return -1;
}

void ByteMapBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        const QRect r = region_rect(i);
        painter.fillRect(r, kind_colour(regions_[i].kind));
        // A translucent white line on the left edge parts neighbours, even two of the same kind.
        painter.setPen(QColor(255, 255, 255, 160));
        painter.drawLine(r.topLeft(), r.bottomLeft());
    }
    // Drawn after the regions, which would otherwise cover the hatching.
    for (std::size_t i = 0; i < overlaps_.size(); ++i) {
        const QRect r = overlap_rect(i);
        painter.fillRect(r, QBrush(Qt::red, Qt::BDiagPattern));
        painter.setPen(QPen(Qt::red, 1));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is
        // drawn one smaller to stay inside.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.setPen(palette().text().color());
    painter.drawRect(QRect(kMargin, kMargin, std::max(0, width() - 2 * kMargin), kBarHeight)
                         .adjusted(0, 0, -1, -1));

    // Legend: four kinds to a row, and the overlap hatching last.
    int slot = 0;
    const int top = kMargin + kBarHeight + kMargin;
    const auto legend_at = [&](int n) {
        // Slot 5 is column 1 of row 1, at x = 4 + 130 and y = 36 + 18.
        return QPoint(kMargin + (n % 4) * kLegendColumn, top + (n / 4) * kLegendRow);
    };
    const bool array = std::any_of(regions_.begin(), regions_.end(), [](const StructureRegion& r) {
        return r.kind == RegionKind::array_header;
    });
    for (const KindColour& k : kKindColours) {
        if (k.kind == RegionKind::array_header && !array) continue;
        // The slot advances only for entries that are drawn, so a skipped kind leaves no hole and
        // the overlap entry follows directly.
        const QPoint p = legend_at(slot++);
        painter.fillRect(QRect(p, QSize(kLegendSwatch, kLegendSwatch)), QColor::fromRgb(k.colour));
        // drawText takes the baseline, so the text stands near the bottom of its swatch.
        painter.drawText(p + QPoint(kLegendSwatch + 4, kLegendSwatch - 1),
                         to_qstring(region_kind_text(k.kind)));
    }
    if (!overlaps_.empty()) {
        const QPoint p = legend_at(slot);
        painter.fillRect(QRect(p, QSize(kLegendSwatch, kLegendSwatch)),
                         QBrush(Qt::red, Qt::BDiagPattern));
        painter.drawText(p + QPoint(kLegendSwatch + 4, kLegendSwatch - 1),
                         to_qstring(messages::kRegionOverlap));
    }
}

void ByteMapBar::mousePressEvent(QMouseEvent* event) {
    const int i = region_at(event->position().toPoint());
    // The index refers to the vector given to set_map; clicks on the margins or the legend emit
    // nothing.
    if (i >= 0) emit region_clicked(i);
}

}  // namespace pelscan::ui
