// The toolkit's dialogs as the window uses them, in a locale that is not
// Japanese: their titles, their words and the details of the files they list.
#include <QAction>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "private_settings.hpp"
#include "support/temp_folder.hpp"
#include "texts/messages.hpp"
#include "ui/japanese_file_details.hpp"
#include "ui/last_folder.hpp"
#include "ui/qt_dialog_provider.hpp"
#include "ui/qt_text.hpp"
#include "ui/toolkit_language.hpp"
#include "window_fixture.hpp"

namespace {

// Opens the dialogs of QtDialogProvider for real and checks what they look like, where they start
// and what they answer. with_modal_dialog carries most tests: a timer finds the dialog while the
// opening call blocks, a callback inspects or fills it, and a dialog the callback left open is
// then cancelled. initTestCase must come first, because later checks compare with the Japanese
// texts it installs. The last folder used is shared between tests, so a test that depends on the
// starting folder sets it before opening anything.
QFileDialog* file_dialog(QDialog& dialog) {
    return qobject_cast<QFileDialog*>(&dialog);
}

// Types `name` into the dialog's name box, as a user would. selectFile() is
// not used: it leaves the box as it is while the box has the keyboard focus,
// which a dialog opened after another one already has.
void type_name(QFileDialog& files, const QString& name) {
    // Found by the object name Qt gives the box in its own widget dialog. A native dialog would
    // have no such child.
    auto* box = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A failed QVERIFY returns from this helper only. The caller goes on to accept the dialog with
    // nothing typed, and the test is still recorded as failed.
    QVERIFY(box != nullptr);
    box->setText(name);
}

// Runs `look` on the modal dialog that `open` shows, then closes the dialog.
void with_modal_dialog(const std::function<void()>& open,
                       const std::function<void(QDialog&)>& look) {
    // Stays false if `open` returns without having shown a modal dialog, which the last line
    // reports as a failure.
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The first ticks may come before the dialog is on screen. The timer keeps running, so the
        // next try is 10 ms later.
        if (dialog == nullptr || !dialog->isVisible()) return;
        // Stopped before `look` runs, because `look` may spin the event loop itself (the QTRY
        // macros do) and another tick would then start `look` a second time inside the first.
        poll.stop();
        seen = true;
        look(*dialog);
        // A callback that accepted the dialog has already hidden it, and rejecting it now would
        // replace the accepted result. One that failed a check returns early and still reaches
        // this line, so the blocked `open` call ends instead of hanging the test.
        if (dialog->isVisible()) dialog->reject();
    });
    // Must start before `open`, which returns only when the dialog is closed. The ticks are
    // delivered by the dialog's own event loop.
    poll.start();
    open();
    QVERIFY(seen);
}

// translate() returns `source` unchanged when no installed translator knows it. Comparing with
// this result alone therefore does not prove that a text is Japanese, so tests that rely on it
// also check the Japanese wording.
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
    void file_dialogs_offer_bmp_files_and_show_their_columns();
    void save_adds_bmp_to_a_name_without_extension_data();
    void save_adds_bmp_to_a_name_without_extension();
    void dialogs_start_in_the_last_folder_used();
    void repair_dialog_suggests_a_name_beside_the_file();

  private:
    // Built with the test object, before any test function runs, and kept until the end. It is one
    // folder for the whole run, so a setting written by one test is still there for the next.
    pelscan::testing::PrivateSettings settings_;
};

void QtDialogsTest::initTestCase() {
    // On a Japanese system the texts could be Japanese without the call below, and the tests would
    // prove nothing. A failure here makes Qt Test skip all the test functions.
    QVERIFY2(!QLocale::system().name().startsWith("ja"), "run this test in another locale");
    pelscan::ui::use_japanese_toolkit_texts();
}

void QtDialogsTest::the_toolkit_speaks_japanese() {
    QCOMPARE(qt_japanese("QFileDialog", "Save As"), QString::fromUtf8("名前を付けて保存"));
    QCOMPARE(qt_japanese("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
    // Qt 6 asks for the type of a folder under a context its Japanese
    // translation does not have.
    pelscan::testing::TempFolder folder;
    // The expected text is taken from the QFileDialog context, which does have a translation for a
    // folder's type.
    QCOMPARE(QFileIconProvider().type(QFileInfo(QString::fromStdString(folder.path()))),
             qt_japanese("QFileDialog", "Folder"));
    // Without this the comparison above would also pass with the English "Folder" on both sides.
    QVERIFY(qt_japanese("QFileDialog", "Folder") != "Folder");
    // QLocale() is the program's default locale, not the system's, which initTestCase requires to
    // be another one.
    QCOMPARE(QLocale().language(), QLocale::Japanese);
}

void QtDialogsTest::file_dialogs_are_the_toolkits_own_with_japanese_titles() {
    pelscan::testing::WindowFixture f;
    pelscan::ui::QtDialogProvider dialogs;
    auto* save_entry = f.window->findChild<QAction*>("mnu_file_save");
    // Cuts the keyboard mnemonic from the caption, so the dialog's title must match the menu
    // entry's words exactly.
    const QString menu_caption = QString(save_entry->text()).remove("(&A)");
    QCOMPARE(pelscan::ui::to_qstring(pelscan::messages::kSaveAsTitle), menu_caption);

    // The two titles have different sources: the toolkit's translation for opening, the program's
    // own menu entry for saving.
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
        // A value no dialog returns, so that the empty answer checked below must have come from
        // the cancelled dialog.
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
                // With nothing chosen, Qt may report no file at all or just the current folder.
                // Both pass; a file name already filled in does not.
                QVERIFY(files->selectedFiles().value(0).isEmpty() ||
                        QFileInfo(files->selectedFiles().value(0)).isDir());
            });
        QVERIFY(answer.isEmpty());  // cancelled
    }
    // Makes sure the title expected for the open dialog was the Japanese word and not the
    // untranslated source text.
    QCOMPARE(qt_japanese("QFileDialog", "Open"), QString::fromUtf8("開く"));
}

void QtDialogsTest::file_details_follow_the_japanese_locale() {
    pelscan::testing::TempFolder folder;
    pelscan::testing::write_bytes(folder.file("a.bmp"), pelscan::testing::Bytes(100, 1));
    QFileSystemModel files;
    // The model lists a folder in the background, so the spy is attached before the folder is set.
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    const QModelIndex root = files.setRootPath(QString::fromStdString(folder.path()));
    // wait() only notices a signal that arrives during the wait. The row count covers the case
    // where the folder was loaded earlier.
    QVERIFY(loaded.wait(5000) || files.rowCount(root) == 1);
    QTRY_COMPARE(files.rowCount(root), 1);
    pelscan::ui::JapaneseFileDetails details;
    details.setSourceModel(&files);
    const QModelIndex name = details.mapFromSource(files.index(0, 0, root));
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Column 1 of a QFileSystemModel is the size. The file written above has 100 bytes, so the
    // proxy must show 100 in the Japanese format.
    QCOMPARE(details.index(name.row(), 1, name.parent()).data().toString(),
             japanese.formattedDataSize(100));
    // Checks the expected value itself: it must contain the Japanese word for bytes, or the
    // comparison above would say nothing about the language.
    QVERIFY(japanese.formattedDataSize(100).contains(QString::fromUtf8("バイト")));
    // The time comes from the model's own record of the file, so the test does not depend on the
    // clock. Column 3 is the modification date.
    const QDateTime modified = files.lastModified(files.index(0, 0, root));
    QCOMPARE(details.index(name.row(), 3, name.parent()).data().toString(),
             japanese.toString(modified, QLocale::ShortFormat));
    // Names and types are left as they are.
    QCOMPARE(name.data().toString(), QString("a.bmp"));
}

void QtDialogsTest::message_box_carries_the_program_title() {
    pelscan::ui::QtDialogProvider dialogs;
    // Both kinds go through the same checks; only the icon may differ.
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

void QtDialogsTest::file_dialogs_offer_bmp_files_and_show_their_columns() {
    pelscan::testing::TempFolder folder;
    // The long name makes the first column want much room, which would push the other columns out
    // of view if nothing limited it.
    pelscan::testing::write_bytes(folder.file("a rather long name of a picture.bmp"),
                                  pelscan::testing::Bytes(100, 1));
    // a.bmp is never written; the path only serves to name the folder. The dialogs then start
    // there and list the long-named file.
    pelscan::ui::remember_folder_of(QString::fromStdString(folder.file("a.bmp")));
    pelscan::ui::QtDialogProvider dialogs;
    const QStringList filters{QString::fromUtf8("BMP 画像 (*.bmp *.dib)"),
                              QString::fromUtf8("すべてのファイル (*)")};
    const std::function<QString()> asks[] = {
        [&] { return dialogs.ask_open_path(nullptr); },
        [&] { return dialogs.ask_save_path(nullptr); },
        [&] { return dialogs.ask_repair_path(nullptr, "/nowhere/a-repaired.bmp"); },
    };
    for (const auto& ask : asks) {
        with_modal_dialog(ask, [&](QDialog& dialog) {
            QFileDialog* files = file_dialog(dialog);
            QVERIFY(files != nullptr);
            QCOMPARE(files->nameFilters(), filters);
            QCOMPARE(files->selectedNameFilter(), filters[0]);
            // Every column of the detail view lies whole in the view, as wide
            // as its heading needs.
            auto* view = files->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view != nullptr && view->isVisible());
            QHeaderView* header = view->header();
            QCOMPARE(header->count(), 4);
            for (int column = 0; column < header->count(); ++column) {
                QVERIFY(!header->isSectionHidden(column));
                // A column's left edge plus its width is its right edge. One that starts at 200
                // and is 80 wide needs a viewport of at least 280.
                QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                             view->viewport()->width(),
                         qPrintable(QString::number(column)));
                const QString heading =
                    header->model()->headerData(column, Qt::Horizontal).toString();
                // Strictly wider than the text, as the heading also needs some margin.
                QVERIFY2(
                    header->sectionSize(column) > header->fontMetrics().horizontalAdvance(heading),
                    qPrintable(heading));
            }
            // The size, type and date of the file are not cut either.
            QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
            // QTreeView makes sizeHintForColumn protected, while the base class has it public,
            // hence the cast.
            const auto* items = static_cast<const QAbstractItemView*>(view);
            // Starts at 1 because the name column may cut a long name.
            for (int column = 1; column < header->count(); ++column) {
                QTRY_VERIFY2(header->sectionSize(column) >= items->sizeHintForColumn(column),
                             qPrintable(QString::number(column)));
            }
            // Checked again for the date column, since the widths may have changed once the rows
            // arrived.
            QVERIFY(header->sectionViewportPosition(3) + header->sectionSize(3) <=
                    view->viewport()->width());
        });
    }
}

void QtDialogsTest::save_adds_bmp_to_a_name_without_extension_data() {
    QTest::addColumn<QString>("typed");
    // An index into the dialog's name filters: 0 is the BMP filter, 1 is every file.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("saved");
    QTest::newRow("BMP filter, no extension") << "saved_rot" << 0 << "saved_rot.bmp";
    QTest::newRow("BMP filter, an extension") << "saved.dib" << 0 << "saved.dib";
    QTest::newRow("every file, no extension") << "saved_rot" << 1 << "saved_rot";
}

void QtDialogsTest::save_adds_bmp_to_a_name_without_extension() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, saved);
    pelscan::testing::TempFolder folder;
    pelscan::ui::remember_folder_of(QString::fromStdString(folder.file("x.bmp")));
    pelscan::ui::QtDialogProvider dialogs;
    QString answer;
    with_modal_dialog([&] { answer = dialogs.ask_save_path(nullptr); },
                      [&](QDialog& dialog) {
                          QFileDialog* files = file_dialog(dialog);
                          // Set before the name is typed, because Qt may rewrite the extension in
                          // the name box when a Save dialog's filter changes.
                          files->selectNameFilter(files->nameFilters().value(filter));
                          type_name(*files, typed);
                          // QFileDialog makes accept() protected, so it is called through QDialog.
                          // The call is virtual, so the file dialog's own checks still run.
                          static_cast<QDialog*>(files)->accept();
                      });
    // For the first row, typing saved_rot must give saved_rot.bmp inside the remembered folder.
    QCOMPARE(answer, QString::fromStdString(folder.file(saved.toStdString())));
}

void QtDialogsTest::dialogs_start_in_the_last_folder_used() {
    pelscan::testing::TempFolder first;
    pelscan::testing::TempFolder second;
    const QString picture = QString::fromStdString(second.file("picture.bmp"));
    // Written to disk so that the open dialog has an existing file to accept.
    pelscan::testing::write_bytes(picture.toStdString(), pelscan::testing::Bytes(10, 1));
    pelscan::ui::remember_folder_of(QString::fromStdString(first.file("x.bmp")));
    QString answer;
    {
        // This provider is gone before `later` is built, so the folder cannot be carried over
        // inside the object.
        pelscan::ui::QtDialogProvider dialogs;
        with_modal_dialog([&] { answer = dialogs.ask_open_path(nullptr); },
                          [&](QDialog& dialog) {
                              QFileDialog* files = file_dialog(dialog);
                              QCOMPARE(files->directory().absolutePath(),
                                       QString::fromStdString(first.path()));
                              // A full path, typed while the dialog stands in `first`, so the
                              // file's folder differs from the one the dialog started in.
                              type_name(*files, picture);
                              static_cast<QDialog*>(files)->accept();
                          });
        QCOMPARE(answer, picture);
    }
    // The next dialog, in this run or a later one, starts where the file was chosen.
    pelscan::ui::QtDialogProvider later;
    with_modal_dialog([&] { answer = later.ask_save_path(nullptr); },
                      [&](QDialog& dialog) {
                          QCOMPARE(file_dialog(dialog)->directory().absolutePath(),
                                   QString::fromStdString(second.path()));
                      });
    // The Save dialog was cancelled, and cancelling must leave the remembered folder as it was.
    QCOMPARE(pelscan::ui::last_folder(), QString::fromStdString(second.path()));
}

void QtDialogsTest::repair_dialog_suggests_a_name_beside_the_file() {
    pelscan::testing::TempFolder beside;
    pelscan::testing::TempFolder last;
    pelscan::ui::remember_folder_of(QString::fromStdString(last.file("x.bmp")));
    pelscan::ui::QtDialogProvider dialogs;
    // The two temporary folders differ, so the starting folder shows which rule was applied.
    const struct {
        QString suggested;
        QString folder;  // where the dialog starts
    } cases[] = {
        {QString::fromStdString(beside.file("photo-repaired.bmp")),
         QString::fromStdString(beside.path())},
        // A folder where no file can be made: the last folder used.
        {QStringLiteral("/nonexistent folder/photo-repaired.bmp"),
         QString::fromStdString(last.path())},
    };
    for (const auto& c : cases) {
        with_modal_dialog([&] { dialogs.ask_repair_path(nullptr, c.suggested); },
                          [&](QDialog& dialog) {
                              QFileDialog* files = file_dialog(dialog);
                              QCOMPARE(files->windowTitle(),
                                       QString::fromUtf8("修復したコピーを保存"));
                              QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
                              QCOMPARE(files->directory().absolutePath(), c.folder);
                              // The suggested name must be kept in both cases, even when its
                              // folder is replaced.
                              QCOMPARE(QFileInfo(files->selectedFiles().value(0)).fileName(),
                                       QStringLiteral("photo-repaired.bmp"));
                          });
    }
}

}  // namespace

QTEST_MAIN(QtDialogsTest)

#include "qt_dialogs_test.moc"
