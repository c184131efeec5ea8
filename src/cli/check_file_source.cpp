#include "cli/check_file_source.hpp"

#include <algorithm>
#include <system_error>

#include "bitmap/files/file_error.hpp"

namespace pelscan::cli {

namespace fs = std::filesystem;

bool has_bmp_extension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c | 0x20); });
    return extension == ".bmp";
}

CheckFileSource::CheckFileSource(const CheckFileSources& sources, std::istream& standard_input)
    : sources_(sources) {
    if (sources_.files_from.empty()) return;
    if (sources_.files_from == "-") {
        list_ = &standard_input;
        return;
    }
    list_file_ = std::make_unique<std::ifstream>(sources_.files_from, std::ios::binary);
    if (!*list_file_) {
        throw FileError(FileError::Kind::read, sources_.files_from, "cannot open the list");
    }
    list_ = list_file_.get();
}

std::optional<std::string> CheckFileSource::next() {
    if (next_file_ < sources_.files.size()) return sources_.files[next_file_++];
    if (std::optional<std::string> listed = next_listed()) return listed;
    return next_walked();
}

// One name a line, or one name between NULs as find -print0 writes them.
// Empty names are skipped: a list usually ends with its separator.
std::optional<std::string> CheckFileSource::next_listed() {
    if (list_ == nullptr) return std::nullopt;
    const char separator = sources_.null_separated ? '\0' : '\n';
    std::string name;
    while (std::getline(*list_, name, separator)) {
        if (!name.empty()) return name;
    }
    list_ = nullptr;
    list_file_.reset();
    return std::nullopt;
}

void CheckFileSource::enter_folder(const fs::path& folder) {
    Level level;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        level.entries.push_back(*it);
    }
    std::sort(level.entries.begin(), level.entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) {
                  return a.path().filename().native() < b.path().filename().native();
              });
    walk_.push_back(std::move(level));
}

// Depth first, in name order, so that the same tree always gives the same
// order. Links to folders are not followed: a link back up the tree would
// never end. A folder that cannot be walked is handed out itself, and
// checking it says that it cannot be read.
std::optional<std::string> CheckFileSource::next_walked() {
    while (true) {
        if (walk_.empty()) {
            if (next_folder_ >= sources_.folders.size()) return std::nullopt;
            const fs::path folder = sources_.folders[next_folder_++];
            std::error_code error;
            if (!fs::is_directory(folder, error)) return folder.string();
            fs::directory_iterator probe(folder, error);
            if (error) return folder.string();
            enter_folder(folder);
            continue;
        }
        Level& level = walk_.back();
        if (level.at >= level.entries.size()) {
            walk_.pop_back();
            continue;
        }
        const fs::directory_entry entry = level.entries[level.at++];
        std::error_code error;
        if (entry.symlink_status(error).type() == fs::file_type::directory) {
            fs::directory_iterator probe(entry.path(), error);
            if (error) return entry.path().string();
            enter_folder(entry.path());
            continue;
        }
        if (has_bmp_extension(entry.path())) return entry.path().string();
    }
}

}  // namespace pelscan::cli
