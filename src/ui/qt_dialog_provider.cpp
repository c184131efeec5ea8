#include "ui/qt_dialog_provider.hpp"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "texts/messages.hpp"
#include "ui/convert_dialog.hpp"
#include "ui/file_dialog_columns.hpp"
#include "ui/japanese_file_details.hpp"
#include "ui/last_folder.hpp"
#include "ui/qt_text.hpp"
#include "ui/working_folder.hpp"

namespace pelscan::ui {

namespace {

// Wide enough for the name, size, type and date columns of the detail view,
// and within a screen of 800 x 600.
constexpr QSize kFileDialogSize{760, 480};

QString bmp_filter() {
    return to_qstring(messages::kBmpFilter);
}

// What every file dialog of the window shares: the toolkit's own dialog, not
// the desktop's (the desktop's speaks the system's language, this one
// Japanese like the window), its size, and the folder it starts in.
void prepare(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& folder) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setProxyModel(new JapaneseFileDetails(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(kFileDialogSize);
    fit_file_dialog_columns(dialog);
    const QString start = folder.isEmpty() ? last_folder() : folder;
    if (!start.isEmpty()) dialog.setDirectory(start);
}

// The Open and Save dialogs of BMP files. `suggested` is a full path whose
// name the dialog starts with, in its folder when files can be made there;
// otherwise the dialog starts with an empty name in the last folder used. A
// name without an extension saved under the BMP filter gets ".bmp". Empty
// when cancelled.
QString ask_bmp_path(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode,
                     const QString& suggested = {}) {
    QFileDialog dialog(parent, title);
    const QFileInfo suggestion(suggested);
    const bool beside = !suggested.isEmpty() && folder_writable(to_utf8(suggestion.absolutePath()));
    prepare(dialog, mode, beside ? suggestion.absolutePath() : QString());
    dialog.setNameFilters({bmp_filter(), to_qstring(messages::kAllFilesFilter)});
    if (mode == QFileDialog::AcceptSave) {
        // The suffix is added before the dialog asks about replacing a file.
        // It follows the filter chosen in the file type box, however it is chosen.
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            QObject::connect(
                types, &QComboBox::currentTextChanged, &dialog, [&dialog](const QString& filter) {
                    dialog.setDefaultSuffix(filter == bmp_filter() ? QStringLiteral("bmp")
                                                                   : QString());
                });
        }
    }
    if (!suggested.isEmpty()) dialog.selectFile(suggestion.fileName());
    if (dialog.exec() != QDialog::Accepted) return {};
    QString path = dialog.selectedFiles().value(0);
    if (mode == QFileDialog::AcceptSave && dialog.selectedNameFilter() == bmp_filter() &&
        !path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".bmp");
    }
    remember_folder_of(path);
    return path;
}

}  // namespace

// An empty title gives the toolkit's own (translated) one, 開く.
QString QtDialogProvider::ask_open_path(QWidget* parent) {
    return ask_bmp_path(parent, {}, QFileDialog::AcceptOpen);
}

// Titled like the menu entry, with an empty name. The dialog asks before it
// replaces an existing file: a file picked by mistake would otherwise be lost
// without a word.
QString QtDialogProvider::ask_save_path(QWidget* parent) {
    return ask_bmp_path(parent, to_qstring(messages::kSaveAsTitle), QFileDialog::AcceptSave);
}

QString QtDialogProvider::ask_repair_path(QWidget* parent, const QString& suggested) {
    return ask_bmp_path(parent, to_qstring(messages::kRepairSaveTitle), QFileDialog::AcceptSave,
                        suggested);
}

QString QtDialogProvider::ask_export_path(QWidget* parent, const QStringList& filters,
                                          int& chosen) {
    QFileDialog dialog(parent, to_qstring(messages::kExportPaletteTitle));
    prepare(dialog, QFileDialog::AcceptSave, {});
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted) return {};
    chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    QString path = dialog.selectedFiles().value(0);
    // A name typed without an extension gets the chosen format's own.
    const QString suffix = dialog.selectedNameFilter()
                               .section(QStringLiteral("*."), 1)
                               .section(QLatin1Char(')'), 0, 0);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty() && !suffix.isEmpty()) {
        path += QLatin1Char('.') + suffix;
    }
    remember_folder_of(path);
    return path;
}

void QtDialogProvider::show_message(QWidget* parent, const QString& text, bool critical) {
    QMessageBox box(critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    to_qstring(messages::kProgramTitle), text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogProvider::beep() {
    QApplication::beep();
}

std::optional<FormRequest> QtDialogProvider::ask_conversion_form(
    QWidget* parent, const ViewerView::FormEvaluator& evaluate) {
    ConvertDialog dialog(parent, evaluate);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.request();
}

// Starts with NAME-converted.bmp beside the opened file.
QString QtDialogProvider::ask_conversion_path(QWidget* parent, const QString& suggested) {
    return ask_bmp_path(parent, to_qstring(messages::kConvertSaveTitle), QFileDialog::AcceptSave,
                        suggested);
}

}  // namespace pelscan::ui
