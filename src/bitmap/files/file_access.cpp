#include "bitmap/files/file_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "bitmap/files/file_error.hpp"
#include "bitmap/files/large_buffer.hpp"

namespace pelscan {

namespace {

[[noreturn]] void fail(FileError::Kind kind, const std::string& path, int err) {
    throw FileError(kind, path, std::strerror(err));
}

std::atomic<std::uint64_t> read_so_far{0};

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
    modified_seconds_ = st.st_mtim.tv_sec;
    modified_nanoseconds_ = st.st_mtim.tv_nsec;
}

bool ReadOnlyFile::unchanged() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == size_ &&
           st.st_mtim.tv_sec == modified_seconds_ && st.st_mtim.tv_nsec == modified_nanoseconds_;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::vector<std::uint8_t> ReadOnlyFile::read_at(std::uint64_t offset, std::uint64_t length) const {
    // A file larger than this process can address cannot be held in memory.
    if (length > std::numeric_limits<std::size_t>::max() / 2)
        fail(FileError::Kind::read, path_, EFBIG);
    std::vector<std::uint8_t> bytes;
    reserve_large_buffer(bytes, static_cast<std::size_t>(length));
    bytes.resize(static_cast<std::size_t>(length));
    read_into(offset, bytes);
    return bytes;
}

void ReadOnlyFile::read_into(std::uint64_t offset, std::span<std::uint8_t> into) const {
    // A file that ends before the bytes asked for shrank under us.
    if (read_up_to(offset, into) < into.size()) fail(FileError::Kind::read, path_, EIO);
}

std::size_t ReadOnlyFile::read_up_to(std::uint64_t offset, std::span<std::uint8_t> into) const {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t n =
            ::pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(FileError::Kind::read, path_, errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    read_so_far.fetch_add(done, std::memory_order_relaxed);
    return done;
}

std::vector<std::uint8_t> read_whole_file(const std::string& path) {
    const ReadOnlyFile file(path);
    return file.read_at(0, file.size());
}

std::uint64_t bytes_read_from_files() {
    return read_so_far.load(std::memory_order_relaxed);
}

namespace {

// Writes `length` bytes to `fd` at `offset` (pwrite) or, for offset -1, at the
// file position; an errno value, or 0.
int write_all(int fd, const std::uint8_t* data, std::size_t length, off_t offset = -1) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = offset < 0 ? ::write(fd, data + done, length - done)
                                     : ::pwrite(fd, data + done, length - done,
                                                offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Copies `length` bytes of `from` to the file position of `to`: inside the
// system where it can, else through a buffer of this process's.
int copy_bytes(int from, int to, std::uint64_t length) {
    std::uint64_t done = 0;
    while (done < length) {
        loff_t at = static_cast<loff_t>(done);
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - done, 1u << 30));
        const ssize_t n = ::copy_file_range(from, &at, to, nullptr, chunk, 0);
        if (n > 0) {
            done += static_cast<std::uint64_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP &&
                       errno != EINVAL && errno != EPERM)) {
            return n == 0 ? EIO : errno;  // 0: the source shrank under us
        }
        break;  // this pair of file systems copies through memory only
    }
    if (done == length) return 0;
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(length - done, std::uint64_t{1} << 20)));
    while (done < length) {
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - done, buffer.size()));
        const ssize_t n = ::pread(from, buffer.data(), chunk, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0 ? EIO : errno;
        read_so_far.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
        if (const int err = write_all(to, buffer.data(), static_cast<std::size_t>(n))) return err;
        done += static_cast<std::uint64_t>(n);
    }
    return 0;
}

// Makes a temporary file beside `path`, lets `fill` write it (returning an
// errno value, or 0) and renames it over `path`. On any failure the temporary
// file is removed and `path` is left as it was.
template <class Fill>
void replace_through_temporary(const std::string& path, Durability durability, Fill fill) {
    const std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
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
    const bool replaces = ::stat(path.c_str(), &old) == 0;
    const mode_t mode = replaces ? (old.st_mode & 07777) : (0666 & ~current_umask());
    if (::fchmod(fd, mode) != 0) give_up(errno);

    int err = 0;
    try {
        err = fill(fd);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (err != 0) give_up(err);
    // The flush is most of the time of writing a large file: only a file that
    // takes the place of another, which a crash must not leave half-written, pays it.
    if (replaces && durability == Durability::synced && ::fsync(fd) != 0) give_up(errno);
    if (::close(fd) != 0) {
        const int close_err = errno;
        ::unlink(temp.c_str());
        fail(FileError::Kind::write, path, close_err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int rename_err = errno;
        ::unlink(temp.c_str());
        fail(FileError::Kind::write, path, rename_err);
    }
}

}  // namespace

void write_file_replacing(const std::string& path, std::span<const std::uint8_t> bytes,
                          Durability durability) {
    replace_through_temporary(path, durability, [&](int fd) {
        // In pieces: one write of tens of MiB is slower than the same bytes a MiB at a time.
        constexpr std::size_t kPiece = std::size_t{1} << 20;
        for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
            const std::size_t n = std::min(kPiece, bytes.size() - at);
            if (const int err = write_all(fd, bytes.data() + at, n)) return err;
        }
        return 0;
    });
}

void write_edited_copy(const std::string& path, const ReadOnlyFile& source,
                       std::span<const ByteEdit> edits, Durability durability) {
    replace_through_temporary(path, durability, [&](int fd) {
        if (const int err = copy_bytes(source.descriptor(), fd, source.size())) return err;
        // The edits were worked out from what was read before: a source that
        // has changed since would get them in the wrong places.
        if (!source.unchanged()) {
            throw FileError(FileError::Kind::read, source.path(),
                            "the file changed while it was being copied");
        }
        for (const ByteEdit& edit : edits) {
            if (const int err = write_all(fd, edit.bytes.data(), edit.bytes.size(),
                                          static_cast<off_t>(edit.offset))) {
                return err;
            }
        }
        return 0;
    });
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace pelscan
