#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace pelscan::cli {

// One line of standard error rewritten in place as work goes on. With no
// stream (not a terminal) it prints nothing.
class ProgressLine {
  public:
    explicit ProgressLine(std::ostream* stream) : stream_(stream) {}

    // Replaces the line's text, blanking out what is left of a longer earlier one.
    void show(const std::string& text);
    // Ends the line, so later output starts on a line of its own.
    void end();
    // Blanks the line and puts the cursor at its start, for other output to take its place.
    void clear();

  private:
    std::ostream* stream_;
    std::size_t width_ = 0;
    bool shown_ = false;
};

}  // namespace pelscan::cli
