/*
 * Answers the controller's requests without a window and turns what it shows into console text.
 * Messages and beeps only accumulate while a command runs; refusal_text() joins them afterwards.
 * Text bound for the console goes through console_lines(), so it has bare LF breaks and a closing
 * LF.
 */
#include "cli/console_view.hpp"

#include "texts/messages.hpp"

namespace pelscan::cli {

std::string lf_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped: "a\r\nb\rc" gives "a\nb\rc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

std::string file_error_lines(const FileError& error) {
    const auto message =
        error.kind() == FileError::Kind::read ? messages::kCannotRead : messages::kCannotWrite;
    return console_lines(messages::file_message(message, error.path()));
}

std::string console_lines(std::string_view text) {
    std::string out = lf_line_breaks(text);
    // The empty test must come first, as back() on an empty string is undefined; empty text
    // becomes a single line break.
    if (out.empty() || out.back() != '\n') out += '\n';
    return out;
}

ConsoleView::ConsoleView(std::string open_path, std::string angle, std::ostream* progress)
    : open_path_(std::move(open_path)), angle_(std::move(angle)), progress_(progress) {}

void ConsoleView::show_message(const std::string& text, bool) {
    messages_.push_back(text);
}

void ConsoleView::beep() {
    beeped_ = true;
}

std::string ConsoleView::ask_open_path() {
    return open_path_;
}

// No command of the console asks for a save path; answering "cancelled" keeps it so.
std::string ConsoleView::ask_save_path() {
    return {};
}

void ConsoleView::set_progress_text(const std::string& text) {
    progress_.show(text);
}

void ConsoleView::end_progress() {
    progress_.end();
}

std::string ConsoleView::angle_text() {
    return angle_;
}

std::string ConsoleView::refusal_text() const {
    std::string text;
    for (const std::string& message : messages_) text += console_lines(message);
    // The beep text stands in only when no message was kept.
    if (text.empty() && beeped_) text = console_lines(messages::kCliBeep);
    return text;
}

}  // namespace pelscan::cli
