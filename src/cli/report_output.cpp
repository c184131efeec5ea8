/*
 * Fills a temporary file through stream() and lets commit() rename it over the wanted path;
 * without a commit the destructor deletes it.
 */
#include "cli/report_output.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "bitmap/files/file_error.hpp"

namespace pelscan::cli {

ReplacingOutput::ReplacingOutput(std::string path) : path_(std::move(path)) {
    // mkstemp fills in the X's in place, so it needs a writable, null-ended copy. With path_ as
    // the prefix the file lies in the same folder, where a rename can replace the target in one
    // step.
    std::vector<char> name(path_.begin(), path_.end());
    for (const char c : std::string_view(".XXXXXX")) name.push_back(c);
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) throw FileError(FileError::Kind::write, path_, "cannot make a temporary file");
    // mkstemp makes the file for its owner alone; a report is read by others as any new file is.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    temporary_ = name.data();
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!stream_) {
        // Needed here because the destructor does not run when the constructor throws.
        std::remove(temporary_.c_str());
        throw FileError(FileError::Kind::write, path_, "cannot open the temporary file");
    }
}

ReplacingOutput::~ReplacingOutput() {
    if (!committed_) std::remove(temporary_.c_str());
}

void ReplacingOutput::commit() {
    // Closing flushes the buffer, so a late write error still stops the rename.
    stream_.close();
    if (stream_.fail() || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        throw FileError(FileError::Kind::write, path_, "cannot write the report");
    }
    committed_ = true;
}

}  // namespace pelscan::cli
