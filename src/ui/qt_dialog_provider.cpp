#include "ui/qt_dialog_provider.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "controller/messages.hpp"
#include "ui/qt_text.hpp"

namespace pelscan::ui {

// Both dialogs start with an empty file name and show every file: no filter.
// An empty title lets the toolkit use its own (translated) "Open" and "Save As".
QString QtDialogProvider::ask_open_path(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent);
}

// The dialog asks before it replaces an existing file: a file picked by
// mistake would otherwise be lost without a word.
QString QtDialogProvider::ask_save_path(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent);
}

void QtDialogProvider::show_message(QWidget* parent, const QString& text, bool critical) {
    QMessageBox box(critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    to_qstring(messages::kProgramTitle), text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogProvider::beep() { QApplication::beep(); }

}  // namespace pelscan::ui
