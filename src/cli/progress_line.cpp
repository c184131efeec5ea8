/*
 * Redraws one line by returning the cursor to its start; end and clear do nothing unless a line is
 * showing, and both reset the width.
 */
#include "cli/progress_line.hpp"

#include <algorithm>

namespace pelscan::cli {

void ProgressLine::show(const std::string& text) {
    if (stream_ == nullptr) return;
    std::string line = "\r" + text;
    // After a 12-character text, a 9-character one gets 3 spaces.
    if (text.size() < width_) line.append(width_ - text.size(), ' ');
    width_ = std::max(width_, text.size());
    *stream_ << line << std::flush;
    shown_ = true;
}

void ProgressLine::end() {
    if (!shown_) return;
    *stream_ << '\n' << std::flush;
    shown_ = false;
    width_ = 0;
}

void ProgressLine::clear() {
    if (!shown_) return;
    *stream_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    shown_ = false;
    width_ = 0;
}

}  // namespace pelscan::cli
