/*
 * Each question runs one dialog made for that call and hands the answer back as the return value,
 * which is empty when the user cancels.
 */
#pragma once

#include "ui/dialog_provider.hpp"

namespace pelscan::ui {

// The toolkit's own Open and Save As dialogs, message boxes and beep.
class QtDialogProvider : public DialogProvider {
  public:
    QString ask_open_path(QWidget* parent) override;
    QString ask_save_path(QWidget* parent) override;
    QString ask_repair_path(QWidget* parent, const QString& suggested) override;
    // On acceptance chosen gets the index in filters of the picked format; on cancel it keeps its
    // old value.
    QString ask_export_path(QWidget* parent, const QStringList& filters, int& chosen) override;
    void show_message(QWidget* parent, const QString& text, bool critical) override;
    void beep() override;
    std::optional<FormRequest> ask_conversion_form(
        QWidget* parent, const ViewerView::FormEvaluator& evaluate) override;
    QString ask_conversion_path(QWidget* parent, const QString& suggested) override;
};

}  // namespace pelscan::ui
