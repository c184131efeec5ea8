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

void WorkingFolderTest::choice_data() {
    // The writability of a folder is decided here by the test, since root may
    // write even a read-only folder.
    QTest::addColumn<bool>("program_writable");
    QTest::addColumn<QString>("xdg_data_home");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("program folder writable") << true << "/data"
                                             << "/opt/pelscan";
    QTest::newRow("read-only, XDG_DATA_HOME set") << false << "/data"
                                                  << "/data/pelscan";
    QTest::newRow("read-only, trailing separator") << false << "/data/"
                                                   << "/data/pelscan";
    QTest::newRow("read-only, XDG_DATA_HOME unset") << false << ""
                                                    << "/home/u/.local/share/pelscan";
    QTest::newRow("read-only, XDG_DATA_HOME relative") << false << "data"
                                                       << "/home/u/.local/share/pelscan";
}

void WorkingFolderTest::choice() {
    QFETCH(bool, program_writable);
    QFETCH(QString, xdg_data_home);
    QFETCH(QString, chosen);
    std::vector<std::string> asked;
    const auto can_write = [&](const std::string& folder) {
        asked.push_back(folder);
        return program_writable;
    };
    QCOMPARE(QString::fromStdString(pelscan::ui::choose_working_folder(
                 "/opt/pelscan", xdg_data_home.toStdString(), "/home/u", can_write)),
             chosen);
    // Only the program's folder is tried: the fallback is made when needed.
    QCOMPARE(asked, std::vector<std::string>{"/opt/pelscan"});
}

void WorkingFolderTest::writable_folders() {
    pelscan::testing::TempFolder folder;
    pelscan::testing::write_bytes(folder.file("file"), Bytes{1});
    QVERIFY(pelscan::ui::folder_writable(folder.path()));
    QVERIFY(!pelscan::ui::folder_writable(folder.file("missing")));
    QVERIFY(!pelscan::ui::folder_writable(folder.file("file")));
}

void WorkingFolderTest::fallback_folder_is_made_when_a_command_first_writes() {
    pelscan::testing::TempFolder home;
    const std::string data = home.file(".local/share/pelscan");
    WindowFixture f(data);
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
    QVERIFY(!QFile::exists(QString::fromStdString(data)));

    trigger("mnu_trn_mono");
    QCOMPARE(f.dialogs->messages.size(), std::size_t{1});  // no refusal
    QVERIFY(QFile::exists(QString::fromStdString(data + "/PELSCAN.BMP")));
    trigger("mnu_trn_rot");
    QVERIFY(QFile::exists(QString::fromStdString(data + "/PELSCANR.BMP")));
}

}  // namespace

QTEST_MAIN(WorkingFolderTest)

#include "working_folder_test.moc"
