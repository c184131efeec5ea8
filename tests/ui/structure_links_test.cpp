// The structure window's links between its tabs (a choice in one shows in
// every tab that can show it), a pixel's whole code and bits in バイト, the
// 検査 tab, Ctrl+C, a フィールド tab that cuts no value, and a window whose
// size stays the user's whatever its status lines say.
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "support/bmp_writer.hpp"
#include "ui/byte_map_bar.hpp"
#include "ui/hex_view.hpp"
#include "ui/pixel_probe_view.hpp"
#include "ui/structure_window.hpp"
#include "window_fixture.hpp"

using pelscan::testing::BmpFields;
using pelscan::testing::Bytes;
using pelscan::testing::WindowFixture;
using pelscan::ui::StructureWindow;

namespace {

// The name includes the suite's subfolder, as in "g/pal1.bmp"; the root directory is a macro set
// by the build.
Bytes suite_file(const char* name) {
    return pelscan::testing::read_bytes(std::string(PELSCAN_BMPSUITE_DIR) + "/" + name);
}

// Opens `bytes` as NAME and shows its structure window at 760 x 520 on `tab`.
StructureWindow* open_structure(WindowFixture& f, const Bytes& bytes, const char* name,
                                int tab = StructureWindow::kFieldsTab) {
    // The answer must be queued before the open action asks for it, and the file must be open
    // before its structure is shown. The helper returns a pointer, so it can't use QVERIFY, whose
    // failure is a bare return. It gives nullptr if the window never appears, and callers check
    // for that.
    f.dialogs->open_answers.push_back(f.user_file(bytes, name));
    f.window->findChild<QAction*>(QStringLiteral("mnu_file_open"))->trigger();
    f.window->findChild<QAction*>(QStringLiteral("mnu_chk_struct"))->trigger();
    StructureWindow* window = f.window->structure_window();
    window->resize(760, 520);
    window->tabs()->setCurrentIndex(tab);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return nullptr;
    return window;
}

// Matches column 0 exactly and returns nullptr if no group has that title. Passed on to
// setCurrentItem, a null would clear the choice rather than make one.
QTreeWidgetItem* group_row(StructureWindow* window, const QString& title) {
    QTreeWidget* tree = window->field_tree();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        if (tree->topLevelItem(g)->text(0) == title) return tree->topLevelItem(g);
    }
    return nullptr;
}

// Returns the first row whose column 0 equals `kind`, or -1. The row number also serves as the
// region's index in the byte map's signal.
int region_row(StructureWindow* window, const QString& kind) {
    QTableWidget* regions = window->region_table();
    for (int row = 0; row < regions->rowCount(); ++row) {
        if (regions->item(row, 0)->text() == kind) return row;
    }
    return -1;
}

// 8 x 2 8-bit with bfSize wrong and a 4-byte gap before the pixels.
Bytes faulty_picture() {
    // The four table entries fill bytes 54 to 70, the gap 70 to 74 and the sixteen pixel bytes 74
    // to 90. The real size is thus 90, not 9999. The check tab test relies on these offsets, so a
    // change to the table or the gap has to be carried over there.
    BmpFields bmp;
    bmp.width = 8;
    bmp.height = 2;
    bmp.clr_used = 4;
    bmp.palette = pelscan::testing::sample_palette(4);
    bmp.gap = 4;
    bmp.file_size = 9999;
    bmp.pixels = Bytes(16, 1);
    return pelscan::testing::make_bmp(bmp);
}

// Every slot opens its files in a window fixture of its own, so a selection made in one test can't
// satisfy a check in another.
class StructureLinksTest : public QObject {
    Q_OBJECT

  private slots:
    void one_bit_pixel_marks_its_bit();
    void run_length_pixel_selects_its_whole_code();
    void regions_and_groups_reach_fields_and_bytes();
    void byte_cursor_reaches_fields_and_regions();
    void window_keeps_its_size();
    void field_tab_cuts_no_value();
    void check_tab_lists_the_report();
    void ctrl_c_copies_field_finding_and_bytes();
};

void StructureLinksTest::one_bit_pixel_marks_its_bit() {
    WindowFixture f;
    const Bytes bytes = suite_file("g/pal1.bmp");
    StructureWindow* window = open_structure(f, bytes, "pal1.bmp", StructureWindow::kPixelsTab);
    QVERIFY(window != nullptr);
    // Pixel x = 3 of the top row: packed from the top bit down, bit 4 of its byte.
    emit window->pixel_view()->pixel_chosen(3, 0);
    // The signal was emitted directly, which stands in for a mouse click without depending on zoom
    // or screen position.
    pelscan::ui::HexView* hex = window->hex_view();
    // One pixel here is a single bit, but the selection works in whole bytes, so it covers one
    // byte. The exact bit is told by the status text and by the bit mark.
    QCOMPARE(hex->selection_end() - hex->selection_start(), 1);
    const QString status = window->byte_status_line()->text();
    QVERIFY2(status.contains(QStringLiteral("ビット 4-4 (")), qPrintable(status));
    QCOMPARE(hex->bit_mark().offset, hex->cursor());
    QCOMPARE(hex->bit_mark().bit, 4);
    QCOMPARE(hex->bit_mark().bits, 1);
    // Moving the cursor elsewhere takes the mark away.
    hex->move_cursor(0);
    // An offset of -1 means that no bit is marked.
    QCOMPARE(hex->bit_mark().offset, std::int64_t{-1});
}

void StructureLinksTest::run_length_pixel_selects_its_whole_code() {
    WindowFixture f;
    const Bytes bytes = suite_file("q/pal4rletrns.bmp");
    StructureWindow* window =
        open_structure(f, bytes, "pal4rletrns.bmp", StructureWindow::kPixelsTab);
    QVERIFY(window != nullptr);
    // This pixel lies inside a run, so its colour comes from a two-byte code and not from a byte
    // of its own.
    emit window->pixel_view()->pixel_chosen(5, 5);
    pelscan::ui::HexView* hex = window->hex_view();
    const std::int64_t start = hex->selection_start();
    QCOMPARE(hex->selection_end() - start, 2);
    // In 4-bit run-length data a pair holds a count and two colour indices: 09 22 means nine
    // pixels, all of index 2. Looking the bytes up in the file at the selection's start shows that
    // it begins on the count and not on the colour byte.
    QCOMPARE(int{bytes[static_cast<std::size_t>(start)]}, 0x09);
    QCOMPARE(int{bytes[static_cast<std::size_t>(start) + 1]}, 0x22);
    QCOMPARE(hex->selection_hex(), QStringLiteral("09 22"));
}

void StructureLinksTest::regions_and_groups_reach_fields_and_bytes() {
    WindowFixture f;
    StructureWindow* window =
        open_structure(f, suite_file("g/pal8.bmp"), "pal8.bmp", StructureWindow::kLayoutTab);
    QVERIFY(window != nullptr);
    pelscan::ui::HexView* hex = window->hex_view();
    QTreeWidget* tree = window->field_tree();
    // The colour table's row in 配置: its 252 entries' bytes, and its group in フィールド.
    constexpr int kTableEnd = 54 + 252 * 4;
    const int table = region_row(window, QStringLiteral("カラーテーブル"));
    QVERIFY(table >= 0);
    window->region_table()->setCurrentCell(table, 0);
    // The table follows the 14-byte file header and the 40-byte information header. Selection ends
    // are exclusive, so 252 entries of 4 bytes run from 54 up to 1062.
    QCOMPARE(hex->selection_start(), 54);
    QCOMPARE(hex->selection_end(), kTableEnd);
    QVERIFY(tree->currentItem() != nullptr);
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("カラーテーブル"));
    // The same from the bar, which goes to フィールド.
    tree->setCurrentItem(nullptr);
    // The tree's choice was cleared just before, so the checks below can't pass on the item left
    // from the table's row.
    emit window->byte_map()->region_clicked(table);
    QCOMPARE(window->tabs()->currentIndex(), int{StructureWindow::kFieldsTab});
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("カラーテーブル"));
    // A group row selects all of its fields' bytes, and its region in 配置.
    tree->setCurrentItem(group_row(window, QStringLiteral("情報ヘッダ")));
    // The information header's fields together cover its 40 bytes, from 14 up to 54.
    QCOMPARE(hex->selection_start(), 14);
    QCOMPARE(hex->selection_end(), 54);
    QCOMPARE(window->region_table()->item(window->region_table()->currentRow(), 0)->text(),
             QStringLiteral("情報ヘッダ"));
    tree->setCurrentItem(group_row(window, QStringLiteral("カラーテーブル")));
    QCOMPARE(hex->selection_start(), 54);
    QCOMPARE(hex->selection_end(), kTableEnd);
}

void StructureLinksTest::byte_cursor_reaches_fields_and_regions() {
    WindowFixture f;
    StructureWindow* window =
        open_structure(f, suite_file("g/pal8.bmp"), "pal8.bmp", StructureWindow::kBytesTab);
    QVERIFY(window != nullptr);
    pelscan::ui::HexView* hex = window->hex_view();
    // The information header starts at 14 with its 4-byte size field, which puts the width at 18.
    hex->move_cursor(18);  // biWidth
    QCOMPARE(window->field_tree()->currentItem()->text(0), QStringLiteral("biWidth"));
    QCOMPARE(window->region_table()->item(window->region_table()->currentRow(), 0)->text(),
             QStringLiteral("情報ヘッダ"));
    // Offset 76: five entries of 4 bytes past 54, then past blue and green to the red byte. A
    // cursor in the middle of an entry must still find that entry.
    hex->move_cursor(54 + 4 * 5 + 2);  // entry 5's red
    QCOMPARE(window->field_tree()->currentItem()->text(0), QStringLiteral("[5]"));
    QCOMPARE(window->region_table()->item(window->region_table()->currentRow(), 0)->text(),
             QStringLiteral("カラーテーブル"));
    // A pixel byte is no field: フィールド lets go of its choice.
    hex->move_cursor(54 + 1024 + 10);
    // Offset 1088 lies beyond the colour table's end at 1062. Keeping the last field selected
    // would link the cursor to bytes it isn't on, so the tree has no current item, while the
    // region table still follows.
    QVERIFY(window->field_tree()->currentItem() == nullptr);
    QCOMPARE(window->region_table()->item(window->region_table()->currentRow(), 0)->text(),
             QStringLiteral("画素データ"));
}

// Guards against status texts driving the layout: a label that asks for its full text width could
// push the window wider. Three files with different pixel storage give a variety of texts.
void StructureLinksTest::window_keeps_its_size() {
    WindowFixture f;
    for (const char* name : {"q/pal4rletrns.bmp", "g/pal1.bmp", "g/pal8rle.bmp"}) {
        const Bytes bytes = suite_file(name);
        StructureWindow* window = open_structure(f, bytes, "picture.bmp");
        QVERIFY(window != nullptr);
        // Taken once the window is on screen and checked against the size asked for, so later
        // comparisons start from a known value.
        const QSize size = window->size();
        QCOMPARE(size, QSize(760, 520));
        for (const int tab : {int{StructureWindow::kPixelsTab}, int{StructureWindow::kBytesTab}}) {
            window->tabs()->setCurrentIndex(tab);
            // Steps through fourteen pixels, from (0, 0) to (39, 19), to make the status lines
            // change again and again.
            for (int i = 0; i < 40; i += 3) {
                emit window->pixel_view()->pixel_chosen(i, i / 2);
                window->hex_view()->move_cursor(window->hex_view()->cursor());
                // Qt lays widgets out again through posted events. Without handling them here, the
                // size would be compared before a longer text could have had its effect.
                QCoreApplication::processEvents();
                QCOMPARE(window->size(), size);
            }
        }
        // A line longer than the window is cut with its whole text in the tooltip.
        pelscan::ui::StatusLine* line = window->byte_data_line();
        // Three hundred characters are meant to be far wider than the 760-pixel window, so the
        // line has to be shortened.
        const QString whole = QString(300, QLatin1Char('x'));
        line->set_status(whole);
        QCoreApplication::processEvents();
        QCOMPARE(window->size(), size);
        QVERIFY(line->elided());
        QCOMPARE(line->toolTip(), whole);
        // text() gives back the whole string, not the shortened one on screen, so code that reads
        // a status line isn't affected by the window's width.
        QCOMPARE(line->text(), whole);
        window->close();
    }
}

void StructureLinksTest::field_tab_cuts_no_value() {
    WindowFixture f;
    StructureWindow* window = open_structure(f, suite_file("b/badfilesize.bmp"), "bad.bmp");
    QVERIFY(window != nullptr);
    QTreeWidget* tree = window->field_tree();
    // The first group is the file header and its second row is bfSize.
    QTreeWidgetItem* size = tree->topLevelItem(0)->child(1);
    // Only the end is compared, because a field with a finding shows a warning sign before its
    // name.
    QVERIFY(size->text(0).endsWith(QStringLiteral("bfSize")));
    // Column 4 holds the decoded value, after name, offset, length and raw bytes.
    QCOMPARE(size->text(4), QStringLiteral("2111692253"));
    QVERIFY(size->toolTip(4).startsWith(QStringLiteral("2111692253")));
    // However narrow the window, every column stays as wide as its widest text.
    for (const int width : {760, 360}) {
        // 360 is less than half the opening width, so columns that shrank with the window would
        // fail here.
        window->resize(width, 520);
        QCoreApplication::processEvents();
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i) {
                const QTreeWidgetItem* row = tree->topLevelItem(g)->child(i);
                // Starts at 1: the name column isn't held to this rule.
                for (int c = 1; c < tree->columnCount(); ++c) {
                    const int text = tree->fontMetrics().horizontalAdvance(row->text(c));
                    QVERIFY2(tree->columnWidth(c) >= text,
                             qPrintable(row->text(0) + QLatin1Char(' ') + row->text(c)));
                }
            }
        }
    }
}

void StructureLinksTest::check_tab_lists_the_report() {
    WindowFixture f;
    StructureWindow* window =
        open_structure(f, faulty_picture(), "faulty.bmp", StructureWindow::kCheckTab);
    QVERIFY(window != nullptr);
    QCOMPARE(window->tabs()->tabText(StructureWindow::kCheckTab), QStringLiteral("検査"));
    QCOMPARE(window->check_summary_line()->text(),
             QStringLiteral("エラー 0 件・警告 1 件・情報 1 件"));
    QTreeWidget* list = window->finding_list();
    // The wrong size comes first and the gap second; the rows picked below depend on that order.
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("警告"));
    QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("file-size-mismatch"));
    // A finding selects its bytes in バイト and its field in フィールド.
    list->setCurrentItem(list->topLevelItem(0));
    // bfSize sits at offset 2, straight after the two signature bytes.
    QCOMPARE(window->hex_view()->selection_start(), 2);
    QCOMPARE(window->field_tree()->currentItem()->text(0), QStringLiteral("⚠ bfSize"));
    // The gap: all four of its bytes.
    list->setCurrentItem(list->topLevelItem(1));
    // The gap starts where the four-entry table ends, at 70, and runs up to 74.
    QCOMPARE(window->hex_view()->selection_start(), 54 + 16);
    QCOMPARE(window->hex_view()->selection_end(), 54 + 16 + 4);

    // A message longer than its column wraps rather than being cut.
    window =
        open_structure(f, suite_file("b/badrle4.bmp"), "badrle4.bmp", StructureWindow::kCheckTab);
    QVERIFY(window != nullptr);
    window->resize(400, 520);  // as narrow as the other tabs let it be
    QCoreApplication::processEvents();
    // Fetched again because the second file was opened through the helper, which hands back the
    // window anew.
    list = window->finding_list();
    const QTreeWidgetItem* delta = list->topLevelItem(1);
    QCOMPARE(delta->text(3), QStringLiteral("rle-delta-outside"));
    // Makes sure the message really is too long for one line; otherwise the height check below
    // would say nothing about wrapping.
    QVERIFY(list->fontMetrics().horizontalAdvance(delta->text(2)) > list->columnWidth(2));
    // A row at least two text lines high shows that the message was wrapped and not cut.
    QVERIFY(list->visualItemRect(delta).height() >= 2 * list->fontMetrics().height());
}

void StructureLinksTest::ctrl_c_copies_field_finding_and_bytes() {
    WindowFixture f;
    StructureWindow* window = open_structure(f, faulty_picture(), "faulty.bmp");
    QVERIFY(window != nullptr);
    QClipboard* clipboard = QGuiApplication::clipboard();
    QTreeWidget* tree = window->field_tree();
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));  // bfSize
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    // A field is copied as its columns joined by tabs, and its name comes without the warning sign
    // the tree shows. The raw bytes are little-endian: 0F 27 is 0x270F, or 9999.
    QCOMPARE(clipboard->text(), QStringLiteral("bfSize\t2 (0x2)\t4\t0F 27 00 00\t9999"));
    window->tabs()->setCurrentIndex(StructureWindow::kCheckTab);
    QTreeWidget* list = window->finding_list();
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // Severity and offset are pinned at the start and the finding's code at the end. The message
    // between them is left free to change.
    QVERIFY2(clipboard->text().startsWith(QStringLiteral("警告\t2 (0x2)\t")),
             qPrintable(clipboard->text()));
    QVERIFY(clipboard->text().endsWith(QStringLiteral("\tfile-size-mismatch")));
    window->tabs()->setCurrentIndex(StructureWindow::kBytesTab);
    pelscan::ui::HexView* hex = window->hex_view();
    hex->setFocus();
    // The end is exclusive, so this takes six bytes: the two of the signature and the four of
    // bfSize.
    hex->select_range(0, 6);
    QTest::keyClick(hex, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("42 4D 0F 27 00 00"));
}

}  // namespace

// Runs the slots in a widget application. The moc output is included below because the Q_OBJECT
// class lives in this .cpp file.
QTEST_MAIN(StructureLinksTest)
#include "structure_links_test.moc"
