#include "bitmap/file_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "bitmap/file_error.hpp"
#include "bitmap/large_buffer.hpp"

namespace pelscan {

namespace {

[[noreturn]] void fail(FileError::Kind kind, const std::string& path, int err) {
    throw FileError(kind, path, std::strerror(err));
}

mode_t current_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come;
    // reads of a regular file do not heed the flag.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) fail(FileError::Kind::read, path, errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        fail(FileError::Kind::read, path, err);
    }
    // Folders, devices and pipes have no fixed bytes to show.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        fail(FileError::Kind::read, path, EISDIR);
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::vector<std::uint8_t> ReadOnlyFile::read_at(std::uint64_t offset, std::uint64_t length) const {
    // A file larger than this process can address cannot be held in memory.
    if (length > std::numeric_limits<std::size_t>::max() / 2) fail(FileError::Kind::read, path_, EFBIG);
    std::vector<std::uint8_t> bytes;
    reserve_large_buffer(bytes, static_cast<std::size_t>(length));
    bytes.resize(static_cast<std::size_t>(length));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(FileError::Kind::read, path_, errno);
        }
        if (n == 0) fail(FileError::Kind::read, path_, EIO);  // the file shrank under us
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

std::vector<std::uint8_t> read_whole_file(const std::string& path) {
    const ReadOnlyFile file(path);
    return file.read_at(0, file.size());
}

void write_file_replacing(const std::string& path, std::span<const std::uint8_t> bytes,
                          Durability durability) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // A fixed short name: the target's own name may already be as long as the system allows.
    std::string temp = (folder / ".pelscan-XXXXXX").string();

    const int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(FileError::Kind::write, path, errno);

    auto give_up = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        fail(FileError::Kind::write, path, err);
    };

    // mkstemp makes the file private; a replaced file keeps its mode, a new one gets the usual one.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                        : (0666 & ~current_umask());
    if (::fchmod(fd, mode) != 0) give_up(errno);

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            give_up(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (durability == Durability::synced && ::fsync(fd) != 0) give_up(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail(FileError::Kind::write, path, err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail(FileError::Kind::write, path, err);
    }
}

}  // namespace pelscan
