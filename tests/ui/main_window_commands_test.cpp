// Every menu entry and button of the window reaches its command, and the
// commands' results reach the window's controls.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "bitmap/format/pixel_index_view.hpp"
#include "texts/messages.hpp"
#include "ui/preview_box.hpp"
#include "ui/qt_text.hpp"
#include "window_fixture.hpp"

using pelscan::testing::Bytes;
using pelscan::testing::WindowFixture;
namespace messages = pelscan::messages;

namespace {

QString q(std::string_view utf8) {
    return pelscan::ui::to_display_text(utf8);
}

// Clicks a button or the preview, or chooses a menu entry, as the user would.
void trigger(WindowFixture& f, const char* name) {
    const QString object = QString::fromLatin1(name);
    // A QAction is not a QWidget, so menu entries and clickable controls need separate lookups.
    // Actions are tried first.
    if (auto* action = f.window->findChild<QAction*>(object)) {
        action->trigger();
    } else if (auto* widget = f.window->findChild<QWidget*>(object)) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    } else {
        // QFAIL records the failure and returns from this helper only; the calling test goes on
        // until it looks at the result itself.
        QFAIL(qPrintable("no control " + object));
    }
}

// Fills the picture with the indices 0 to 6 in turn, without row padding. A 5 x 3 picture has 15
// pixels: 0 to 6 twice, then one more 0.
Bytes picture(int width, int height) {
    Bytes indices(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 7);
    return pelscan::testing::make_8bit_bmp(width, height, indices);
}

QString field(WindowFixture& f, const char* box) {
    return f.control<QLineEdit>(box)->text();
}

class MainWindowCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void each_event_reaches_its_command();
    void open_fills_fields_and_sizes_preview();
    void preview_box_takes_fractional_sizes();
    void cancelled_open_blanks_preview_and_keeps_fields();
    void commands_without_a_file_answer_through_the_window();
    void unreadable_file_shows_critical_message();
    void rotation_reads_the_angle_box();
    void a_file_changed_after_open_is_refused();
    void caption_shows_every_character_of_the_path();
};

void MainWindowCommandsTest::each_event_reaches_its_command() {
    // One row of the table: the control to trigger, whether a picture must be open beforehand, the
    // answers to script, and the checks to make afterwards. The check also receives the path of
    // the test picture.
    struct Case {
        const char* event;
        bool open_first;
        std::function<void(WindowFixture&)> prepare;
        std::function<void(WindowFixture&, const QString& opened)> check;
    };
    const auto none = [](WindowFixture&) {};
    const Case cases[] = {
        {"mnu_file_open", false, none,
         [](WindowFixture& f, const QString&) {
             // The loop queues the picture's path for rows that do not open it first, so this
             // command takes it from the script. Text4 then shows the width, 5.
             QCOMPARE(f.dialogs->open_asked, 1);
             QCOMPARE(field(f, "Text4"), QString("5"));
             // The tooltip is empty while the preview shows the opened file; the conversions below
             // set it to the path of their working copy.
             QCOMPARE(f.control<pelscan::ui::PreviewBox>("Image1")->toolTip(), QString());
         }},
        {"Image1", false, none,
         [](WindowFixture& f, const QString&) {
             QCOMPARE(f.dialogs->open_asked, 1);
             QCOMPARE(field(f, "Text4"), QString("5"));
         }},
        {"mnu_file_save", true,
         [](WindowFixture& f) {
             f.dialogs->save_answers.push_back(QString::fromStdString(f.files.file("saved.bmp")));
         },
         [](WindowFixture& f, const QString& opened) {
             // No conversion has run in this case, so the saved file must equal the opened one
             // byte for byte.
             QCOMPARE(f.dialogs->save_asked, 1);
             QCOMPARE(pelscan::testing::read_bytes(f.files.file("saved.bmp")),
                      pelscan::testing::read_bytes(opened.toStdString()));
         }},
        {"mnu_file_end", true, none,
         [](WindowFixture& f, const QString&) { QVERIFY(!f.window->isVisible()); }},
        {"mnu_trn_mono", true, none,
         [](WindowFixture& f, const QString& opened) {
             // The grey picture goes to a file in the work folder, and it must differ from the
             // opened file.
             const Bytes grey = pelscan::testing::read_bytes(f.work.file("PELSCAN.BMP"));
             QVERIFY(grey != pelscan::testing::read_bytes(opened.toStdString()));
             auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
             QVERIFY(!preview->pixmap().isNull());
             // The preview says it shows the working copy; the title keeps the file.
             QVERIFY2(
                 preview->toolTip().contains(QString::fromStdString(f.work.file("PELSCAN.BMP"))),
                 qPrintable(preview->toolTip()));
             QCOMPARE(f.window->windowTitle(), opened + " - pelscan");
         }},
        {"mnu_trn_rot", true, none,
         [](WindowFixture& f, const QString&) {
             // The rotation writes to a file name of its own, not to the one the grey conversion
             // uses.
             QVERIFY(QFile::exists(QString::fromStdString(f.work.file("PELSCANR.BMP"))));
             QVERIFY(f.control<pelscan::ui::PreviewBox>("Image1")->toolTip().contains(
                 QString::fromStdString(f.work.file("PELSCANR.BMP"))));
             // The label still holds the progress text for row 2 of 3, the last row of the 5 x 3
             // picture when counted from 0.
             QCOMPARE(f.control<QLabel>("Label9")->text(),
                      QString::fromStdString(pelscan::row_progress_text(2, 3)));
         }},
        {"mnu_help_help", false, none,
         [](WindowFixture& f, const QString&) {
             QCOMPARE(f.dialogs->messages.size(), std::size_t{1});
             // The help text is built from the work folder's path, so the expected text needs the
             // path of this fixture.
             QCOMPARE(f.dialogs->messages[0].text, q(messages::help_text(f.work.path())));
             QVERIFY(!f.dialogs->messages[0].critical);
         }},
        {"mnu_help_about", false, none,
         [](WindowFixture& f, const QString&) {
             QCOMPARE(f.dialogs->messages.size(), std::size_t{1});
             QCOMPARE(f.dialogs->messages[0].text, q(messages::about_text()));
             QVERIFY(!f.dialogs->messages[0].critical);
         }},
        {"cmd_disp_pal", true, none,
         [](WindowFixture& f, const QString&) {
             QVERIFY(f.control<QPlainTextEdit>("Text7")->toPlainText().startsWith(
                 q(messages::kTitle256Colours)));
         }},
        {"cmd_hindo", true, none,
         [](WindowFixture& f, const QString&) {
             // The 15 pixels use seven different indices, 0 to 6, and the text must have at least
             // that many lines.
             QVERIFY(f.control<QPlainTextEdit>("Text7")->toPlainText().split('\n').size() >= 7);
             QCOMPARE(f.control<QLabel>("Label9")->text(),
                      QString::fromStdString(pelscan::row_progress_text(2, 3)));
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a new window, new folders and new dialogs, so no file or message from an
        // earlier command can satisfy a later check.
        WindowFixture f;
        // The check for mnu_file_end means something only if the window was visible before the
        // command.
        f.window->show();
        const QString path = f.user_file(picture(5, 3));
        if (c.open_first) {
            f.dialogs->open_answers.push_back(path);
            // Opens through the controller, so these cases do not depend on the menu entry for
            // Open. The dialogs are then replaced by new ones, so the counts and messages checked
            // later come from the event alone.
            f.window->controller().open_file();
            *f.dialogs = pelscan::testing::ScriptedDialogs{};
        } else {
            f.dialogs->open_answers.push_back(path);
        }
        // This must follow the replacement of the dialogs above, which would otherwise drop the
        // answers queued here.
        c.prepare(f);
        trigger(f, c.event);
        c.check(f, path);
        // A failed QCOMPARE or QVERIFY in a lambda leaves only that lambda. The loop therefore
        // asks for the recorded failure, names the event and stops.
        if (QTest::currentTestFailed()) {
            qWarning("event %s", c.event);
            return;
        }
    }
}

void MainWindowCommandsTest::open_fills_fields_and_sizes_preview() {
    WindowFixture f;
    f.window->show();
    const QString path = f.user_file(picture(100, 50));
    f.dialogs->open_answers.push_back(path);
    trigger(f, "mnu_file_open");

    QCOMPARE(f.window->windowTitle(), path + " - pelscan");
    // Text2 is the offset of the pixels: 14 bytes of file header, 40 of picture header and 256
    // colour entries of 4 bytes make 1078.
    const std::pair<const char*, const char*> fields[] = {
        {"Text10", "BM"}, {"Text4", "100"}, {"Text5", "50"},   {"Text12", "1"},
        {"Text6", "8"},   {"Text3", "40"},  {"Text2", "1078"}, {"Text13", "0"},
    };
    for (const auto& [box, text] : fields) QCOMPARE(field(f, box), QString::fromLatin1(text));
    // Rows of 100 one-byte pixels are already a multiple of four, so no padding is added: 1078 +
    // 5000 = 6078 bytes.
    QCOMPARE(field(f, "Text1"), QString::number(1078 + 100 * 50));

    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    // The picture is fitted into 240 x 180 with its shape kept. The width allows a factor of 2.4
    // and the height 3.6; the smaller one gives 240 x 120.
    QCOMPARE(preview->geometry(), QRect(8, 24, 240, 120));
    QVERIFY(preview->text().isEmpty());
    // Scaled once to the box's inside, not to the picture's size.
    QCOMPARE(preview->pixmap().size(), preview->contentsRect().size());
}

void MainWindowCommandsTest::preview_box_takes_fractional_sizes() {
    WindowFixture f;
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    // Sizes are rounded to whole pixels, 102.857 to 103 and 77.14 to 77, but never below one: 0.01
    // becomes 1. The top left corner stays at (8, 24).
    const struct {
        double width, height;
        QRect place;
    } cases[] = {
        {240, 102.857142857, {8, 24, 240, 103}},
        {77.14, 180, {8, 24, 77, 180}},
        {240, 0.01, {8, 24, 240, 1}},
        {240, 180, {8, 24, 240, 180}},
    };
    for (const auto& c : cases) {
        f.window->set_preview_size(c.width, c.height);
        QCOMPARE(preview->geometry(), c.place);
    }
    // Through Open: 7 x 3 is 240 x 102.857...
    f.dialogs->open_answers.push_back(f.user_file(picture(7, 3)));
    trigger(f, "mnu_file_open");
    // The factor is 240 / 7, so the height is 3 * 240 / 7 = 102.857, which must round as in the
    // direct call above.
    QCOMPARE(preview->geometry(), QRect(8, 24, 240, 103));
}

void MainWindowCommandsTest::cancelled_open_blanks_preview_and_keeps_fields() {
    WindowFixture f;
    f.dialogs->open_answers.push_back(f.user_file(picture(100, 50)));
    trigger(f, "mnu_file_open");
    // Kept from before the cancelled Open, to compare with the title after it.
    const QString title = f.window->windowTitle();
    trigger(f, "Image1");  // no answer left: cancelled
    QCOMPARE(f.dialogs->open_asked, 2);
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    // The box returns to its full 240 x 180; the 100 x 50 picture had made it 240 x 120.
    QCOMPARE(preview->geometry(), QRect(8, 24, 240, 180));
    QVERIFY(preview->pixmap().isNull());
    QVERIFY(preview->text().isEmpty());
    // Only the preview is emptied. The fields and the title go on describing the file opened
    // first.
    QCOMPARE(field(f, "Text4"), QString("100"));
    QCOMPARE(f.window->windowTitle(), title);
}

void MainWindowCommandsTest::commands_without_a_file_answer_through_the_window() {
    WindowFixture f;
    trigger(f, "cmd_disp_pal");
    QCOMPARE(f.dialogs->messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs->messages[0].text, q(messages::kNoFile));
    QVERIFY(f.dialogs->messages[0].critical);
    // Save As with nothing to save only beeps; no dialog opens.
    trigger(f, "mnu_file_save");
    QCOMPARE(f.dialogs->beeps, 1);
    QCOMPARE(f.dialogs->save_asked, 0);
}

void MainWindowCommandsTest::unreadable_file_shows_critical_message() {
    WindowFixture f;
    // This path is only named and no file is written there, so reading it has to fail. The message
    // gives the path on a second line.
    const QString missing = QString::fromStdString(f.files.file("missing.bmp"));
    f.dialogs->open_answers.push_back(missing);
    trigger(f, "mnu_file_open");
    QCOMPARE(f.dialogs->messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs->messages[0].text, q(messages::kCannotRead) + "\n" + missing);
    QVERIFY(f.dialogs->messages[0].critical);
}

void MainWindowCommandsTest::rotation_reads_the_angle_box() {
    // A 90-degree turn of a 2 x 2 picture moves every index: the angle typed
    // into the angle box is the one used.
    WindowFixture f;
    // Four different indices, so that moving any of them changes the bytes of the result.
    f.dialogs->open_answers.push_back(
        f.user_file(pelscan::testing::make_8bit_bmp(2, 2, Bytes{1, 2, 3, 4})));
    trigger(f, "mnu_file_open");
    auto* angle = f.control<QLineEdit>("text_ang");
    // Typed keys are inserted into the text already there, so the box must be emptied first for
    // the angle to be 0.
    angle->clear();
    QTest::keyClicks(angle, "0");
    trigger(f, "mnu_trn_rot");
    // Both turns write the same file, so the first result has to be read before the second command
    // runs.
    const Bytes unturned = pelscan::testing::read_bytes(f.work.file("PELSCANR.BMP"));
    angle->setText("90");
    trigger(f, "mnu_trn_rot");
    const Bytes turned = pelscan::testing::read_bytes(f.work.file("PELSCANR.BMP"));
    // With equal sizes, the difference checked next lies in the content and not in the length.
    QCOMPARE(turned.size(), unturned.size());
    QVERIFY(turned != unturned);
    QCOMPARE(angle->text(), QString("90"));  // the box keeps what was typed
}

// Open draws the preview from the file and keeps none of it: a file another
// program changes afterwards is refused by every command that would read it,
// and nothing is written.
void MainWindowCommandsTest::a_file_changed_after_open_is_refused() {
    WindowFixture f;
    f.window->show();
    const Bytes bytes = picture(40, 30);
    const QString path = f.user_file(bytes);
    f.dialogs->open_answers.push_back(path);
    trigger(f, "mnu_file_open");
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    QVERIFY(!preview->pixmap().isNull());
    Bytes changed = bytes;
    // One byte is added after the pixel rows. The headers and pixels stay as they were, so this
    // shows that even a change outside the picture is noticed.
    changed.push_back(0);
    pelscan::testing::write_bytes(path.toStdString(), changed);
    const QString saved = QString::fromStdString(f.files.file("saved.bmp"));
    for (const char* command : {"cmd_hindo", "mnu_trn_mono", "mnu_trn_rot", "mnu_file_save"}) {
        // Cleared for each command, so that every one of the four must give the message itself.
        f.dialogs->messages.clear();
        // Assigned rather than appended, so that exactly one answer is waiting. If a command did
        // ask for a path, it would get this one, and the checks after the loop would show it.
        f.dialogs->save_answers = {saved};
        trigger(f, command);
        QCOMPARE(f.dialogs->messages.size(), std::size_t{1});
        QCOMPARE(f.dialogs->messages[0].text, q(messages::kFileChanged) + "\n" + path);
    }
    // Save As refuses before it asks for a path, so the dialog is not opened at all.
    QCOMPARE(f.dialogs->save_asked, 0);
    QVERIFY(!QFileInfo::exists(saved));
    // The grey conversion and the rotation write their results here, so an empty folder shows that
    // neither left a file behind.
    QVERIFY(QDir(QString::fromStdString(f.work.path())).isEmpty());
    QVERIFY(!preview->pixmap().isNull());  // the picture drawn at Open stays
}

void MainWindowCommandsTest::caption_shows_every_character_of_the_path() {
    WindowFixture f;
    f.window->show();
    // Qt reads "[*]" in a window title as the place for its modified mark and takes it out of the
    // caption. Passed on unchanged, this name would appear as "ab.bmp".
    const QString path = f.user_file(picture(4, 3), "a[*]b.bmp");
    f.dialogs->open_answers.push_back(path);
    trigger(f, "mnu_file_open");
    // The native window exists only after the window has been shown, and the next line needs it.
    QVERIFY(f.window->windowHandle());
    // Compares the caption handed to the window system. windowTitle() returns the text as it was
    // set, before Qt replaces the mark, and so would not show what the user sees.
    QCOMPARE(f.window->windowHandle()->title(), path + " - pelscan");
}

}  // namespace

QTEST_MAIN(MainWindowCommandsTest)

#include "main_window_commands_test.moc"
