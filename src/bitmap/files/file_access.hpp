#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pelscan {

// A regular file opened read-only for one command; closed when it goes out of scope.
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::string& path);  // throws FileError
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::uint64_t size() const { return size_; }
    const std::string& path() const { return path_; }
    int descriptor() const { return fd_; }  // for reads of one's own, as FileSource makes
    // Reads exactly `length` bytes at `offset`; the caller keeps the range inside size().
    std::vector<std::uint8_t> read_at(std::uint64_t offset, std::uint64_t length) const;
    // The same into memory of the caller's.
    void read_into(std::uint64_t offset, std::span<std::uint8_t> into) const;
    // As many of `into.size()` bytes at `offset` as the file holds now (fewer
    // where it ends, or shrank since it was opened); returns how many.
    std::size_t read_up_to(std::uint64_t offset, std::span<std::uint8_t> into) const;
    // Whether the file still has the size and modification time it had when
    // opened: what was read of it still describes it.
    bool unchanged() const;
    // The modification time it had when opened.
    std::int64_t modified_seconds() const { return modified_seconds_; }
    std::int64_t modified_nanoseconds() const { return modified_nanoseconds_; }

  private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::int64_t modified_seconds_ = 0;
    std::int64_t modified_nanoseconds_ = 0;
};

std::vector<std::uint8_t> read_whole_file(const std::string& path);  // throws FileError

// Every byte this process has read from pictures so far: each read of one
// goes through ReadOnlyFile (or its copy through memory), so what a command
// costs in reading can be told. Copies made inside the system are not reads.
std::uint64_t bytes_read_from_files();

// Whether two paths name the same existing file (through links or other
// spellings); false when either cannot be reached.
bool same_file(const std::string& a, const std::string& b);

// Whether a written file that replaces another is flushed to the disk before
// it takes its name, so that a crash leaves the old file or the new one whole:
// `unsynced` only for files nobody keeps, such as a private scratch folder's.
// A file that replaces nothing is never flushed: a crash can lose only what
// was being written, as with cp.
enum class Durability { synced, unsynced };

// Writes the bytes to a temporary file in the same folder and renames it over
// `path`, so a failed write leaves any earlier file at `path` as it was.
void write_file_replacing(const std::string& path, std::span<const std::uint8_t> bytes,
                          Durability durability = Durability::synced);

// Bytes that take the place of a file's own in a copy: inside the file they
// overwrite, at or past its end they extend it.
struct ByteEdit {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// Writes a copy of `source` with `edits` made, in the same way as
// write_file_replacing; the unchanged bytes are copied by the system without
// passing through this process. Throws FileError (of the source, kind read)
// when the source changes while it is copied.
void write_edited_copy(const std::string& path, const ReadOnlyFile& source,
                       std::span<const ByteEdit> edits, Durability durability = Durability::synced);

}  // namespace pelscan
