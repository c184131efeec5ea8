// A file named on the command line or dropped on the window opens as 開く
// opens the file its dialog names.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <memory>

#include "texts/messages.hpp"
#include "ui/preview_box.hpp"
#include "ui/qt_text.hpp"
#include "window_fixture.hpp"

using pelscan::testing::Bytes;
using pelscan::testing::WindowFixture;

namespace {

// Opens the same pictures through the dialog, by path and by a simulated drop, and checks that the
// window ends in the same state whichever way was used. Each test builds its own WindowFixture:
// answers queued in `open_answers` stand for the user's choice, while `open_asked` and `messages`
// record which dialogs came up. One helper takes a comparable snapshot of the window, and another
// sends the drag and drop events straight to a widget, so no real pointer is needed. Pictures
// differ in width, which lets the width field tell which file is open.
Bytes picture(int width, int height) {
    // Every pixel gets index 3. The width is widened before the multiplication, so the product is
    // computed as a size_t; 100 x 50 gives 5000 bytes.
    return pelscan::testing::make_8bit_bmp(width, height,
                                           Bytes(static_cast<std::size_t>(width) * height, 3));
}

// What the window shows of the opened file.
struct Shown {
    QString title;
    QString width, height, listing;
    QRect preview;
    bool has_picture = false;
    // Compares every member, so a field added to Shown takes part in the window comparisons
    // without further code.
    bool operator==(const Shown&) const = default;
};

// Copies the values out, so two windows can be compared after either has changed. The preview
// counts only by its place within its parent and by whether it holds a picture, not by its pixels.
Shown shown(const WindowFixture& f) {
    auto* preview = f.control<pelscan::ui::PreviewBox>("Image1");
    return {f.window->windowTitle(),
            f.control<QLineEdit>("Text4")->text(),
            f.control<QLineEdit>("Text5")->text(),
            f.control<QPlainTextEdit>("Text7")->toPlainText(),
            preview->geometry(),
            !preview->pixmap().isNull()};
}

// Keeps the order of `paths`. The caller must hold the result until the drop is over, because the
// events carry only a plain pointer to it.
std::unique_ptr<QMimeData> files_data(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) urls.push_back(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Drags `data` onto `target` and drops it there, as the window system would;
// true when the drop was taken.
bool drop(QWidget* target, const QMimeData* data) {
    // Event positions are in the target's own coordinates, hence the centre of rect() and not of
    // geometry().
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    // Both answers count. When the enter event is refused, the drop may still reach the widget
    // that took an earlier drag, and that must not pass as a drop taken here.
    return enter.isAccepted() && dropped.isAccepted();
}

class OpenFromOutsideTest : public QObject {
    Q_OBJECT

  private slots:
    void named_file_shows_what_open_shows();
    void unreadable_named_file_gives_opens_message();
    void dropped_file_opens_wherever_it_lands();
    void several_dropped_files_open_the_first();
    void drop_of_no_file_is_ignored();
    void every_open_clears_the_previous_report();
};

void OpenFromOutsideTest::named_file_shows_what_open_shows() {
    WindowFixture by_dialog;
    WindowFixture by_name;
    // Both windows open this one path, because the title contains it and would differ between two
    // files.
    const QString path = by_dialog.user_file(picture(100, 50));
    by_dialog.dialogs->open_answers.push_back(path);
    by_dialog.window->controller().open_file();
    by_name.window->open_path(path.toStdString());

    QVERIFY(shown(by_name) == shown(by_dialog));
    QCOMPARE(shown(by_name).title, path + " - pelscan");
    QCOMPARE(shown(by_name).width, QString("100"));
    QVERIFY(shown(by_name).has_picture);
    // Opening by name must not bring up the file dialog on the way.
    QCOMPARE(by_name.dialogs->open_asked, 0);
}

void OpenFromOutsideTest::unreadable_named_file_gives_opens_message() {
    WindowFixture by_dialog;
    WindowFixture by_name;
    // A path in the fixture's folder at which nothing is written, so reading it fails.
    const QString missing = QString::fromStdString(by_dialog.files.file("missing.bmp"));
    by_dialog.dialogs->open_answers.push_back(missing);
    by_dialog.window->controller().open_file();
    by_name.window->open_path(missing.toStdString());

    // Checked before the element is read: QCOMPARE leaves the test on failure, so `messages[0]` is
    // reached only when it exists.
    QCOMPARE(by_name.dialogs->messages.size(), std::size_t{1});
    QCOMPARE(by_name.dialogs->messages[0].text, by_dialog.dialogs->messages[0].text);
    QCOMPARE(by_name.dialogs->messages[0].text,
             pelscan::ui::to_display_text(pelscan::messages::kCannotRead) + "\n" + missing);
    QVERIFY(by_name.dialogs->messages[0].critical);
    // After the failure the title, fields and preview must agree as well, not only the message.
    QVERIFY(shown(by_name) == shown(by_dialog));
}

void OpenFromOutsideTest::dropped_file_opens_wherever_it_lands() {
    // The client area, a header field, and the listing box, whose viewport
    // would otherwise paste the file's address into it as text.
    const char* const targets[] = {"Form1Client", "Text4", "Text7"};
    for (const char* name : targets) {
        // A new window for each target, so a picture opened by the previous round cannot make this
        // one pass.
        WindowFixture f;
        f.window->show();
        const QString path = f.user_file(picture(20, 10));
        QWidget* target = f.control<QWidget>(name);
        // In a text box the viewport is the child that lies under the pointer. The cast gives null
        // for the other two targets, which stay as they are.
        if (auto* listing = qobject_cast<QPlainTextEdit*>(target)) target = listing->viewport();
        const auto data = files_data({path});
        QVERIFY2(drop(target, data.get()), name);
        QCOMPARE(f.window->windowTitle(), path + " - pelscan");
        QCOMPARE(f.control<QLineEdit>("Text4")->text(), QString("20"));
        QVERIFY2(f.control<QPlainTextEdit>("Text7")->toPlainText().isEmpty(), name);
        QCOMPARE(f.dialogs->open_asked, 0);
    }
}

void OpenFromOutsideTest::several_dropped_files_open_the_first() {
    WindowFixture f;
    f.window->show();
    // Widths 20 and 30 make the two files distinguishable, so "20" in Text4 below means that the
    // first was opened.
    const QString first = f.user_file(picture(20, 10), "first.bmp");
    const QString second = f.user_file(picture(30, 10), "second.bmp");
    const auto data = files_data({first, second});
    QVERIFY(drop(f.control<QWidget>("Form1Client"), data.get()));
    QCOMPARE(f.window->windowTitle(), first + " - pelscan");
    QCOMPARE(f.control<QLineEdit>("Text4")->text(), QString("20"));
}

void OpenFromOutsideTest::drop_of_no_file_is_ignored() {
    WindowFixture f;
    f.window->show();
    // A file first: the toolkit sends a drop to where the last drag was taken.
    const auto file = files_data({f.user_file(picture(20, 10))});
    QVERIFY(drop(f.control<QWidget>("Form1Client"), file.get()));
    // Taken after the accepted drop, so it names the open picture. The refused drops must leave
    // that title in place.
    const QString before = f.window->windowTitle();
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("hello"));
    auto web = std::make_unique<QMimeData>();
    // This data does have a URL, but not one of a local file, so the mere presence of URLs is not
    // enough for a drop to be taken.
    web->setUrls({QUrl(QStringLiteral("https://example.org/a.bmp"))});
    for (const QMimeData* data : {text.get(), web.get()}) {
        QVERIFY(!drop(f.control<QWidget>("Form1Client"), data));
        QCOMPARE(f.window->windowTitle(), before);
        // A refused drop is silent: it changes nothing and shows no message.
        QVERIFY(f.dialogs->messages.empty());
    }
}

// The check or the comparison of the file opened before leaves the listing
// box when another file is opened, by the dialog, a drop or by name.
void OpenFromOutsideTest::every_open_clears_the_previous_report() {
    WindowFixture f;
    f.window->show();
    const QString first = f.user_file(picture(20, 10), "first.bmp");
    const QString second = f.user_file(picture(30, 10), "second.bmp");
    auto* listing = f.control<QPlainTextEdit>("Text7");
    // Finds a menu action by its object name and runs it at once, so the effect is complete when
    // the call returns.
    const auto trigger = [&](const char* entry) {
        f.window->findChild<QAction*>(QString::fromLatin1(entry))->trigger();
    };
    // Each case pairs a command that fills the listing with one way of opening `second`. The
    // functions hold references to the locals above and must not outlive this test.
    const struct {
        const char* name;
        std::function<void()> report;
        std::function<void()> open;
    } cases[] = {
        {"check, then Open", [&] { trigger("mnu_chk_check"); },
         [&] {
             // The answer has to be queued before the action runs, since the dialog is asked for
             // during trigger().
             f.dialogs->open_answers.push_back(second);
             trigger("mnu_file_open");
         }},
        {"compare, then a drop",
         [&] {
             // The comparison takes its other file from the same queue of answers, so here
             // `second` is compared with the open file and not opened.
             f.dialogs->open_answers.push_back(second);
             trigger("mnu_chk_diff");
         },
         [&] {
             const auto data = files_data({second});
             // A failure here leaves only this function, but the title check in the loop then
             // fails too, as the window still shows `first`.
             QVERIFY(drop(f.control<QWidget>("Form1Client"), data.get()));
         }},
        {"colour table, then by name", [&] { f.control<QPushButton>("cmd_disp_pal")->click(); },
         [&] { f.window->open_path(second.toStdString()); }},
    };
    for (const auto& c : cases) {
        // The cases share one window, so each starts by going back to `first`; otherwise the title
        // check could pass on what the case before left.
        f.window->open_path(first.toStdString());
        c.report();
        // Without this check a command that wrote nothing would let the final test for an empty
        // listing pass.
        QVERIFY2(!listing->toPlainText().isEmpty(), c.name);
        c.open();
        QCOMPARE(f.window->windowTitle(), second + " - pelscan");
        QVERIFY2(listing->toPlainText().isEmpty(), c.name);
    }
}

}  // namespace

// Supplies main() with a QApplication and runs the private slots. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(OpenFromOutsideTest)
#include "open_from_outside_test.moc"
