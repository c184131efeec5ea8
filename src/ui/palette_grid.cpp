/*
 * Lays out a colour table in fixed cells, paints it and turns pointer positions back into
 * swatches. Painting and hit testing both take their geometry from cell_rect, so a click or a
 * tooltip finds the swatch drawn there. The selection is a position in swatches_, whereas
 * swatch_clicked carries the index stored in the swatch itself.
 */
#include "ui/palette_grid.hpp"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "bitmap/text/text_format.hpp"
#include "controller/structure_texts.hpp"
#include "ui/qt_text.hpp"

namespace pelscan::ui {

PaletteGrid::PaletteGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("palette_grid"));
}

void PaletteGrid::set_swatches(std::vector<StructureSwatch> swatches, bool from_table) {
    swatches_ = std::move(swatches);
    from_table_ = from_table;
    // The selection is a position in the previous list, so it is dropped with that list; no signal
    // tells of it.
    selected_ = -1;
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize PaletteGrid::sizeHint() const {
    // Rounds up to whole rows: 17 swatches give (17 + 15) / 16 = 2 rows, so a height of 2 * 58 + 8
    // = 124. An empty table still keeps the height of one row.
    const int rows = static_cast<int>((swatches_.size() + kColumns - 1) / kColumns);
    return {kColumns * kCellWidth + 8, std::max(1, rows) * kCellHeight + 8};
}

QRect PaletteGrid::cell_rect(std::size_t i) const {
    const int column = static_cast<int>(i % kColumns);
    const int row = static_cast<int>(i / kColumns);
    return {4 + column * kCellWidth, 4 + row * kCellHeight, kCellWidth, kCellHeight};
}

int PaletteGrid::swatch_at(QPoint position) const {
    for (std::size_t i = 0; i < swatches_.size(); ++i) {
        // Cells touch without overlapping, so at most one matches; the 4 pixel margin and the
        // empty end of the last row give -1.
        if (cell_rect(i).contains(position)) return static_cast<int>(i);
    }
    return -1;
}

void PaletteGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    for (std::size_t i = 0; i < swatches_.size(); ++i) {
        const StructureSwatch& s = swatches_[i];
        const QRect cell = cell_rect(i).adjusted(2, 2, -2, -2);
        const QRect swatch(cell.left(), cell.top(), cell.width(), kSwatchHeight);
        painter.fillRect(swatch, QColor(s.red, s.green, s.blue));
        if (s.unused) painter.fillRect(swatch, QColor(255, 255, 255, 170));  // dimmed
        const bool selected = static_cast<int>(i) == selected_;
        painter.setPen(selected ? QPen(Qt::red, 2) : QPen(palette().mid().color(), 1));
        // A one pixel pen draws drawRect's right and bottom edges one pixel beyond the rectangle,
        // hence the shrinking by 1.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        painter.setPen(s.unused ? palette().mid().color() : palette().text().color());
        const QRect index_line(cell.left(), swatch.bottom() + 1, cell.width(), 13);
        const QRect count_line(cell.left(), index_line.bottom() + 1, cell.width(), 13);
        painter.drawText(index_line, Qt::AlignHCenter | Qt::AlignTop,
                         to_qstring(decimal_text(s.index)));
        if (s.counted) {
            painter.drawText(count_line, Qt::AlignHCenter | Qt::AlignTop,
                             to_qstring(compact_count_text(s.count)));
        }
    }
}

bool PaletteGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = swatch_at(help->pos());
        if (i >= 0) {
            QToolTip::showText(help->globalPos(),
                               to_display_text(swatch_tooltip_text(
                                   swatches_[static_cast<std::size_t>(i)], from_table_)),
                               this);
        } else {
            QToolTip::hideText();
        }
        // The tooltip event counts as handled between swatches too, so QWidget never processes it.
        return true;
    }
    return QWidget::event(event);
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
    const int i = swatch_at(event->position().toPoint());
    if (i < 0) return;
    selected_ = selected_ == i ? -1 : i;  // a second click clears the highlight
    update();
    emit swatch_clicked(selected_ < 0 ? -1 : swatches_[static_cast<std::size_t>(i)].index);
}

}  // namespace pelscan::ui
