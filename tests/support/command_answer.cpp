#include "support/command_answer.hpp"

namespace pelscan::testing {

namespace {

// Whether the beeps and message boxes among `calls` are exactly `form`'s:
// a beep if it beeps, then its one message with its icon. Sets `path` for a
// refusal that names a file.
bool has_form(const std::vector<const ViewCall*>& shown, const RefusalForm& form,
              std::string& path) {
    std::size_t at = 0;
    if (form.beeps) {
        if (at == shown.size() || shown[at]->op != "beep") return false;
        ++at;
    }
    if (!form.text.empty()) {
        if (at == shown.size() || shown[at]->op != "show_message") return false;
        const ViewCall& message = *shown[at];
        if (message.critical != form.critical) return false;
        if (names_a_file(form.refusal)) {
            const std::string head = refusal_message(form.refusal);  // the text and CR LF
            if (message.text.compare(0, head.size(), head) != 0) return false;
            path = message.text.substr(head.size());
        } else if (message.text != form.text) {
            return false;
        }
        ++at;
    }
    return at == shown.size();
}

}  // namespace

CommandAnswer answer_of(const std::vector<ViewCall>& calls) {
    std::vector<const ViewCall*> shown;
    for (const ViewCall& call : calls) {
        if (call.op == "beep" || call.op == "show_message") shown.push_back(&call);
    }
    if (shown.empty()) return kResult;
    for (const RefusalForm& form : kRefusals) {
        CommandAnswer answer(form.refusal);
        if (has_form(shown, form, answer.path)) return answer;
    }
    CommandAnswer unexpected;
    unexpected.unexpected = true;
    return unexpected;
}

std::string answer_name(const CommandAnswer& answer) {
    if (answer.unexpected) return "unexpected answer";
    if (!answer.refusal) return "result";
    const std::string_view text = refusal_form(*answer.refusal).text;
    return text.empty() ? "a beep alone" : std::string(text);
}

}  // namespace pelscan::testing
