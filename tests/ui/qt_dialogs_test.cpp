// The toolkit's dialogs as the window uses them, in a locale that is not
// Japanese: their titles, their words and the details of the files they list.
#include <QAction>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "support/temp_folder.hpp"
#include "texts/messages.hpp"
#include "ui/japanese_file_details.hpp"
#include "ui/qt_dialog_provider.hpp"
#include "ui/qt_text.hpp"
#include "ui/toolkit_language.hpp"
#include "window_fixture.hpp"

namespace {

// Runs `look` on the modal dialog that `open` shows, then closes the dialog.
void with_modal_dialog(const std::function<void()>& open,
                       const std::function<void(QDialog&)>& look) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll.stop();
        seen = true;
        look(*dialog);
        dialog->reject();
    });
    poll.start();
    open();
    QVERIFY(seen);
}

QString qt_japanese(const char* context, const char* source) {
    return QCoreApplication::translate(context, source);
}

class QtDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void the_toolkit_speaks_japanese();
    void file_dialogs_are_the_toolkits_own_with_japanese_titles();
    void file_details_follow_the_japanese_locale();
    void message_box_carries_the_program_title();
};

void QtDialogsTest::initTestCase() {
    QVERIFY2(!QLocale::system().name().startsWith("ja"), "run this test in another locale");
    pelscan::ui::use_japanese_toolkit_texts();
}

void QtDialogsTest::the_toolkit_speaks_japanese() {
    QCOMPARE(qt_japanese("QFileDialog", "Save As"), QString::fromUtf8("名前を付けて保存"));
    QCOMPARE(qt_japanese("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
    // Qt 6 asks for the type of a folder under a context its Japanese
    // translation does not have.
    pelscan::testing::TempFolder folder;
    QCOMPARE(QFileIconProvider().type(QFileInfo(QString::fromStdString(folder.path()))),
             qt_japanese("QFileDialog", "Folder"));
    QVERIFY(qt_japanese("QFileDialog", "Folder") != "Folder");
    QCOMPARE(QLocale().language(), QLocale::Japanese);
}

void QtDialogsTest::file_dialogs_are_the_toolkits_own_with_japanese_titles() {
    pelscan::testing::WindowFixture f;
    pelscan::ui::QtDialogProvider dialogs;
    auto* save_entry = f.window->findChild<QAction*>("mnu_file_save");
    const QString menu_caption = QString(save_entry->text()).remove("(&A)");
    QCOMPARE(pelscan::ui::to_qstring(pelscan::messages::kSaveAsTitle), menu_caption);

    const struct {
        std::function<QString()> ask;
        QString title;
        QFileDialog::AcceptMode mode;
    } cases[] = {
        {[&] { return dialogs.ask_open_path(f.window.get()); }, qt_japanese("QFileDialog", "Open"),
         QFileDialog::AcceptOpen},
        {[&] { return dialogs.ask_save_path(f.window.get()); }, menu_caption,
         QFileDialog::AcceptSave},
    };
    for (const auto& c : cases) {
        QString answer = "unset";
        with_modal_dialog(
            [&] { answer = c.ask(); },
            [&](QDialog& dialog) {
                auto* files = qobject_cast<QFileDialog*>(&dialog);
                QVERIFY(files != nullptr);
                QCOMPARE(files->windowTitle(), c.title);
                QCOMPARE(files->acceptMode(), c.mode);
                QVERIFY(files->testOption(QFileDialog::DontUseNativeDialog));
                QVERIFY(qobject_cast<pelscan::ui::JapaneseFileDetails*>(files->proxyModel()));
                QVERIFY(files->selectedFiles().value(0).isEmpty() ||
                        QFileInfo(files->selectedFiles().value(0)).isDir());
            });
        QVERIFY(answer.isEmpty());  // cancelled
    }
    QCOMPARE(qt_japanese("QFileDialog", "Open"), QString::fromUtf8("開く"));
}

void QtDialogsTest::file_details_follow_the_japanese_locale() {
    pelscan::testing::TempFolder folder;
    pelscan::testing::write_bytes(folder.file("a.bmp"), pelscan::testing::Bytes(100, 1));
    QFileSystemModel files;
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    const QModelIndex root = files.setRootPath(QString::fromStdString(folder.path()));
    QVERIFY(loaded.wait(5000) || files.rowCount(root) == 1);
    QTRY_COMPARE(files.rowCount(root), 1);
    pelscan::ui::JapaneseFileDetails details;
    details.setSourceModel(&files);
    const QModelIndex name = details.mapFromSource(files.index(0, 0, root));
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QCOMPARE(details.index(name.row(), 1, name.parent()).data().toString(),
             japanese.formattedDataSize(100));
    QVERIFY(japanese.formattedDataSize(100).contains(QString::fromUtf8("バイト")));
    const QDateTime modified = files.lastModified(files.index(0, 0, root));
    QCOMPARE(details.index(name.row(), 3, name.parent()).data().toString(),
             japanese.toString(modified, QLocale::ShortFormat));
    // Names and types are left as they are.
    QCOMPARE(name.data().toString(), QString("a.bmp"));
}

void QtDialogsTest::message_box_carries_the_program_title() {
    pelscan::ui::QtDialogProvider dialogs;
    for (const bool critical : {true, false}) {
        with_modal_dialog([&] { dialogs.show_message(nullptr, "text", critical); },
                          [&](QDialog& dialog) {
                              auto* box = qobject_cast<QMessageBox*>(&dialog);
                              QVERIFY(box != nullptr);
                              QCOMPARE(box->windowTitle(), QString("pelscan"));
                              QCOMPARE(box->text(), QString("text"));
                              QCOMPARE(box->icon(),
                                       critical ? QMessageBox::Critical : QMessageBox::NoIcon);
                          });
    }
}

}  // namespace

QTEST_MAIN(QtDialogsTest)

#include "qt_dialogs_test.moc"
