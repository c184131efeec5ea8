#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelscan {

class ViewerController;

// Where the working copies go. The window keeps them as files in its working
// folder; pelscan-cli, which writes its result itself, keeps them only as the
// previewed picture in memory.
enum class WorkingCopies {
    files,      // written and synced to the disk
    in_memory,  // never written
};

inline constexpr std::string_view kWorkingCopyName = "PELSCAN.BMP";
inline constexpr std::string_view kRotationFileName = "PELSCANR.BMP";

std::string working_file_path(std::string_view working_dir, std::string_view name);

// Writes `bytes` as the working file `name`, replacing it whole, and returns its
// path; writes nothing when the controller keeps its working copies in memory.
std::string write_working_file(const ViewerController& controller, std::string_view name,
                               std::span<const std::uint8_t> bytes);

// Writes the previewed bytes unchanged to PELSCAN.BMP in the working folder,
// replacing it whole, and returns its path. Throws FileError.
std::string save_working_copy(const ViewerController& controller);

}  // namespace pelscan
