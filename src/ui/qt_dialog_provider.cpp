#include "ui/qt_dialog_provider.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "texts/messages.hpp"
#include "ui/convert_dialog.hpp"
#include "ui/japanese_file_details.hpp"
#include "ui/qt_text.hpp"

namespace pelscan::ui {

namespace {

// The toolkit's own dialog, not the desktop's: the desktop's speaks the
// system's language, this one Japanese like the window. It starts with an
// empty file name and shows every file: no filter. Empty when cancelled.
QString ask_path(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setProxyModel(new JapaneseFileDetails(&dialog));
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

}  // namespace

// An empty title gives the toolkit's own (translated) one, 開く.
QString QtDialogProvider::ask_open_path(QWidget* parent) {
    return ask_path(parent, {}, QFileDialog::AcceptOpen);
}

// Titled like the menu entry. The dialog asks before it replaces an existing
// file: a file picked by mistake would otherwise be lost without a word.
QString QtDialogProvider::ask_save_path(QWidget* parent) {
    return ask_path(parent, to_qstring(messages::kSaveAsTitle), QFileDialog::AcceptSave);
}

QString QtDialogProvider::ask_export_path(QWidget* parent, const QStringList& filters,
                                          int& chosen) {
    QFileDialog dialog(parent, to_qstring(messages::kExportPaletteTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setProxyModel(new JapaneseFileDetails(&dialog));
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

// Starts at NAME-converted.bmp beside the opened file, showing BMP files.
QString QtDialogProvider::ask_conversion_path(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, to_qstring(messages::kConvertSaveTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setProxyModel(new JapaneseFileDetails(&dialog));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

}  // namespace pelscan::ui
