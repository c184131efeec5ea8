// Where the working copies go: the program's folder when it can be written,
// otherwise the user's data folder, made only when a command first needs it.
#include <QAction>
#include <QFile>
#include <QtTest>

#include "texts/messages.hpp"
#include "ui/qt_text.hpp"
#include "ui/working_folder.hpp"
#include "window_fixture.hpp"

using pelscan::testing::Bytes;
using pelscan::testing::WindowFixture;

namespace {

class WorkingFolderTest : public QObject {
    Q_OBJECT

  private slots:
    void choice_data();
    void choice();
    void writable_folders();
    void fallback_folder_is_made_when_a_command_first_writes();
};

// Each row streams its values in the order of the addColumn calls, and choice() fetches them by
// column name. The home folder is the same for all rows, "/home/u", passed in by choice().
void WorkingFolderTest::choice_data() {
    // The writability of a folder is decided here by the test, since root may
    // write even a read-only folder.
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("program_writable");
    QTest::addColumn<QString>("xdg_data_home");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("asked");  // whether the program's folder was tried
    QTest::newRow("build or unpacked copy, writable") << "/home/u/pelscan" << true << "/data"
                                                      << "/home/u/pelscan" << true;
    QTest::newRow("read-only, XDG_DATA_HOME set") << "/home/u/pelscan" << false << "/data"
                                                  << "/data/pelscan" << true;
    // The separator must not be doubled: "/data/" gives "/data/pelscan", the same as "/data".
    QTest::newRow("read-only, trailing separator") << "/home/u/pelscan" << false << "/data/"
                                                   << "/data/pelscan" << true;
    QTest::newRow("read-only, XDG_DATA_HOME unset") << "/home/u/pelscan" << false << ""
                                                    << "/home/u/.local/share/pelscan" << true;
    // A relative value counts as unset, so "data" leads to the folder under home and not to one
    // below the current directory.
    QTest::newRow("read-only, XDG_DATA_HOME relative") << "/home/u/pelscan" << false << "data"
                                                       << "/home/u/.local/share/pelscan" << true;
    // An installed copy never writes beside itself, even run by root.
    QTest::newRow("installed in /usr/bin, writable") << "/usr/bin" << true << "/data"
                                                     << "/data/pelscan" << false;
    QTest::newRow("installed in /usr/local/bin, writable")
        << "/usr/local/bin" << true << ""
        << "/home/u/.local/share/pelscan" << false;
    QTest::newRow("installed in /opt, writable") << "/opt/pelscan/bin" << true << "/data"
                                                 << "/data/pelscan" << false;
    // The match on system folders has to end at a whole path component: "/usrdata" starts with
    // "/usr" but does not lie inside it.
    QTest::newRow("a folder only named like /usr") << "/usrdata/pelscan" << true << "/data"
                                                   << "/usrdata/pelscan" << true;
}

void WorkingFolderTest::choice() {
    QFETCH(QString, program);
    QFETCH(bool, program_writable);
    QFETCH(QString, xdg_data_home);
    QFETCH(QString, chosen);
    QFETCH(bool, asked);
    std::vector<std::string> tried;
    // Stands in for the disk check: it gives the row's answer and records each folder it is asked
    // about, so the test can also see which folders were tried.
    const auto can_write = [&](const std::string& folder) {
        tried.push_back(folder);
        return program_writable;
    };
    // This call fills `tried`, so it has to come before the comparison of that list.
    QCOMPARE(QString::fromStdString(pelscan::ui::choose_working_folder(
                 program.toStdString(), xdg_data_home.toStdString(), "/home/u", can_write)),
             chosen);
    // Only the program's folder is tried: the fallback is made when needed.
    QCOMPARE(tried,
             asked ? std::vector<std::string>{program.toStdString()} : std::vector<std::string>{});
}

// A path that exists is not enough: the plain file written here must be refused, as must the
// missing name.
void WorkingFolderTest::writable_folders() {
    pelscan::testing::TempFolder folder;
    pelscan::testing::write_bytes(folder.file("file"), Bytes{1});
    QVERIFY(pelscan::ui::folder_writable(folder.path()));
    QVERIFY(!pelscan::ui::folder_writable(folder.file("missing")));
    QVERIFY(!pelscan::ui::folder_writable(folder.file("file")));
}

// The test itself creates no part of the nested path .local/share/pelscan, so the command has to
// make whatever parents are lacking too.
void WorkingFolderTest::fallback_folder_is_made_when_a_command_first_writes() {
    pelscan::testing::TempFolder home;
    const std::string data = home.file(".local/share/pelscan");
    WindowFixture f(data);
    // Bytes(6, 5) is six bytes of value 5, one for each pixel of the 3 x 2 picture; with braces it
    // would be the two bytes 6 and 5.
    f.dialogs->open_answers.push_back(
        f.user_file(pelscan::testing::make_8bit_bmp(3, 2, Bytes(6, 5))));
    const auto trigger = [&](const char* entry) {
        f.window->findChild<QAction*>(QString::fromLatin1(entry))->trigger();
    };

    // Help names the folder actually used, before it exists.
    trigger("mnu_help_help");
    QCOMPARE(f.dialogs->messages.at(0).text,
             pelscan::ui::to_display_text(pelscan::messages::help_text(data)));
    trigger("mnu_file_open");
    // Opening a file only reads it, so it must leave the folder unmade.
    QVERIFY(!QFile::exists(QString::fromStdString(data)));

    trigger("mnu_trn_mono");
    // The one message is still the help text from above, so neither opening nor this command
    // reported anything.
    QCOMPARE(f.dialogs->messages.size(), std::size_t{1});  // no refusal
    QVERIFY(QFile::exists(QString::fromStdString(data + "/PELSCAN.BMP")));
    // A second command writes its own file into the folder that now exists.
    trigger("mnu_trn_rot");
    QVERIFY(QFile::exists(QString::fromStdString(data + "/PELSCANR.BMP")));
}

}  // namespace

QTEST_MAIN(WorkingFolderTest)

#include "working_folder_test.moc"
