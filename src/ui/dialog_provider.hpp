#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "controller/viewer_view.hpp"

class QWidget;

namespace pelscan::ui {

// The modal parts of the window: file dialogs, message boxes and the beep.
// The window asks them through this seam so that tests can answer them.
class DialogProvider {
  public:
    virtual ~DialogProvider() = default;

    // Empty when the user cancelled.
    virtual QString ask_open_path(QWidget* parent) = 0;
    virtual QString ask_save_path(QWidget* parent) = 0;
    // The Save dialog of 修復して保存, suggesting `suggested` (a full path).
    virtual QString ask_repair_path(QWidget* parent, const QString& suggested) = 0;
    // A Save dialog with one filter per entry of `filters`; `chosen` receives
    // the index of the filter in use when the user accepted.
    virtual QString ask_export_path(QWidget* parent, const QStringList& filters, int& chosen) = 0;
    // Returns when the user has closed the box.
    virtual void show_message(QWidget* parent, const QString& text, bool critical) = 0;
    virtual void beep() = 0;
    // 変換して保存: the form chosen in its dialog, nothing when cancelled; then
    // its Save dialog, offering `suggested`.
    virtual std::optional<FormRequest> ask_conversion_form(
        QWidget* parent, const ViewerView::FormEvaluator& evaluate) = 0;
    virtual QString ask_conversion_path(QWidget* parent, const QString& suggested) = 0;
};

}  // namespace pelscan::ui
