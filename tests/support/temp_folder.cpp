/*
 * Makes a uniquely named folder in the system's temporary directory and later deletes it with its
 * contents. The stored path doubles as the state: removal empties it, so an early removal followed
 * by the destructor's own does the work once.
 */
#include "support/temp_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace pelscan::testing {

TempFolder::TempFolder() {
    // mkdtemp writes the final name over the six X characters, so it needs this writable string,
    // which afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "pelscan-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    remove();
}

void TempFolder::remove() {
    if (path_.empty()) return;
    std::error_code ignored;
    // Tests may have made parts read-only; give the owner rights back before removing.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

}  // namespace pelscan::testing
