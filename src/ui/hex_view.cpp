/*
 * Paints a file's bytes as rows of offset, hex digits and glyphs, coloured by the structure region
 * each byte lies in, and lets keyboard and mouse move a cursor and a selection over them. set_data
 * replaces the content and resets cursor and scroll position; painting then fetches bytes row by
 * row. Input handlers turn keys or positions into an offset and pass it to move_cursor, which
 * clamps it, scrolls to it, repaints and emits cursor_moved. The selection runs between anchor_
 * and cursor_, whichever comes first. Painting and hit testing share hex_x and text_x, so a change
 * of layout belongs there and in row_text.
 */
#include "ui/hex_view.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bitmap/text/byte_glyph.hpp"
#include "bitmap/text/hex_text.hpp"
#include "controller/byte_view_texts.hpp"
#include "texts/messages.hpp"
#include "ui/byte_map_bar.hpp"
#include "ui/qt_text.hpp"

namespace pelscan::ui {

namespace {

// In pixels, while kGapChars counts character widths.
constexpr int kMargin = 4;
constexpr int kGapChars = 2;  // between the columns

// A region's colour, lightened so that black text stays readable on it.
QColor cell_colour(RegionKind kind) {
    const QColor c = ByteMapBar::kind_colour(kind);
    // Two parts colour to three parts white: 0 becomes 153, 100 becomes 193 and 255 stays 255.
    const auto mix = [](int v) { return (v * 2 + 255 * 3) / 5; };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

}  // namespace

HexView::HexView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("hex_view"));
    // The font has to be set before the cell sizes are measured from it; they are measured only
    // here.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(font());
    // Whole pixels, rounded up, so that no glyph reaches into the next cell.
    char_width_ = std::max(
        1, static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')))));
    row_height_ = std::max(1, metrics.height());
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The vertical bar counts rows, not pixels, so one step is one row.
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            [this] { viewport()->update(); });
}

void HexView::set_data(FileBytes bytes, std::vector<StructureRegion> regions,
                       std::vector<StructureOverlap> overlaps) {
    bytes_ = std::move(bytes);
    regions_ = std::move(regions);
    overlaps_ = std::move(overlaps);
    // Kept parallel to regions_: byte_colour uses the index of a region to look up its colour
    // here.
    region_colours_.clear();
    for (const StructureRegion& r : regions_) region_colours_.push_back(cell_colour(r.kind));
    cursor_ = 0;
    anchor_ = 0;
    // The range depends on the size of the new data, so it follows the assignment of bytes_.
    update_scroll_range();
    verticalScrollBar()->setValue(0);
    // Needed even after setValue(0), which emits no valueChanged when the bar already stood at 0.
    viewport()->update();
}

// One past the last selected byte. With data loaded the selection is never empty: when anchor and
// cursor coincide, it holds that one byte. Without data this gives 0.
std::int64_t HexView::selection_end() const {
    if (bytes_.empty()) return 0;
    return std::max(anchor_, cursor_) + 1;
}

// Rounds up, so a last row with a single byte still counts; no bytes give no rows.
std::int64_t HexView::row_count() const {
    return (bytes_.size() + kBytesPerRow - 1) / kBytesPerRow;
}

// Counts only rows that fit completely, but at least 1, so that paging still moves in a very low
// viewport.
int HexView::visible_rows() const {
    return std::max(1, viewport()->height() / row_height_);
}

std::int64_t HexView::top_row() const {
    return verticalScrollBar()->value();
}

// Measured on offset 0, so the columns line up only as long as row_offset_text gives the same
// width for each row of a file of this size.
int HexView::offset_chars() const {
    return static_cast<int>(row_offset_text(0, bytes_.size()).size());
}

// Hex cells are three characters apart, with one more space after the eighth.
int HexView::hex_x(int column) const {
    // Counted from the offset column, column 7 starts at 2 + 21 = 23 characters and column 8 at 2
    // + 24 + 1 = 27, one more than the usual step of three.
    return kMargin +
           char_width_ * (offset_chars() + kGapChars + 3 * column + (column >= 8 ? 1 : 0));
}

int HexView::text_x(int column) const {
    // The last hex cell already ends in a space, which counts as part of the gap; hence the - 1.
    // The result must match text_start in paint_row and the string built by row_text.
    return kMargin + char_width_ * (offset_chars() + kGapChars + 3 * kBytesPerRow + 1 + kGapChars -
                                    1 + column);
}

void HexView::update_scroll_range() {
    // The last row stops at the bottom edge: 100 rows with 30 visible give top rows 0 to 70. Data
    // that fits gives 0, so there is nothing to scroll.
    const std::int64_t last_top = std::max<std::int64_t>(0, row_count() - visible_rows());
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::int64_t>(last_top, INT32_MAX)));
    verticalScrollBar()->setPageStep(visible_rows());
    // text_x one column past the last gives the right edge of the glyphs. The horizontal bar works
    // in pixels.
    const int width = text_x(kBytesPerRow) + kMargin;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void HexView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_range();
    // A selection made while the tab was hidden was scrolled for another height.
    ensure_visible(cursor_);
}

int HexView::region_index(std::int64_t offset) const {
    return region_of_byte(regions_, offset);
}

QColor HexView::byte_colour(std::int64_t offset) const {
    const int region = region_index(offset);
    return region < 0 ? palette().base().color()
                      : region_colours_[static_cast<std::size_t>(region)];
}

// The row as one string at fixed character positions, which paint_row cuts into cells. A row
// outside the data gives an empty string.
QString HexView::row_text(std::int64_t row) const {
    const std::int64_t size = bytes_.size();
    const std::int64_t start = row * kBytesPerRow;
    if (row < 0 || start >= size) return {};
    // One read a row: a large file's bytes are read as they are shown.
    const std::span<const std::uint8_t> held = bytes_.read(start, kBytesPerRow);
    std::string hex;
    std::string text;
    for (int c = 0; c < kBytesPerRow; ++c) {
        // Added before the end-of-data check, so that short rows get the extra space too.
        if (c == 8) hex += ' ';
        if (start + c >= size) {
            // Blanks keep the hex part at full length; without them the glyphs of a short last row
            // would start further left than paint_row looks for them.
            hex += "   ";
            continue;
        }
        if (c >= static_cast<int>(held.size())) {
            hex += "?? ";  // a file that changed: nothing more is read of it
            text += ' ';
            continue;
        }
        const std::uint8_t b = held[static_cast<std::size_t>(c)];
        append_hex_byte(hex, b);
        hex += ' ';
        text += byte_glyph(b);
    }
    // Latin-1 turns each char into exactly one QChar, so positions in the string stay equal to
    // character columns.
    return QString::fromLatin1(row_offset_text(start, size) + "  " + hex + " " + text);
}

// Layers go from back to front: region colour, selection tint, overlap line, cursor frame, bit
// ticks, then the text of the whole row on top.
void HexView::paint_row(QPainter& painter, std::int64_t row, int y) const {
    const std::int64_t size = bytes_.size();
    const std::int64_t start = row * kBytesPerRow;
    const std::int64_t sel_start = selection_start();
    const std::int64_t sel_end = selection_end();
    // The selection on a light tint of the highlight, so that the text stays black.
    QColor highlight = palette().highlight().color();
    highlight.setAlpha(110);
    for (int c = 0; c < kBytesPerRow && start + c < size; ++c) {
        const std::int64_t offset = start + c;
        const bool selected = offset >= sel_start && offset < sel_end;
        // Starts half a character left of the digits and is three wide, so neighbouring cells
        // touch and a run of one region shows as a continuous band, except for the extra space
        // after the eighth byte. byte_at tests the same bounds.
        const QRect hex_cell(hex_x(c) - char_width_ / 2, y, 3 * char_width_, row_height_);
        const QRect text_cell(text_x(c), y, char_width_, row_height_);
        painter.fillRect(hex_cell, byte_colour(offset));
        painter.fillRect(text_cell, byte_colour(offset));
        if (selected) {
            painter.fillRect(hex_cell, highlight);
            painter.fillRect(text_cell, highlight);
        }
        if (byte_in_overlap(overlaps_, offset)) {
            painter.fillRect(QRect(hex_cell.left(), y + row_height_ - 2, hex_cell.width(), 2),
                             Qt::red);
            painter.fillRect(QRect(text_cell.left(), y + row_height_ - 2, text_cell.width(), 2),
                             Qt::red);
        }
        if (offset == cursor_) {
            painter.setPen(QPen(palette().text().color(), 1));
            // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
            // height; the adjustment keeps the frame inside its cell.
            painter.drawRect(hex_cell.adjusted(0, 0, -1, -1));
            painter.drawRect(text_cell.adjusted(0, 0, -1, -1));
        }
        if (offset == bit_mark_.offset) paint_bit_mark(painter, hex_cell);
    }
    // Each byte on its own cell: a fixed-pitch font's advance is seldom a
    // whole number of pixels, and a row drawn as one string drifts off its cells.
    painter.setPen(palette().text().color());
    const QString text = row_text(row);
    const int baseline = y + QFontMetrics(font()).ascent();
    const int hex_start = offset_chars() + kGapChars;
    const int text_start = hex_start + 3 * kBytesPerRow + 2;
    painter.drawText(kMargin, baseline, text.left(offset_chars()));
    for (int c = 0; c < kBytesPerRow && start + c < size; ++c) {
        const int hex_at = hex_start + 3 * c + (c >= 8 ? 1 : 0);
        painter.drawText(hex_x(c), baseline, text.mid(hex_at, 2));
        painter.drawText(text_x(c), baseline, text.mid(text_start + c, 1));
    }
}

// Eight ticks along the bottom of the byte's cell, bit 7 on the left as the
// hex digits read; the pixel's bits filled.
void HexView::paint_bit_mark(QPainter& painter, const QRect& cell) const {
    // A cell 24 pixels wide gives ticks of 22 / 8 = 2 pixels, 16 in total, centred with 4 left on
    // each side. Each mark is drawn one pixel narrower than its tick, which separates the bits.
    const int tick = std::max(2, (cell.width() - 2) / 8);
    const int left = cell.left() + (cell.width() - 8 * tick) / 2;
    const int height = std::max(4, row_height_ / 4);
    const int top = cell.bottom() - height;
    for (int b = 7; b >= 0; --b) {
        const QRect mark(left + (7 - b) * tick, top, std::max(1, tick - 1), height);
        // bit is the lowest bit of the pixel: bit 4 with 4 bits fills 7 to 4, the left half.
        const bool on = b >= bit_mark_.bit && b < bit_mark_.bit + bit_mark_.bits;
        if (on) {
            painter.fillRect(mark, QColor(0xC0, 0x10, 0x10));
        } else {
            painter.fillRect(mark, QColor(0x80, 0x80, 0x80, 90));
        }
    }
}

// Call this after moving the cursor, because move_cursor clears the mark.
void HexView::set_bit_mark(BitMark mark) {
    bit_mark_ = mark;
    viewport()->update();
}

QString HexView::selection_hex() const {
    const std::int64_t start = selection_start();
    const std::int64_t end = selection_end();
    if (end <= start) return {};
    return to_qstring(hex_bytes_text(bytes_.read(start, end - start), " "));
}

void HexView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    painter.setFont(font());
    // Shifts the painting only; byte_at adds the same scroll value back to the mouse position.
    painter.translate(-horizontalScrollBar()->value(), 0);
    const std::int64_t top = top_row();
    // One row more than fits, for the partly visible one at the bottom, but none past the end of
    // the data.
    const std::int64_t rows = std::min<std::int64_t>(visible_rows() + 1, row_count() - top);
    for (std::int64_t r = 0; r < rows; ++r) {
        paint_row(painter, top + r, static_cast<int>(r) * row_height_);
    }
}

// Accepts a hit in either the hex or the glyph column. Gaps, the offset column and places past the
// last byte give -1.
std::int64_t HexView::byte_at(QPoint position) const {
    const int x = position.x() + horizontalScrollBar()->value();
    const std::int64_t row = top_row() + position.y() / row_height_;
    int column = -1;
    for (int c = 0; c < kBytesPerRow; ++c) {
        const int left = hex_x(c) - char_width_ / 2;
        if ((x >= left && x < left + 3 * char_width_) ||
            (x >= text_x(c) && x < text_x(c) + char_width_)) {
            column = c;
        }
    }
    const std::int64_t offset = row * kBytesPerRow + column;
    // The column is checked because -1 would otherwise name the last byte of the row before, and y
    // because division rounds towards zero and would put a point just above the viewport in the
    // top row.
    if (column < 0 || position.y() < 0 || offset >= bytes_.size()) return -1;
    return offset;
}

// Scrolls no further than needed: with 30 rows visible from row 0, row 35 sets the top to 6 and
// becomes the last full row.
void HexView::ensure_visible(std::int64_t offset) {
    const std::int64_t row = offset / kBytesPerRow;
    if (row < top_row()) {
        verticalScrollBar()->setValue(static_cast<int>(row));
    } else if (row >= top_row() + visible_rows()) {
        verticalScrollBar()->setValue(static_cast<int>(row - visible_rows() + 1));
    }
}

// Offsets out of range are welcome, as they are clamped to the first or last byte; the key handler
// counts on that. With extend the anchor stays and the selection grows or shrinks. cursor_moved is
// emitted even when the cursor ends up where it was.
void HexView::move_cursor(std::int64_t offset, bool extend) {
    if (bytes_.empty()) return;
    offset = std::clamp<std::int64_t>(offset, 0, bytes_.size() - 1);
    cursor_ = offset;
    if (!extend) anchor_ = offset;
    bit_mark_ = {};
    ensure_visible(offset);
    viewport()->update();
    emit cursor_moved(cursor_);
}

// The cursor goes to the start and the anchor to the end: start 10 with length 4 gives anchor 13,
// cursor 10 and selection_end() 14. A length below 1 counts as 1.
void HexView::select_range(std::int64_t start, std::int64_t length) {
    if (bytes_.empty()) return;
    const std::int64_t last = bytes_.size() - 1;
    const std::int64_t end =
        std::clamp<std::int64_t>(start + std::max<std::int64_t>(1, length) - 1, 0, last);
    anchor_ = end;
    // The end is scrolled to first and the start afterwards by move_cursor, so the start wins when
    // the range is taller than the view.
    ensure_visible(end);
    move_cursor(start, true);
}

void HexView::go_to() {
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, to_qstring(messages::kGoToTitle),
                              to_qstring(messages::kGoToPrompt), QLineEdit::Normal, QString(), &ok);
    // Cancelling is silent; text that does not parse or an offset past the data beeps and leaves
    // the cursor alone.
    if (!ok) return;
    const std::optional<std::int64_t> offset = parse_offset_text(text.toStdString());
    if (!offset || *offset >= bytes_.size()) {
        QApplication::beep();
        return;
    }
    move_cursor(*offset);
}

void HexView::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const std::int64_t page = static_cast<std::int64_t>(visible_rows()) * kBytesPerRow;
    const std::int64_t row_start = cursor_ - cursor_ % kBytesPerRow;
    switch (event->key()) {
        case Qt::Key_Left:
            return move_cursor(cursor_ - 1, extend);
        case Qt::Key_Right:
            return move_cursor(cursor_ + 1, extend);
        case Qt::Key_Up:
            // Stays put in the first row, since clamping a negative offset would jump to byte 0
            // and lose the column.
            return move_cursor(cursor_ >= kBytesPerRow ? cursor_ - kBytesPerRow : cursor_, extend);
        case Qt::Key_Down:
            // Stays put when no byte lies directly below: with one full row and 4 more bytes, Down
            // works from column 2 but not from column 6.
            return move_cursor(
                cursor_ + kBytesPerRow < bytes_.size() ? cursor_ + kBytesPerRow : cursor_, extend);
        case Qt::Key_PageUp:
            // Scrolling before the move keeps the cursor at its height in the window; move_cursor
            // alone would scroll just enough to bring it to the edge.
            verticalScrollBar()->setValue(verticalScrollBar()->value() - visible_rows());
            return move_cursor(cursor_ - page, extend);
        case Qt::Key_PageDown:
            verticalScrollBar()->setValue(verticalScrollBar()->value() + visible_rows());
            return move_cursor(cursor_ + page, extend);
        case Qt::Key_Home:
            return move_cursor(control ? 0 : row_start, extend);
        case Qt::Key_End:
            // Both targets may lie past the last byte, and move_cursor clamps them to it.
            return move_cursor(control ? bytes_.size() : row_start + kBytesPerRow - 1, extend);
        case Qt::Key_G:
            if (control) return go_to();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit byte_activated(cursor_);
            return;
        default:
            break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void HexView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::int64_t offset = byte_at(event->position().toPoint());
    // A click that hits no byte leaves cursor and selection as they are.
    if (offset >= 0) move_cursor(offset, event->modifiers().testFlag(Qt::ShiftModifier));
}

void HexView::mouseMoveEvent(QMouseEvent* event) {
    // A move event reports held buttons in buttons(); its button() is always NoButton.
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    const std::int64_t offset = byte_at(event->position().toPoint());
    // Skipping the byte already under the cursor avoids a repaint and a signal for each pixel of
    // movement.
    if (offset >= 0 && offset != cursor_) move_cursor(offset, true);
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so the first
// press has already placed the cursor.
void HexView::mouseDoubleClickEvent(QMouseEvent* event) {
    const std::int64_t offset = byte_at(event->position().toPoint());
    if (offset >= 0) emit byte_activated(offset);
}

}  // namespace pelscan::ui
