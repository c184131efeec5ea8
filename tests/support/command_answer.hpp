#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "controller/refusal.hpp"
#include "support/fake_viewer_view.hpp"

namespace pelscan::testing {

// How one command answered, read from the calls it made to the view: its
// result, one of the controller's refusals in that refusal's form, or calls
// that fit neither.
struct CommandAnswer {
    std::optional<Refusal> refusal;  // none: the command's result
    bool unexpected = false;
    std::string path;  // the file a cannot-read or cannot-write message names

    CommandAnswer() = default;
    CommandAnswer(Refusal r) : refusal(r) {}  // NOLINT: tables of answers read better

    bool is_result() const { return !unexpected && !refusal; }
    // The path is not compared.
    bool operator==(const CommandAnswer& other) const {
        return refusal == other.refusal && unexpected == other.unexpected;
    }
};

// A command that gave its result (no beep, no message).
inline const CommandAnswer kResult{};

CommandAnswer answer_of(const std::vector<ViewCall>& calls);

// "result", "unexpected answer", or the refusal's message ("a beep alone" for
// a refusal without one).
std::string answer_name(const CommandAnswer& answer);

// For GoogleTest's failure messages.
inline void PrintTo(const CommandAnswer& answer, std::ostream* out) {
    *out << answer_name(answer);
}

}  // namespace pelscan::testing
