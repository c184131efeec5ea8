#pragma once

#include <cstdio>
#include <ostream>
#include <string_view>

namespace pelscan::cli {

// A file in the temporary folder (TMPDIR) that holds a report's pieces until
// the totals its opening names are known, so that memory stays flat however
// many files there are. Its name is removed as soon as it is made: nothing is
// left behind, whatever ends the run.
class SpillFile {
  public:
    SpillFile();  // throws FileError
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    void write(std::string_view text);  // throws FileError
    // Everything written, from the start; throws FileError.
    void copy_to(std::ostream& out);

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace pelscan::cli
