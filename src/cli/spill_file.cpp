/*
 * Holds text in a nameless temporary file: write() adds to it and copy_to() plays it back from the
 * first byte. Failures in making, writing or reading the file are thrown as a FileError through
 * spill_failed().
 */
#include "cli/spill_file.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "bitmap/files/file_error.hpp"

namespace pelscan::cli {

namespace {

[[noreturn]] void spill_failed(const std::string& why) {
    throw FileError(FileError::Kind::write, "TMPDIR", why);
}

}  // namespace

SpillFile::SpillFile() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) spill_failed(error.message());
    std::string name = (base / "pelscan-cli-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) spill_failed(std::strerror(errno));
    ::unlink(name.c_str());
    // The open descriptor keeps the file alive after its name is gone; "w+b" lets the same stream
    // be written and read back.
    file_ = ::fdopen(fd, "w+b");
    if (file_ == nullptr) {
        ::close(fd);
        spill_failed(std::strerror(errno));
    }
}

SpillFile::~SpillFile() {
    std::fclose(file_);
}

void SpillFile::write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        spill_failed(std::strerror(errno));
    }
}

void SpillFile::copy_to(std::ostream& out) {
    // C requires a flush or a seek between writing and reading one stream; the seek also returns
    // to the start.
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
        spill_failed(std::strerror(errno));
    }
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
        out.write(buffer, static_cast<std::streamsize>(got));
    }
    // fread gives 0 both at the end and on an error, so the two are told apart here.
    if (std::ferror(file_) != 0) spill_failed(std::strerror(errno));
}

}  // namespace pelscan::cli
