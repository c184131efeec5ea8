/*
 * Makes one uniquely named folder on the first request and hands out the same name afterwards. The
 * name is kept in a pointer shared with an exit handler, which is registered only once the folder
 * exists.
 */
#include "scratch_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace pelscan::fuzzing {

namespace {

std::string base_folder() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset.
    if (const char* chosen = std::getenv("PELSCAN_FUZZ_TMP");
        chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    std::error_code ignored;
    if (fs::is_directory("/dev/shm", ignored)) return "/dev/shm";
    return fs::temp_directory_path().string();
}

std::string* made_folder = nullptr;

void remove_made_folder() {
    std::error_code ignored;
    if (made_folder != nullptr) std::filesystem::remove_all(*made_folder, ignored);
}

}  // namespace

const std::string& scratch_folder() {
    if (made_folder == nullptr) {
        std::string pattern = base_folder() + "/pelscan-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        // mkdtemp has replaced the X's in pattern by now. The string is never deleted, so returned
        // references stay valid and the exit handler can still read it.
        made_folder = new std::string(pattern);
        std::atexit(remove_made_folder);
    }
    return *made_folder;
}

void empty_folder(const std::string& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace pelscan::fuzzing
