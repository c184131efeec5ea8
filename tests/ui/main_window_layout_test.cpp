// The window's controls, menus, fonts and frame, as the user sees them.
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <map>
#include <set>

#include "support/bmp_writer.hpp"
#include "support/distinct_header.hpp"
#include "ui/main_window_layout.hpp"
#include "ui/preview_box.hpp"
#include "ui/qt_text.hpp"
#include "window_fixture.hpp"

using pelscan::testing::Bytes;
using pelscan::testing::WindowFixture;
using pelscan::ui::ControlKind;

namespace {

// Compares the built window with fixed expectations: the place, kind and caption of its controls,
// its menus, its frame, its fonts and its icon. kExpectedControls is the reference for the client
// area; is_kind() and caption_of() turn a widget found by name into something that can be held
// against a row of it. Tests that depend on real geometry or drawing show the window and wait
// until it is exposed before they measure. Two tests also open a bitmap, to see that header values
// land in the right boxes and stay reachable when they are too long. Each test builds its own
// WindowFixture.
class MainWindowLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void controls_stand_where_the_layout_places_them();
    void field_values_stand_beside_their_captions();
    void long_values_are_whole_in_tooltip_and_copy();
    void menu_data();
    void menu();
    void menu_order();
    void client_area_and_frame();
    void separator_lines();
    void caption_box();
    void listing_box();
    void caption_fonts_fit_labels();
    void icon_sizes();
    void opens_centred_on_screen();
    void starts_empty();
};

// Tells whether the widget is of the Qt class that stands for the kind. Kinds sharing a class are
// not told apart here: an angle box and a field box both pass as QLineEdit. The switch has no
// default, so a compiler can warn when a new kind is not handled; a value outside the enumeration
// ends at the final false.
bool is_kind(QWidget* widget, ControlKind kind) {
    switch (kind) {
        case ControlKind::label:
        case ControlKind::autosize_label:
        case ControlKind::progress_caption:
            return qobject_cast<QLabel*>(widget) != nullptr;
        case ControlKind::field_box:
        case ControlKind::angle_box:
            return qobject_cast<QLineEdit*>(widget) != nullptr;
        case ControlKind::colour_table_button:
        case ControlKind::frequency_button:
            return qobject_cast<QPushButton*>(widget) != nullptr;
        case ControlKind::preview:
            return qobject_cast<pelscan::ui::PreviewBox*>(widget) != nullptr;
        case ControlKind::listing:
        case ControlKind::caption_box:
            return qobject_cast<QPlainTextEdit*>(widget) != nullptr;
        case ControlKind::dark_line:
        case ControlKind::light_line:
            // QPlainTextEdit also inherits QFrame, but it owns a viewport and scroll bars; asking
            // for no children keeps it from passing as a line.
            return widget->inherits("QFrame") && widget->children().isEmpty();
    }
    return false;
}

// Gives the visible text whatever the widget class, so one comparison serves the whole table. A
// widget of none of these four classes gives an empty string, which matches the "" in its row.
QString caption_of(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* box = qobject_cast<QLineEdit*>(widget)) return box->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return box->toPlainText();
    return {};
}

// Where each control of the client area stands, in the order they are made,
// with its kind and first caption.
struct ExpectedControl {
    const char* name;
    // Chooses the class check and also how strictly the place is compared: the two kinds that size
    // themselves may be wider than listed.
    ControlKind kind;
    // Left, top, width and height, relative to the client area below the menu bar.
    QRect place;
    const char* caption;  // UTF-8, CR LF line breaks
};

// The order of the rows is part of the expectation, so a control added to the window needs a row
// at the position where it is created. Text3 has no label of its own: Text11, on the same row at y
// = 328, is its caption.
const ExpectedControl kExpectedControls[] = {
    {"Line1", ControlKind::dark_line, {0, 0, 525, 1}, ""},
    {"Line2", ControlKind::light_line, {0, 1, 525, 1}, ""},
    {"Label8", ControlKind::autosize_label, {8, 8, 24, 12}, "画像"},
    {"Label19", ControlKind::autosize_label, {125, 5, 48, 12}, "回転角度"},
    {"text_ang", ControlKind::angle_box, {176, 3, 65, 18}, "0"},
    {"Label7", ControlKind::autosize_label, {256, 8, 40, 12}, "パレット"},
    {"cmd_disp_pal", ControlKind::colour_table_button, {288, 208, 49, 17}, "表示"},
    {"cmd_hindo", ControlKind::frequency_button, {345, 209, 49, 17}, "頻度"},
    {"Label12", ControlKind::autosize_label, {8, 208, 84, 12}, "マジック(bfType)"},
    {"Text10", ControlKind::field_box, {144, 208, 57, 18}, ""},
    {"Label1", ControlKind::autosize_label, {8, 232, 127, 12}, "ファイルの大きさ(bfSize)"},
    {"Text1", ControlKind::field_box, {144, 232, 57, 18}, ""},
    {"Label10", ControlKind::label, {8, 256, 121, 17}, "予約1(bfReserved1)"},
    {"Text8", ControlKind::field_box, {144, 256, 57, 18}, ""},
    {"Label11", ControlKind::label, {8, 280, 121, 17}, "予約2(bfReserved2)"},
    {"Text9", ControlKind::field_box, {144, 280, 57, 18}, ""},
    {"Label2", ControlKind::autosize_label, {8, 304, 113, 12}, "ヘッダの大きさ(bfOffBits)"},
    {"Text2", ControlKind::field_box, {144, 304, 57, 18}, ""},
    {"Text3", ControlKind::field_box, {144, 328, 57, 18}, ""},
    {"Label4", ControlKind::autosize_label, {208, 232, 97, 17}, "画像の幅(biWidth)"},
    {"Text4", ControlKind::field_box, {304, 232, 57, 18}, ""},
    {"Label5", ControlKind::autosize_label, {208, 256, 73, 17}, "高さ(biHeight)"},
    {"Text5", ControlKind::field_box, {304, 256, 57, 18}, ""},
    {"Label3", ControlKind::autosize_label, {208, 280, 57, 17}, "(biPlanes)"},
    {"Text12", ControlKind::field_box, {304, 280, 57, 18}, ""},
    {"Label6", ControlKind::autosize_label, {208, 304, 89, 17}, "色数(biBitCount)"},
    {"Text6", ControlKind::field_box, {304, 304, 57, 18}, ""},
    {"Label14", ControlKind::autosize_label, {208, 328, 89, 17}, "(biCompression)"},
    {"Text13", ControlKind::field_box, {304, 328, 57, 18}, ""},
    {"Label13", ControlKind::autosize_label, {368, 232, 73, 17}, "(biSizeImage)"},
    {"Text14", ControlKind::field_box, {464, 232, 57, 18}, ""},
    {"Label16", ControlKind::autosize_label, {368, 256, 97, 17}, "(biXPelsPerMeter)"},
    {"Text16", ControlKind::field_box, {464, 256, 57, 18}, ""},
    {"Label15", ControlKind::autosize_label, {368, 280, 97, 17}, "(biYPelsPerMeter)"},
    {"Text15", ControlKind::field_box, {464, 280, 57, 18}, ""},
    {"Label17", ControlKind::autosize_label, {368, 304, 65, 17}, "(biClrUsed)"},
    {"Text17", ControlKind::field_box, {464, 304, 57, 18}, ""},
    {"Label18", ControlKind::autosize_label, {368, 328, 81, 17}, "(biClrImportant)"},
    {"Text18", ControlKind::field_box, {464, 328, 57, 18}, ""},
    {"Label9", ControlKind::progress_caption, {50, 4, 19, 12}, ""},
    {"Image1", ControlKind::preview, {8, 24, 240, 180}, ""},
    {"Text7", ControlKind::listing, {256, 24, 265, 180}, ""},
    {"Text11", ControlKind::caption_box, {8, 328, 129, 25}, "ｲﾝﾌｫﾒｰｼｮﾝﾍｯﾀﾞの大きさ(biSize)\r\n"},
};

void MainWindowLayoutTest::controls_stand_where_the_layout_places_them() {
    WindowFixture f;
    f.window->show();
    // Visibility and final sizes can be relied on once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QWidget* client = f.window->centralWidget();
    QStringList made;
    // Direct children only, or the viewports and scroll bars inside the text boxes would be listed
    // too. Qt keeps children in the order they were created unless one is raised or lowered, so
    // this list shows the creation order.
    for (QWidget* widget : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        made << widget->objectName();
    }
    QStringList expected_names;
    for (const ExpectedControl& control : kExpectedControls) {
        const QString name = QString::fromUtf8(control.name);
        expected_names << name;
        auto* widget = client->findChild<QWidget*>(name);
        QVERIFY2(widget != nullptr, qPrintable(name));
        QVERIFY2(is_kind(widget, control.kind), qPrintable(name));
        // findChild also searches deeper levels. The parent must be the client itself, because
        // geometry() below is relative to the parent.
        QCOMPARE(widget->parentWidget(), client);
        QVERIFY2(widget->isVisible(), qPrintable(name));
        QCOMPARE(caption_of(widget), pelscan::ui::to_display_text(control.caption));
        const QRect actual = widget->geometry();
        if (control.kind == ControlKind::autosize_label ||
            control.kind == ControlKind::progress_caption) {
            // Grows to the right only, to fit its caption.
            QCOMPARE(actual.topLeft(), control.place.topLeft());
            QCOMPARE(actual.height(), control.place.height());
            // Label1, for example, must start at x = 8 and be 127 pixels wide or more. Label9
            // starts with no caption and must still keep its 19 pixels.
            QVERIFY2(actual.width() >= control.place.width(), qPrintable(name));
        } else {
            QCOMPARE(actual, control.place);
        }
        // Guards above all against a self-sizing label that has grown past the right edge; the
        // exact places in the table already lie within 525 x 356.
        QVERIFY2(client->rect().contains(actual), qPrintable(name));
    }
    // Nothing else stands in the client area, and the controls are made in
    // this order (the tab order of those that take the focus).
    QCOMPARE(made, expected_names);
}

void MainWindowLayoutTest::field_values_stand_beside_their_captions() {
    // Every header field has its own value here, so a value shown in the box
    // of another field is seen. The caption of a box is the label or caption
    // box nearest to its left on the same row; it ends in "(field name)".
    const Bytes bytes = pelscan::testing::make_bmp(pelscan::testing::distinct_header_fields());
    // Maps the name of a header field to the text its box should show.
    std::map<QString, QString> expected;
    for (const pelscan::testing::FieldText& field : pelscan::testing::kDistinctHeaderTexts) {
        expected[pelscan::ui::to_qstring(field.name)] = pelscan::ui::to_qstring(field.text);
    }

    WindowFixture f;
    f.dialogs->open_answers.push_back(f.user_file(bytes));
    f.window->controller().open_file();

    QWidget* client = f.window->centralWidget();
    QList<QWidget*> captions;
    for (QLabel* label : client->findChildren<QLabel*>()) captions << label;
    // Text11 is a text box rather than a QLabel, so the search above misses it; without it Text3
    // would have no caption.
    captions << f.control<QPlainTextEdit>("Text11");
    std::set<QString> seen;
    for (QLineEdit* box : client->findChildren<QLineEdit*>()) {
        // The angle is not a header field, and its caption has no name in brackets.
        if (box->objectName() == "text_ang") continue;
        QWidget* caption = nullptr;
        for (QWidget* candidate : captions) {
            const bool same_row = candidate->y() == box->y();
            const bool left = candidate->x() < box->x();
            // Of the captions to the left, the one with the largest x is nearest. For Text4 at
            // (304, 232) both Label1 at x = 8 and Label4 at x = 208 qualify, while Label13 at x =
            // 368 is to the right; Label4 wins, so the box must show biWidth.
            if (same_row && left && (caption == nullptr || candidate->x() > caption->x())) {
                caption = candidate;
            }
        }
        QVERIFY2(caption != nullptr, qPrintable(box->objectName()));
        // Trimming drops the line break at the end of Text11's caption, which would otherwise make
        // the test for ')' fail.
        const QString text = caption_of(caption).trimmed();
        QVERIFY2(text.endsWith(')'), qPrintable(text));
        // From "ファイルの大きさ(bfSize)" the part after the last '(' is "bfSize)", and cutting one
        // character leaves "bfSize".
        const QString field = text.mid(text.lastIndexOf('(') + 1).chopped(1);
        QVERIFY2(expected.count(field) == 1, qPrintable(field));
        QCOMPARE(box->text(), expected.at(field));
        seen.insert(field);
    }
    // Names in seen were each found in expected, so equal sizes mean that the sets are the same:
    // no field lacks a box, and no two boxes share a caption.
    QCOMPARE(seen.size(), expected.size());
}

// A value longer than its box stays whole where the user can reach it: the
// box's tooltip, and a focus that selects it all, so Ctrl+C copies it. The
// boxes keep their places and sizes.
void MainWindowLayoutTest::long_values_are_whole_in_tooltip_and_copy() {
    pelscan::testing::BmpFields bmp;
    bmp.pixels = Bytes(8, 1);
    // Far larger than the few bytes really written, so the box must show what the header says and
    // not the measured size.
    bmp.file_size = 2111692253;
    // Eleven characters with the sign, and still within a signed 32-bit field.
    bmp.width = -2000000000;
    WindowFixture f;
    f.dialogs->open_answers.push_back(f.user_file(pelscan::testing::make_bmp(bmp)));
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->controller().open_file();

    const struct {
        const char* box;
        QString value;
    } cases[] = {{"Text1", "2111692253"}, {"Text4", "-2000000000"}, {"Text10", "BM"}};
    for (const auto& c : cases) {
        auto* box = f.control<QLineEdit>(c.box);
        QCOMPARE(box->text(), c.value);
        QCOMPARE(box->toolTip(), c.value);
        QCOMPARE(box->size(), QSize(57, 18));
        // Clicked into, the box selects its whole value; Ctrl+C copies it.
        QApplication::clipboard()->clear();
        // The point lies near the left edge at half the height of the 18-pixel box. The check
        // after it retries, so the selection may be made a little later than the click itself.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 9));
        QTRY_COMPARE(box->selectedText(), c.value);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), c.value);
        // Clicking and copying must not have changed the value.
        QCOMPARE(box->text(), c.value);
    }
    // Every field box has a tooltip of its value, even an empty one.
    for (QLineEdit* box : f.window->centralWidget()->findChildren<QLineEdit*>()) {
        if (box->objectName() == "text_ang") continue;
        QCOMPARE(box->toolTip(), box->text());
    }
}

// Supplies the rows for menu(), which runs once per row. The row's tag is the object name of the
// entry, the first column the menu that must hold it, the second its caption, where '&' marks the
// shortcut letter. A new entry needs a row here to be tested; its position within the menu is not
// checked.
void MainWindowLayoutTest::menu_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::newRow("mnu_file_open") << "mnu_file"
                                   << "開く(&O)";
    QTest::newRow("mnu_file_save") << "mnu_file"
                                   << "名前をつけて保存(&A)";
    QTest::newRow("mnu_file_end") << "mnu_file"
                                  << "終了(&X)";
    QTest::newRow("mnu_trn_mono") << "mnu_trn"
                                  << "モノクロ(&M)";
    QTest::newRow("mnu_trn_rot") << "mnu_trn"
                                 << "回転(&R)";
    QTest::newRow("mnu_chk_check") << "mnu_chk"
                                   << "ファイルの検査(&C)";
    QTest::newRow("mnu_chk_struct") << "mnu_chk"
                                    << "構造の表示(&S)...";
    QTest::newRow("mnu_chk_export") << "mnu_chk"
                                    << "パレットの書き出し(&E)...";
    QTest::newRow("mnu_chk_repair") << "mnu_chk"
                                    << "修復して保存(&R)...";
    QTest::newRow("mnu_chk_diff") << "mnu_chk"
                                  << "ファイルと比較(&D)...";
    QTest::newRow("mnu_help_help") << "mnu_help"
                                   << "ヘルプ";
    QTest::newRow("mnu_help_about") << "mnu_help"
                                    << "pelscanについて";
}

void MainWindowLayoutTest::menu() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    WindowFixture f;
    // The tag of the current row doubles as the object name to look up.
    auto* entry = f.window->findChild<QAction*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->text(), caption);
    auto* owner = f.window->findChild<QMenu*>(menu);
    QVERIFY(owner != nullptr);
    // The lookup searches the whole window, so an entry hung in the wrong menu would be found as
    // well; this ties it to its owner.
    QVERIFY(owner->actions().contains(entry));
}

void MainWindowLayoutTest::menu_order() {
    WindowFixture f;
    QStringList captions;
    QStringList names;
    for (QAction* action : f.window->menuBar()->actions()) {
        captions << action->text();
        // Each item of the menu bar must open a menu, since menu() is used without a null check.
        names << action->menu()->objectName();
    }
    QCOMPARE(captions, (QStringList{"ファイル(&F)", "変換(&T)", "検査(&I)", "ヘルプ(&H)"}));
    QCOMPARE(names, (QStringList{"mnu_file", "mnu_trn", "mnu_chk", "mnu_help"}));
}

void MainWindowLayoutTest::client_area_and_frame() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QWidget* client = f.window->centralWidget();
    // The client area has a fixed size, while the menu bar's height depends on its font; the
    // window height below is therefore the bar's height plus 356 rather than a constant.
    QCOMPARE(client->size(), QSize(525, 356));
    // Directly under the menu bar, and nothing else around it.
    QCOMPARE(client->geometry().top(), f.window->menuBar()->geometry().bottom() + 1);
    QCOMPARE(f.window->width(), 525);
    QCOMPARE(f.window->height(), f.window->menuBar()->height() + 356);
    // Fixed size, close button only.
    QCOMPARE(f.window->minimumSize(), f.window->maximumSize());
    const Qt::WindowFlags flags = f.window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // No file is open yet, so the title has no path in front of it.
    QCOMPARE(f.window->windowTitle(), QStringLiteral("pelscan"));
    QCOMPARE(f.window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(client->objectName(), QStringLiteral("Form1Client"));
}

void MainWindowLayoutTest::separator_lines() {
    WindowFixture f;
    auto* line1 = f.control<QWidget>("Line1");
    auto* line2 = f.control<QWidget>("Line2");
    QCOMPARE(line1->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(line2->palette().color(QPalette::Window), QColor(224, 224, 224));
    // The palette colour is painted only when the widget fills its own background; without this
    // flag the parent would show through.
    QVERIFY(line1->autoFillBackground() && line2->autoFillBackground());
    // Drawn as they are: the client's top two rows of pixels.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // Pixel positions in the image match widget coordinates at a scale factor of 1.
    const QImage shot = f.window->centralWidget()->grab().toImage();
    // The first, middle and last columns of the 525-pixel width, so a line that stops short is
    // noticed.
    for (int x : {0, 262, 524}) {
        QCOMPARE(QColor(shot.pixel(x, 0)), QColor(128, 128, 128));
        QCOMPARE(QColor(shot.pixel(x, 1)), QColor(224, 224, 224));
    }
}

void MainWindowLayoutTest::caption_box() {
    WindowFixture f;
    auto* box = f.control<QPlainTextEdit>("Text11");
    // No frame, a grey ground and no scroll bar make the text box look like a label.
    QCOMPARE(box->frameShape(), QFrame::NoFrame);
    QCOMPARE(box->palette().color(QPalette::Base), QColor(192, 192, 192));
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Its text wraps onto a second line inside the box, as a two-line caption.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The first block ends at the first line break, so a count of two comes from wrapping and not
    // from the break in the caption. The lines are laid out for the real width, hence the wait for
    // the window before.
    QCOMPARE(box->document()->firstBlock().layout()->lineCount(), 2);
    const QFontMetrics metrics(box->font());
    QVERIFY(2 * metrics.lineSpacing() <= box->height());
}

void MainWindowLayoutTest::listing_box() {
    WindowFixture f;
    auto* box = f.control<QPlainTextEdit>("Text7");
    QVERIFY(!box->isReadOnly());
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QFont font = box->font();
    QCOMPARE(font.pointSizeF(), 13.5);
    // The listing's columns line up only when a half-width character is
    // exactly half a full-width one, and all half-width characters are alike.
    // (A dual-width Japanese face does not call itself fixed-pitch.)
    const QFontMetricsF metrics(font);
    for (const QChar c : QString::fromUtf8("0Aｱ｡あ色パ")) {
        // A character missing from the font would be drawn from a substitute with other widths,
        // and the measurements below would say nothing about this font.
        QVERIFY2(QFontMetrics(font).inFont(c), qPrintable(QFontInfo(font).family()));
    }
    const qreal half = metrics.horizontalAdvance(QLatin1Char('0'));
    // With a width of zero the comparisons that follow would all hold as 0 = 0.
    QVERIFY(half > 0);
    // The half-width sound mark is a character of its own and takes a full cell, like a letter.
    for (const char* text : {"A", " ", "|", "ｱ", "ﾟ", "｡"}) {
        QCOMPARE(metrics.horizontalAdvance(QString::fromUtf8(text)), half);
    }
    // The last one is the full-width space, which has to be as wide as the characters around it.
    for (const char* text : {"あ", "色", "パ", "　"}) {
        QCOMPARE(metrics.horizontalAdvance(QString::fromUtf8(text)), 2 * half);
    }
    // Three digits, a full-width character counting as two, a space and four digits: 3 + 2 + 1 + 4
    // = 10 cells.
    QCOMPARE(metrics.horizontalAdvance(QString::fromUtf8("256色 1234")), 10 * half);
}

void MainWindowLayoutTest::caption_fonts_fit_labels() {
    // Every caption is wholly visible: its text fits its label and one line
    // of 12 pixels, and does not run into the box beside it.
    WindowFixture f;
    QWidget* client = f.window->centralWidget();
    for (QLabel* label : client->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        const int advance = metrics.horizontalAdvance(label->text());
        QVERIFY2(advance <= label->width(), qPrintable(label->objectName()));
        QVERIFY2(metrics.height() <= 12, qPrintable(label->objectName()));
        // Measured from the text and not from the label's rectangle, because the rectangles may
        // touch a box. Label16 covers 97 pixels from x = 368 and so reaches one pixel into Text16
        // at x = 464; its text must stay within 96.
        const QRect ink(label->pos(), QSize(advance, metrics.height()));
        for (QLineEdit* box : client->findChildren<QLineEdit*>()) {
            QVERIFY2(!ink.intersects(box->geometry()),
                     qPrintable(label->objectName() + " " + box->objectName()));
        }
    }
    // A Japanese face, not a fallback that lacks the glyphs.
    const QFontMetrics metrics(f.control<QLabel>("Label7")->font());
    // Checked one character at a time, including half-width kana, because a font may have some of
    // them and lack others.
    for (const QChar c : QString::fromUtf8("パレット画像ｲﾝﾌｫ")) QVERIFY(metrics.inFont(c));
}

void MainWindowLayoutTest::icon_sizes() {
    WindowFixture f;
    const QIcon icon = f.window->windowIcon();
    // Both sizes must be in the icon itself; a pixmap asked for in another size could be a scaled
    // one.
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    // A dark blue disc with a white letter, on a transparent ground.
    const QImage big = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(big.pixel(0, 0)), 0);
    // A point near the left edge at half height lies on the disc, clear of the letter; (16, 20)
    // further down lies on the letter.
    const QColor edge = big.pixelColor(4, 16);
    QVERIFY(edge.blue() > 100 && edge.red() < 60 && edge.green() < 60);
    QCOMPARE(big.pixelColor(16, 20), QColor(Qt::white));
}

void MainWindowLayoutTest::opens_centred_on_screen() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QRect screen = f.window->screen()->geometry();
    // The frame added by the window manager counts too, and its size is known only once the window
    // is on screen.
    const QRect outer = f.window->frameGeometry();
    // Centred on the whole screen, not on the area left free by panels. The division drops the
    // half pixel: 1024 - 525 = 499 gives a left margin of 249.
    QCOMPARE(outer.left() - screen.left(), (screen.width() - outer.width()) / 2);
    QCOMPARE(outer.top() - screen.top(), (screen.height() - outer.height()) / 2);
}

void MainWindowLayoutTest::starts_empty() {
    WindowFixture f;
    for (QLineEdit* box : f.window->centralWidget()->findChildren<QLineEdit*>()) {
        // The angle box alone starts with a value, so a rotation can be asked for before anything
        // is typed.
        QCOMPARE(box->text(), box->objectName() == "text_ang" ? QString("0") : QString());
    }
    QVERIFY(f.control<QPlainTextEdit>("Text7")->toPlainText().isEmpty());
    QVERIFY(f.control<QLabel>("Label9")->text().isEmpty());
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    // No picture and no text in its place: the preview is blank until a file is opened.
    QVERIFY(preview->pixmap().isNull());
    QVERIFY(preview->text().isEmpty());
}

}  // namespace

// Creates the QApplication before any test runs; widgets and fonts cannot be used without it.
QTEST_MAIN(MainWindowLayoutTest)

#include "main_window_layout_test.moc"
