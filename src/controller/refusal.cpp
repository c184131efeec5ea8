/*
 * Turns refusals and file errors into message texts; a file error first becomes a Refusal, so both
 * share the wording in kRefusals.
 */
#include "controller/refusal.hpp"

namespace pelscan {

std::string refusal_message(Refusal refusal, std::string_view path) {
    const std::string_view text = refusal_form(refusal).text;
    return names_a_file(refusal) ? messages::file_message(text, path) : std::string(text);
}

Refusal file_error_refusal(const FileError& error) {
    // Any kind other than read is reported as a write failure.
    return error.kind() == FileError::Kind::read ? Refusal::cannot_read : Refusal::cannot_write;
}

std::string file_error_message(const FileError& error) {
    return refusal_message(file_error_refusal(error), error.path());
}

}  // namespace pelscan
