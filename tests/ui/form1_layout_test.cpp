// The window's controls, menus, fonts and frame, as the user sees them.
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

#include "ui/preview_box.hpp"
#include "window_fixture.hpp"

using pelscan::testing::WindowFixture;

namespace {

// QTest pairs a slot with the one named after it plus "_data": control and menu run once for each
// row of their tables, with a new window each time. The other slots run once.
class Form1LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void control_data();
    void control();
    void menu_data();
    void menu();
    void menu_order();
    void client_area_and_frame();
    void separator_lines();
    void caption_box_text11();
    void listing_box_text7();
    void caption_fonts_fit_labels();
    void icon_sizes();
    void opens_centred_on_screen();
    void starts_empty();
};

// The table of controls that control() checks one by one. A row's name is the control's object
// name, its place is in the client area's coordinates, and its kind is one of the words is_kind
// knows. A control that is added to the window without a row here goes unchecked.
void Form1LayoutTest::control_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    struct Row {
        const char* name;
        const char* kind;
        QRect place;
        const char* caption;
    };
    // "autosize" labels may grow to the right to fit their caption.
    const Row rows[] = {
        {"Label8", "autosize", {8, 8, 24, 12}, "画像"},
        {"Label9", "autosize", {50, 4, 19, 12}, ""},
        {"Label19", "autosize", {125, 5, 48, 12}, "回転角度"},
        {"text_ang", "text", {176, 3, 65, 18}, "0"},
        {"Label7", "autosize", {256, 8, 40, 12}, "パレット"},
        {"Image1", "image", {8, 24, 240, 180}, ""},
        {"Text7", "multiline", {256, 24, 265, 180}, ""},
        {"cmd_disp_pal", "button", {288, 208, 49, 17}, "表示"},
        {"cmd_hindo", "button", {345, 209, 49, 17}, "頻度"},
        {"Label12", "autosize", {8, 208, 84, 12}, "マジック(bfType)"},
        {"Text10", "text", {144, 208, 57, 18}, ""},
        {"Label1", "autosize", {8, 232, 127, 12}, "ファイルの大きさ(bfSize)"},
        {"Text1", "text", {144, 232, 57, 18}, ""},
        {"Label10", "label", {8, 256, 121, 17}, "予約1(bfReserved1)"},
        {"Text8", "text", {144, 256, 57, 18}, ""},
        {"Label11", "label", {8, 280, 121, 17}, "予約2(bfReserved2)"},
        {"Text9", "text", {144, 280, 57, 18}, ""},
        {"Label2", "autosize", {8, 304, 113, 12}, "ヘッダの大きさ(bfOffBits)"},
        {"Text2", "text", {144, 304, 57, 18}, ""},
        {"Text11", "multiline", {8, 328, 129, 25}, "ｲﾝﾌｫﾒｰｼｮﾝﾍｯﾀﾞの大きさ(biSize)\n"},
        {"Text3", "text", {144, 328, 57, 18}, ""},
        {"Label4", "autosize", {208, 232, 97, 17}, "画像の幅(biWidth)"},
        {"Text4", "text", {304, 232, 57, 18}, ""},
        {"Label5", "autosize", {208, 256, 73, 17}, "高さ(biHeight)"},
        {"Text5", "text", {304, 256, 57, 18}, ""},
        {"Label3", "autosize", {208, 280, 57, 17}, "(biPlanes)"},
        {"Text12", "text", {304, 280, 57, 18}, ""},
        {"Label6", "autosize", {208, 304, 89, 17}, "色数(biBitCount)"},
        {"Text6", "text", {304, 304, 57, 18}, ""},
        {"Label14", "autosize", {208, 328, 89, 17}, "(biCompression)"},
        {"Text13", "text", {304, 328, 57, 18}, ""},
        {"Label13", "autosize", {368, 232, 73, 17}, "(biSizeImage)"},
        {"Text14", "text", {464, 232, 57, 18}, ""},
        {"Label16", "autosize", {368, 256, 97, 17}, "(biXPelsPerMeter)"},
        {"Text16", "text", {464, 256, 57, 18}, ""},
        {"Label15", "autosize", {368, 280, 97, 17}, "(biYPelsPerMeter)"},
        {"Text15", "text", {464, 280, 57, 18}, ""},
        {"Label17", "autosize", {368, 304, 65, 17}, "(biClrUsed)"},
        {"Text17", "text", {464, 304, 57, 18}, ""},
        {"Label18", "autosize", {368, 328, 81, 17}, "(biClrImportant)"},
        {"Text18", "text", {464, 328, 57, 18}, ""},
        {"Line1", "line", {0, 0, 525, 1}, ""},
        {"Line2", "line", {0, 1, 525, 1}, ""},
    };
    // The captions hold Japanese text and are decoded as UTF-8; Latin-1 would garble them. The
    // kinds are plain ASCII.
    for (const Row& row : rows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.kind) << row.place
                                << QString::fromUtf8(row.caption);
    }
}

// Reads the text by the widget's class, since the classes share no common accessor. Other widgets
// give a null QString, which compares equal to the empty captions in the table, so the picture and
// the two lines pass.
QString caption_of(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* box = qobject_cast<QLineEdit*>(widget)) return box->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return box->toPlainText();
    return {};
}

// Checks the widget's class against the table's word. A word it does not know gives false, so a
// misspelt kind fails its row instead of passing unnoticed.
bool is_kind(QWidget* widget, const QString& kind) {
    if (kind == "label" || kind == "autosize") return qobject_cast<QLabel*>(widget) != nullptr;
    if (kind == "text") return qobject_cast<QLineEdit*>(widget) != nullptr;
    if (kind == "button") return qobject_cast<QPushButton*>(widget) != nullptr;
    if (kind == "multiline") return qobject_cast<QPlainTextEdit*>(widget) != nullptr;
    if (kind == "image") return qobject_cast<pelscan::ui::PreviewBox*>(widget) != nullptr;
    // QFrame is the base of many widgets, labels and text boxes among them, so a line must also
    // have no children.
    if (kind == "line") return widget->inherits("QFrame") && widget->children().isEmpty();
    return false;
}

void Form1LayoutTest::control() {
    QFETCH(QString, kind);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    WindowFixture f;
    // The current row's name serves as the object name to look for.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto* widget = f.window->centralWidget()->findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    QVERIFY2(is_kind(widget, kind), widget->metaObject()->className());
    // findChild also searches deeper levels. Being a direct child is what makes geometry() below
    // relative to the client area, like the places in the table.
    QCOMPARE(widget->parentWidget(), f.window->centralWidget());
    QCOMPARE(caption_of(widget), caption);
    const QRect actual = widget->geometry();
    // For these labels the corner and height are fixed and the width is only a lower bound:
    // Label8, listed as 24 wide, passes at 30 and fails at 23. The other kinds must match to the
    // pixel.
    if (kind == "autosize") {
        QCOMPARE(actual.topLeft(), place.topLeft());
        QCOMPARE(actual.height(), place.height());
        QVERIFY(actual.width() >= place.width());
    } else {
        QCOMPARE(actual, place);
    }
}

// Here the row's name is the action's object name, and the first column is the menu that must
// contain it. The & in a caption marks the access key and is part of the text compared.
void Form1LayoutTest::menu_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::newRow("mnu_file_open") << "mnu_file" << "開く(&O)";
    QTest::newRow("mnu_file_save") << "mnu_file" << "名前をつけて保存(&A)";
    QTest::newRow("mnu_file_end") << "mnu_file" << "終了(&X)";
    QTest::newRow("mnu_trn_mono") << "mnu_trn" << "モノクロ(&M)";
    QTest::newRow("mnu_trn_rot") << "mnu_trn" << "回転(&R)";
    QTest::newRow("mnu_help_help") << "mnu_help" << "ヘルプ";
    QTest::newRow("mnu_help_about") << "mnu_help" << "pelscanについて";
}

void Form1LayoutTest::menu() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    WindowFixture f;
    auto* entry = f.window->findChild<QAction*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->text(), caption);
    auto* owner = f.window->findChild<QMenu*>(menu);
    QVERIFY(owner != nullptr);
    // The entry was found by searching the whole window, which does not tell where it sits, so its
    // place in the right menu is checked separately.
    QVERIFY(owner->actions().contains(entry));
}

void Form1LayoutTest::menu_order() {
    WindowFixture f;
    QStringList captions;
    QStringList names;
    for (QAction* action : f.window->menuBar()->actions()) {
        captions << action->text();
        names << action->menu()->objectName();
    }
    // Whole lists are compared, so a menu that is added, missing or out of order fails. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(captions, (QStringList{"ファイル(&F)", "変換(&T)", "ヘルプ(&H)"}));
    QCOMPARE(names, (QStringList{"mnu_file", "mnu_trn", "mnu_help"}));
}

void Form1LayoutTest::client_area_and_frame() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QWidget* client = f.window->centralWidget();
    QCOMPARE(client->size(), QSize(525, 356));
    // Directly under the menu bar, and nothing else around it.
    QCOMPARE(client->geometry().top(), f.window->menuBar()->geometry().bottom() + 1);
    QCOMPARE(f.window->width(), 525);
    // The menu bar and the client account for the whole height, which leaves no room for a status
    // bar or a tool bar.
    QCOMPARE(f.window->height(), f.window->menuBar()->height() + 356);
    // Fixed size, close button only.
    QCOMPARE(f.window->minimumSize(), f.window->maximumSize());
    // The flags show what the window asks for; whether a title bar honours them is up to the
    // window manager.
    const Qt::WindowFlags flags = f.window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("pelscan"));
}

void Form1LayoutTest::separator_lines() {
    WindowFixture f;
    auto* line1 = f.control<QWidget>("Line1");
    auto* line2 = f.control<QWidget>("Line2");
    QCOMPARE(line1->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(line2->palette().color(QPalette::Window), QColor(224, 224, 224));
    // Qt paints the Window colour behind a plain widget only when autoFillBackground is on, so the
    // palette alone would not prove that the lines can be seen.
    QVERIFY(line1->autoFillBackground() && line2->autoFillBackground());
    // Drawn as they are: the client's top two rows of pixels.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QImage shot = f.window->centralWidget()->grab().toImage();
    // The left edge, the middle and the last column of the 525-pixel client, so a line that stops
    // short on either side is caught.
    for (int x : {0, 262, 524}) {
        QCOMPARE(QColor(shot.pixel(x, 0)), QColor(128, 128, 128));
        QCOMPARE(QColor(shot.pixel(x, 1)), QColor(224, 224, 224));
    }
}

void Form1LayoutTest::caption_box_text11() {
    WindowFixture f;
    auto* box = f.control<QPlainTextEdit>("Text11");
    QCOMPARE(box->frameShape(), QFrame::NoFrame);
    QCOMPARE(box->palette().color(QPalette::Base), QColor(192, 192, 192));
    // With the scroll bar off, the text keeps the full width for its wrapping and the box looks
    // like a label.
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Its text wraps onto a second line inside the box, as a two-line caption.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The caption ends in a newline, which starts a second, empty block. Only the first block is
    // counted, so the two lines come from wrapping and not from that newline. The window is shown
    // beforehand so that the layout has its final width.
    QCOMPARE(box->document()->firstBlock().layout()->lineCount(), 2);
    const QFontMetrics metrics(box->font());
    // The box is 25 pixels high, so a line may take at most 12.
    QVERIFY(2 * metrics.lineSpacing() <= box->height());
}

void Form1LayoutTest::listing_box_text7() {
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
    // Each of these characters must be in the font itself. One drawn from a fallback font could
    // have another width and break the columns.
    for (const QChar c : QString::fromUtf8("0Aｱ｡あ色パ")) {
        QVERIFY2(QFontMetrics(font).inFont(c), qPrintable(QFontInfo(font).family()));
    }
    // The advance of "0" is the unit for the comparisons below. It must be above zero, since a
    // font without widths would satisfy them all.
    const qreal half = metrics.horizontalAdvance(QLatin1Char('0'));
    QVERIFY(half > 0);
    // These include the space, the | and the half-width voicing mark, which has to take a cell of
    // its own.
    for (const char* text : {"A", " ", "|", "ｱ", "ﾟ", "｡"}) {
        QCOMPARE(metrics.horizontalAdvance(QString::fromUtf8(text)), half);
    }
    // The last of these is the full-width space, which must be as wide as a full-width letter.
    for (const char* text : {"あ", "色", "パ", "　"}) {
        QCOMPARE(metrics.horizontalAdvance(QString::fromUtf8(text)), 2 * half);
    }
    // A mixed string is measured as a whole: three digits, one full-width character counting
    // double, a space and four digits make 3 + 2 + 1 + 4 = 10 halves. Kerning or rounding between
    // characters would show here.
    QCOMPARE(metrics.horizontalAdvance(QString::fromUtf8("256色 1234")), 10 * half);
}

void Form1LayoutTest::caption_fonts_fit_labels() {
    // Every caption is wholly visible: its text fits its label and one line
    // of 12 pixels, and does not run into the box beside it.
    WindowFixture f;
    QWidget* client = f.window->centralWidget();
    for (QLabel* label : client->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        const int advance = metrics.horizontalAdvance(label->text());
        QVERIFY2(advance <= label->width(), qPrintable(label->objectName()));
        QVERIFY2(metrics.height() <= 12, qPrintable(label->objectName()));
        // The area the text really covers, from the label's corner. The label's own rectangle may
        // be wider than its caption, so using that could report a clash where no text is.
        const QRect ink(label->pos(), QSize(advance, metrics.height()));
        // Each label is held against every box and not just its neighbour, so the test needs no
        // list of which belongs to which.
        for (QLineEdit* box : client->findChildren<QLineEdit*>()) {
            QVERIFY2(!ink.intersects(box->geometry()),
                     qPrintable(label->objectName() + " " + box->objectName()));
        }
    }
    // A Japanese face, not a fallback that lacks the glyphs.
    const QFontMetrics metrics(f.control<QLabel>("Label7")->font());
    for (const QChar c : QString::fromUtf8("パレット画像ｲﾝﾌｫ")) QVERIFY(metrics.inFont(c));
}

void Form1LayoutTest::icon_sizes() {
    WindowFixture f;
    const QIcon icon = f.window->windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // Both sizes must be present in the icon, so that neither has to be scaled from the other.
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    // A dark blue disc with a white letter, on a transparent ground.
    const QImage big = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // The corner lies outside the disc, so its alpha must be zero.
    QCOMPARE(qAlpha(big.pixel(0, 0)), 0);
    // A point near the left rim at half height, inside the disc and clear of the letter. Limits
    // are used here, so the exact shade of blue may change.
    const QColor edge = big.pixelColor(4, 16);
    QVERIFY(edge.blue() > 100 && edge.red() < 60 && edge.green() < 60);
    // Just below the centre, on the letter, where the white must be pure: a blended edge pixel
    // would not pass.
    QCOMPARE(big.pixelColor(16, 20), QColor(Qt::white));
}

void Form1LayoutTest::opens_centred_on_screen() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The whole screen counts, not the part left free by panels, which availableGeometry would
    // give.
    const QRect screen = f.window->screen()->geometry();
    // The frame drawn around the window is included, so it is the outer window that is centred.
    // Shown first, because the frame's size is not known before that.
    const QRect outer = f.window->frameGeometry();
    // Halves are rounded down: a frame 525 wide on a 1920-pixel screen leaves 1395, so its left
    // edge is at 697 and the odd pixel goes to the right.
    QCOMPARE(outer.left() - screen.left(), (screen.width() - outer.width()) / 2);
    QCOMPARE(outer.top() - screen.top(), (screen.height() - outer.height()) / 2);
}

void Form1LayoutTest::starts_empty() {
    WindowFixture f;
    // Goes through each line edit found in the client, so a new box is covered without a change
    // here. Only the rotation angle starts with a value, "0".
    for (QLineEdit* box : f.window->centralWidget()->findChildren<QLineEdit*>()) {
        QCOMPARE(box->text(), box->objectName() == "text_ang" ? QString("0") : QString());
    }
    QVERIFY(f.control<QPlainTextEdit>("Text7")->toPlainText().isEmpty());
    QVERIFY(f.control<QLabel>("Label9")->text().isEmpty());
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    // Both are checked because the preview can show a picture or a text, and before a file is
    // opened it must show neither.
    QVERIFY(preview->pixmap().isNull());
    QVERIFY(preview->text().isEmpty());
}

}  // namespace

QTEST_MAIN(Form1LayoutTest)

#include "form1_layout_test.moc"
