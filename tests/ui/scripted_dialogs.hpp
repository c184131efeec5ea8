#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "ui/dialog_provider.hpp"

namespace pelscan::testing {

// Answers the window's dialogs from a script and records what they were asked,
// so no test ever waits for a person.
class ScriptedDialogs : public ui::DialogProvider {
  public:
    struct Message {
        QString text;
        bool critical = false;
    };

    std::deque<QString> open_answers;  // none left: the dialog is cancelled
    std::deque<QString> save_answers;
    int open_asked = 0;
    int save_asked = 0;
    int beeps = 0;
    std::vector<Message> messages;
    // Runs while each dialog or message box is "open".
    std::function<void()> while_open = [] {};

    QString ask_open_path(QWidget*) override {
        ++open_asked;
        while_open();
        return next(open_answers);
    }
    QString ask_save_path(QWidget*) override {
        ++save_asked;
        while_open();
        return next(save_answers);
    }
    // The repair's Save dialog answers from save_answers too.
    QString repair_suggested;
    QString ask_repair_path(QWidget* parent, const QString& suggested) override {
        repair_suggested = suggested;
        return ask_save_path(parent);
    }
    // The export dialog answers with the next path and the filter at that place.
    std::deque<std::pair<QString, int>> export_answers;
    QStringList export_filters;
    QString ask_export_path(QWidget*, const QStringList& filters, int& chosen) override {
        export_filters = filters;
        while_open();
        if (export_answers.empty()) return {};
        const auto answer = export_answers.front();
        export_answers.pop_front();
        chosen = answer.second;
        return answer.first;
    }
    void show_message(QWidget*, const QString& text, bool critical) override {
        messages.push_back({text, critical});
        while_open();
    }
    void beep() override { ++beeps; }
    // 変換して保存: each answer picks a form (none left: cancelled); the
    // verdict the evaluator gave each answer is kept, and the name offered.
    std::deque<FormRequest> form_answers;
    std::vector<FormChoice> form_verdicts;
    std::deque<QString> conversion_path_answers;
    QString suggested_path;
    std::optional<FormRequest> ask_conversion_form(
        QWidget*, const ViewerView::FormEvaluator& evaluate) override {
        while_open();
        if (form_answers.empty()) return std::nullopt;
        FormRequest answer = form_answers.front();
        form_answers.pop_front();
        form_verdicts.push_back(evaluate(answer));
        return answer;
    }
    QString ask_conversion_path(QWidget*, const QString& suggested) override {
        suggested_path = suggested;
        while_open();
        return next(conversion_path_answers);
    }

  private:
    static QString next(std::deque<QString>& answers) {
        if (answers.empty()) return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace pelscan::testing
