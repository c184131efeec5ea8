#pragma once

#include <QAbstractScrollArea>
#include <cstdint>
#include <span>
#include <vector>

#include "controller/structure_model.hpp"

namespace pelscan::ui {

// The file's bytes in hex, 16 to a row, with an offset column and a text
// column; each byte on the colour of its region in the byte map, overlapping
// bytes underlined in red. Virtual: only the rows in view are formatted and
// painted, from the bytes the model refers to, so a large file costs no more
// than a small one. A cursor byte and a selection, moved by the keys of a hex
// viewer; Ctrl+G asks for an offset.
class HexView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    static constexpr int kBytesPerRow = 16;

    explicit HexView(QWidget* parent = nullptr);

    // The bytes and the regions that colour them; bytes in memory must
    // outlive the view (or the next call).
    void set_data(FileBytes bytes, std::vector<StructureRegion> regions,
                  std::vector<StructureOverlap> overlaps);

    std::int64_t cursor() const { return cursor_; }
    // The selection [start, end); empty (start == end) when none.
    std::int64_t selection_start() const { return std::min(anchor_, cursor_); }
    std::int64_t selection_end() const;
    // Selects [start, start + length), the cursor on its first byte, and scrolls to it.
    void select_range(std::int64_t start, std::int64_t length);
    // Moves the cursor; with `extend` the selection grows from its anchor.
    void move_cursor(std::int64_t offset, bool extend = false);
    // Asks for an offset (the 移動 box) and goes there.
    void go_to();

    // The bits of one byte that hold a pixel (bit 0 the byte's lowest),
    // marked under the byte until the cursor moves.
    struct BitMark {
        std::int64_t offset = -1;  // -1: none
        int bit = 0;
        int bits = 0;
    };
    void set_bit_mark(BitMark mark);
    BitMark bit_mark() const { return bit_mark_; }
    // The selected bytes as hex text, "42 4D 8E"; empty without a selection.
    QString selection_hex() const;

    // The first row in view and how many rows fit.
    std::int64_t top_row() const;
    int visible_rows() const;
    // The byte under a viewport position, or -1.
    std::int64_t byte_at(QPoint position) const;
    // The background of byte `offset` (its region's colour, lightened).
    QColor byte_colour(std::int64_t offset) const;
    // The text of row `row` as painted: offset, hex and text columns.
    QString row_text(std::int64_t row) const;

  signals:
    void cursor_moved(qint64 offset);
    void byte_activated(qint64 offset);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void update_scroll_range();
    void ensure_visible(std::int64_t offset);
    std::int64_t row_count() const;
    int region_index(std::int64_t offset) const;
    // Column positions, in characters: offset column, hex column, text column.
    int offset_chars() const;
    int hex_x(int column) const;
    int text_x(int column) const;
    void paint_row(class QPainter& painter, std::int64_t row, int y) const;
    void paint_bit_mark(class QPainter& painter, const QRect& cell) const;

    FileBytes bytes_;
    std::vector<StructureRegion> regions_;
    std::vector<StructureOverlap> overlaps_;
    std::vector<QColor> region_colours_;
    std::int64_t cursor_ = 0;
    std::int64_t anchor_ = 0;
    BitMark bit_mark_;
    int char_width_ = 8;
    int row_height_ = 16;
};

}  // namespace pelscan::ui
