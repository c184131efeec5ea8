// The structure window's バイト tab: its rows, the colours of their regions,
// the keys of a hex viewer, Ctrl+G, and the links between the bytes and the
// other tabs in both directions.
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"
#include "ui/byte_map_bar.hpp"
#include "ui/hex_view.hpp"
#include "ui/palette_grid.hpp"
#include "ui/pixel_probe_view.hpp"
#include "ui/structure_window.hpp"
#include "window_fixture.hpp"

using pelscan::testing::BmpFields;
using pelscan::testing::Bytes;
using pelscan::testing::WindowFixture;
using pelscan::ui::StructureWindow;

namespace {

// 4 x 2 4-bit, a 16-entry table, a 16-byte gap before the pixels: two bytes
// a row padded to four, indices 0..7.
Bytes four_bit_with_gap() {
    // The file comes to 142 bytes: 54 of headers, 64 of table (16 entries of 4), 16 of gap and 8
    // of pixels (2 rows of 4). The offsets in the tests below rest on this sum.
    BmpFields bmp = pelscan::testing::four_bit_picture();
    bmp.gap = 16;
    return pelscan::testing::make_bmp(bmp);
}

// File offsets, not lengths. The table follows the 14-byte file header and the 40-byte info
// header; the pixels start at 134, after 64 bytes of table and 16 of gap.
constexpr std::int64_t kTable = 54;
constexpr std::int64_t kPixels = 54 + 64 + 16;

// Opens the bytes through the menus as a user would and returns the structure window. The scripted
// answer has to be queued before the open entry is triggered, because the trigger asks for the
// path. The window is given a size but is not shown here; tests that need it on screen do that
// themselves.
StructureWindow* open_structure(WindowFixture& f, const Bytes& bytes) {
    f.dialogs->open_answers.push_back(f.user_file(bytes, "four.bmp"));
    f.window->findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
    f.window->findChild<QAction*>(QStringLiteral("mnu_chk_struct"))->trigger();
    StructureWindow* window = f.window->structure_window();
    window->resize(760, 520);
    return window;
}

// Shows the structure window on its バイト tab; false when it does not appear.
bool show_bytes_tab(StructureWindow* window) {
    // The tab is chosen before the window is shown, so the hex view is the page in front when the
    // test starts sending keys and mouse events.
    window->tabs()->setCurrentIndex(StructureWindow::kBytesTab);
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

// QTest runs each private slot as a test of its own. Each one builds its own fixture and file, so
// cursor, selection and current tab never carry over from one test to the next.
class ByteTabTest : public QObject {
    Q_OBJECT

  private slots:
    void rows_show_offsets_hex_and_text();
    void bytes_take_their_regions_colours();
    void keys_move_the_cursor_and_shift_selects();
    void ctrl_g_goes_to_an_offset();
    void field_region_and_swatch_select_their_bytes();
    void pixel_selects_its_byte_and_bits();
    void cursor_names_its_field_and_marks_its_pixels();
    void double_click_goes_to_the_field_or_the_pixel();
};

void ByteTabTest::rows_show_offsets_hex_and_text() {
    WindowFixture f;
    StructureWindow* window = open_structure(f, four_bit_with_gap());
    QCOMPARE(window->tabs()->count(), 6);
    QCOMPARE(window->tabs()->tabText(StructureWindow::kBytesTab), QStringLiteral("バイト"));
    pelscan::ui::HexView* hex = window->hex_view();
    // bfSize 142, bfOffBits 134, biSize 40 (a "(").
    QCOMPARE(hex->row_text(0),
             QStringLiteral(
                 "00000000  42 4D 8E 00 00 00 00 00  00 00 86 00 00 00 28 00  BM............(."));
    // The last row: only the 14 bytes that exist, the text column where it always is.
    const QString last = hex->row_text(8);
    // Row 8 starts at 8 x 16 = 128 (0x80), which leaves 142 - 128 = 14 bytes. The missing hex
    // cells must be padded with blanks, so the row is shorter than a full one by just the two
    // absent characters of the text column. Row 9 would start past the end and is empty.
    QVERIFY2(last.startsWith(QStringLiteral("00000080  ")), qPrintable(last));
    QCOMPARE(last.size(), hex->row_text(0).size() - 2);
    QVERIFY(hex->row_text(9).isEmpty());
}

void ByteTabTest::bytes_take_their_regions_colours() {
    WindowFixture f;
    StructureWindow* window = open_structure(f, four_bit_with_gap());
    pelscan::ui::HexView* hex = window->hex_view();
    using pelscan::RegionKind;
    using pelscan::ui::ByteMapBar;
    // Each region's bytes share one colour, the bar's hue lightened; neighbours differ.
    const QColor header = hex->byte_colour(0);
    // Offsets 0 and 13 are the first and last bytes of the file header; 14 is the first of the
    // info header.
    QCOMPARE(hex->byte_colour(13), header);
    QVERIFY(hex->byte_colour(14) != header);
    QVERIFY(hex->byte_colour(kTable) != hex->byte_colour(kTable - 1));
    QVERIFY(hex->byte_colour(kPixels - 1) !=
            hex->byte_colour(kPixels));  // the gap, then the pixels
    // The gap lies between the table and the pixels, so its colour has to differ from both
    // neighbours.
    QVERIFY(hex->byte_colour(kPixels - 1) != hex->byte_colour(kTable));
    for (const auto& [offset, kind] : {std::pair{0, RegionKind::file_header},
                                       {kTable, RegionKind::colour_table},
                                       {kPixels, RegionKind::pixels}}) {
        const QColor bar = ByteMapBar::kind_colour(kind);
        const QColor cell = hex->byte_colour(offset);
        // Lighter, but the same hue.
        QVERIFY(cell.lightness() >= bar.lightness());
        // Hues are in degrees. A difference of up to three is accepted, so that rounding in the
        // lightening does not fail the comparison.
        QVERIFY(std::abs(cell.hslHue() - bar.hslHue()) <= 3);
    }
}

// The keys form one chain, each starting where the last one left the cursor: 0, 1, 17, 31, 16, 141
// and back to 0. Inserting or dropping a key changes what the later lines must expect.
void ByteTabTest::keys_move_the_cursor_and_shift_selects() {
    WindowFixture f;
    StructureWindow* window = open_structure(f, four_bit_with_gap());
    QVERIFY(show_bytes_tab(window));
    pelscan::ui::HexView* hex = window->hex_view();
    const auto size = static_cast<std::int64_t>(four_bit_with_gap().size());
    // The key events are aimed at the hex view itself, so it takes the focus first, as it would
    // have after a user's click.
    hex->setFocus();
    QTest::keyClick(hex, Qt::Key_Right);
    QCOMPARE(hex->cursor(), 1);
    QTest::keyClick(hex, Qt::Key_Down);
    QCOMPARE(hex->cursor(), 17);
    QTest::keyClick(hex, Qt::Key_End);
    QCOMPARE(hex->cursor(), 31);
    QTest::keyClick(hex, Qt::Key_Home);
    QCOMPARE(hex->cursor(), 16);
    QTest::keyClick(hex, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(hex->cursor(), size - 1);
    QTest::keyClick(hex, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(hex->cursor(), 0);
    QTest::keyClick(hex, Qt::Key_PageDown);
    // How far a page goes depends on the rows that fit in the view, so only a move of more than
    // one row is required. Page Up must then come back to 0.
    QVERIFY(hex->cursor() > 16);
    QTest::keyClick(hex, Qt::Key_PageUp);
    QCOMPARE(hex->cursor(), 0);
    QTest::keyClick(hex, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(hex, Qt::Key_Right, Qt::ShiftModifier);
    // The end is exclusive and the cursor's own byte counts as selected: two steps right from 0
    // put the cursor on 2, and the selection is 0 to 3.
    QCOMPARE(hex->selection_start(), 0);
    QCOMPARE(hex->selection_end(), 3);
    // Without Shift the selection collapses to the single byte under the cursor, which moves from
    // 2 to 1, the offset the status line gives next.
    QTest::keyClick(hex, Qt::Key_Left);
    QCOMPARE(hex->selection_end() - hex->selection_start(), 1);
    // The status line says the cursor's decimal offset and what holds it.
    QCOMPARE(window->byte_status_line()->text(),
             QStringLiteral("オフセット 1 (0x1)  ファイルヘッダ  bfType +1"));
    // Dragging selects, from the byte pressed to the byte let go.
    const auto cell = [hex](std::int64_t offset) {
        // Finds a byte's place by asking the view, so the test needs no knowledge of font or
        // column widths. It samples every fourth pixel line and each x from the left; the first
        // hit is the cell's left edge, and the point returned lies two pixels inside it. A byte
        // that is not in view gives (-1, -1).
        for (int y = 2; y < hex->viewport()->height(); y += 4) {
            for (int x = 0; x < hex->viewport()->width(); ++x) {
                if (hex->byte_at(QPoint(x, y)) == offset) return QPoint(x + 2, y);
            }
        }
        return QPoint(-1, -1);
    };
    QTest::mousePress(hex->viewport(), Qt::LeftButton, {}, cell(18));
    // The move event is built by hand so that it carries the left button as held down, which is
    // what makes it a drag. sendEvent delivers it at once, before the release below.
    QMouseEvent move(QEvent::MouseMove, QPointF(cell(37)),
                     hex->viewport()->mapToGlobal(QPointF(cell(37))), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(hex->viewport(), &move);
    QTest::mouseRelease(hex->viewport(), Qt::LeftButton, {}, cell(37));
    // The drag runs from row 1 (offset 18) into row 2 (offset 37). Both end bytes belong to it, so
    // the exclusive end is 38.
    QCOMPARE(hex->selection_start(), 18);
    QCOMPARE(hex->selection_end(), 38);
}

void ByteTabTest::ctrl_g_goes_to_an_offset() {
    WindowFixture f;
    StructureWindow* window = open_structure(f, four_bit_with_gap());
    QVERIFY(show_bytes_tab(window));
    pelscan::ui::HexView* hex = window->hex_view();
    // The 0x prefix is read as hexadecimal, 0x36 = 54; digits without it are decimal.
    for (const auto& [typed, expected] : {std::pair{"0x36", 54}, {"100", 100}}) {
        // The dialog is modal and holds up the key click below until it closes, so its answer is
        // scheduled first and runs inside the dialog's own event loop. The text is captured by
        // value as a QString. A failed QVERIFY in here leaves only this lambda, not the test
        // function.
        QTimer::singleShot(0, [typed = QString::fromLatin1(typed)] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("移動"));
            dialog->setTextValue(typed);
            dialog->accept();
        });
        // Returns only after the timer's code has accepted the dialog, so the cursor can be
        // compared straight away.
        QTest::keyClick(hex, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(hex->cursor(), expected);
    }
}

void ByteTabTest::field_region_and_swatch_select_their_bytes() {
    WindowFixture f;
    StructureWindow* window = open_structure(f, four_bit_with_gap());
    pelscan::ui::HexView* hex = window->hex_view();
    // bfSize: four bytes at 2.
    QTreeWidget* tree = window->field_tree();
    // The first top-level item is the file header, and its second child is bfSize, after the two
    // bytes of bfType. The selection's end is exclusive, so bytes 2 to 5 read as 2 and 6.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    QCOMPARE(hex->selection_start(), 2);
    QCOMPARE(hex->selection_end(), 6);
    // The gap's row in the region table: its 16 bytes.
    QTableWidget* regions = window->region_table();
    // The row is looked up by its caption, not by a fixed number. If no row matched, the selection
    // would still be bfSize's 2 to 6 and the comparisons below would fail.
    for (int row = 0; row < regions->rowCount(); ++row) {
        if (regions->item(row, 0)->text() == QStringLiteral("隙間"))
            regions->setCurrentCell(row, 0);
    }
    QCOMPARE(hex->selection_start(), kTable + 64);
    QCOMPARE(hex->selection_end(), kPixels);
    // Swatch 5: its four bytes in the table.
    pelscan::ui::PaletteGrid* grid = window->palette_grid();
    // Brings the palette tab to the front before the grid is clicked. Entries take four bytes
    // each, so swatch 5 starts at 54 + 5 x 4 = 74 and ends before 78.
    window->tabs()->setCurrentIndex(StructureWindow::kPaletteTab);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cell_rect(5).center());
    QCOMPARE(hex->selection_start(), kTable + 20);
    QCOMPARE(hex->selection_end(), kTable + 24);
    QVERIFY(window->byte_data_line()->text().contains(QStringLiteral("カラーテーブル [5]")));
}

void ByteTabTest::pixel_selects_its_byte_and_bits() {
    WindowFixture f;
    StructureWindow* window = open_structure(f, four_bit_with_gap());
    window->tabs()->setCurrentIndex(StructureWindow::kPixelsTab);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    pelscan::ui::PixelProbeView* view = window->pixel_view();
    // Pixel (3, 0) is the top row's fourth: index 7, the low nibble of the
    // second byte of the file's second row.
    QPoint target(-1, -1);
    // Searches the widget for the pixel instead of computing its place, so the zoom and margins
    // may change freely. The first hit is the pixel's top left corner, and the target is moved two
    // pixels inside it. The outer condition ends the search once x is no longer negative.
    for (int y = 0; y < view->height() && target.x() < 0; ++y) {
        for (int x = 0; x < view->width(); ++x) {
            if (view->pixel_at(QPointF(x + 0.5, y + 0.5)) == QPoint(3, 0)) {
                target = QPoint(x + 2, y + 2);
                break;
            }
        }
    }
    QVERIFY(target.x() >= 0);
    QTest::mouseClick(view, Qt::LeftButton, {}, target);
    // Rows are stored bottom up, so the top row is the second in the file, 4 bytes after the
    // first. Two pixels share a byte, which puts pixel 3 in the row's second byte: 134 + 4 + 1 =
    // 139.
    QCOMPARE(window->hex_view()->cursor(), kPixels + 4 + 1);
    // Bits counted from the byte's lowest, as masks count them.
    // The byte 0x67 holds indices 6 and 7: the low nibble in brackets.
    QVERIFY2(window->byte_status_line()->text().endsWith(QStringLiteral("ビット 0-3 (0110[0111])")),
             qPrintable(window->byte_status_line()->text()));
    QCOMPARE(window->hex_view()->bit_mark().bit, 0);
    QCOMPARE(window->hex_view()->bit_mark().bits, 4);
    // Enter on the pixel under the pointer does the same.
    window->hex_view()->move_cursor(0);
    // The cursor was sent to 0 just before, so finding it on the pixel's byte again proves that
    // the key moved it and not the earlier click.
    QTest::mouseMove(view, target);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(window->hex_view()->cursor(), kPixels + 4 + 1);
}

void ByteTabTest::cursor_names_its_field_and_marks_its_pixels() {
    WindowFixture f;
    StructureWindow* window = open_structure(f, four_bit_with_gap());
    pelscan::ui::HexView* hex = window->hex_view();
    // biWidth follows the 14-byte file header and the 4 bytes of biSize, so its first byte is at
    // 18. A header byte belongs to no pixel, hence the empty marks.
    hex->move_cursor(18);
    QCOMPARE(window->byte_status_line()->text(),
             QStringLiteral("オフセット 18 (0x12)  情報ヘッダ  biWidth +0"));
    QVERIFY(window->pixel_view()->marked().empty());
    // The bottom row's first byte holds pixels (0, 1) and (1, 1).
    hex->move_cursor(kPixels);
    // The byte's two pixels lie side by side and are marked as one rectangle, two wide and one
    // high. Its y is 1 because the first row in the file is the bottom row of the picture.
    QCOMPARE(window->pixel_view()->marked().size(), std::size_t{1});
    QCOMPARE(window->pixel_view()->marked()[0], QRect(0, 1, 2, 1));
    QVERIFY2(
        window->byte_data_line()->text().contains(QStringLiteral("(0, 1) 番号 0  (1, 1) 番号 1")),
        qPrintable(window->byte_data_line()->text()));
}

void ByteTabTest::double_click_goes_to_the_field_or_the_pixel() {
    WindowFixture f;
    StructureWindow* window = open_structure(f, four_bit_with_gap());
    QVERIFY(show_bytes_tab(window));
    pelscan::ui::HexView* hex = window->hex_view();
    // biHeight occupies bytes 22 to 25; 23 is inside it, so the jump has to work from any byte of
    // a field and not just its first.
    hex->move_cursor(23);  // biHeight
    QTest::keyClick(hex, Qt::Key_Return);
    // The braces turn the tab constant into a plain int, the type currentIndex returns, as
    // QCOMPARE wants both sides alike.
    QCOMPARE(window->tabs()->currentIndex(), int{StructureWindow::kFieldsTab});
    QCOMPARE(window->field_tree()->currentItem()->text(0), QStringLiteral("biHeight"));
    window->tabs()->setCurrentIndex(StructureWindow::kBytesTab);
    // The second byte of the bottom row holds pixels (2, 1) and (3, 1), so the marked rectangle
    // starts at x = 2.
    hex->move_cursor(kPixels + 1);
    QTest::keyClick(hex, Qt::Key_Return);
    QCOMPARE(window->tabs()->currentIndex(), int{StructureWindow::kPixelsTab});
    QCOMPARE(window->pixel_view()->marked()[0], QRect(2, 1, 2, 1));
}

}  // namespace

QTEST_MAIN(ByteTabTest)
#include "byte_tab_test.moc"
