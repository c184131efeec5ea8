#pragma once

#include <fstream>
#include <string>

namespace pelscan::cli {

// A report written to OUT as it is made: into a temporary file beside OUT that
// takes OUT's name only when the whole report is written, so a failed run
// leaves any earlier OUT as it was. Throws FileError when the file cannot be made.
class ReplacingOutput {
  public:
    explicit ReplacingOutput(std::string path);
    ~ReplacingOutput();
    ReplacingOutput(const ReplacingOutput&) = delete;
    ReplacingOutput& operator=(const ReplacingOutput&) = delete;

    std::ostream& stream() { return stream_; }
    // Closes the file and renames it to OUT; throws FileError on failure.
    void commit();

  private:
    std::string path_;
    std::string temporary_;
    std::ofstream stream_;
    bool committed_ = false;
};

}  // namespace pelscan::cli
