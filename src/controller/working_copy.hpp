#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelscan {

class ViewerController;

inline constexpr std::string_view kWorkingCopyName = "PELSCAN.BMP";
inline constexpr std::string_view kRotationFileName = "PELSCANR.BMP";

std::string working_file_path(std::string_view working_dir, std::string_view name);

// Writes `bytes` as the working file `name`, replacing it whole, and returns its path.
std::string write_working_file(const ViewerController& controller, std::string_view name,
                               std::span<const std::uint8_t> bytes);

// Writes the previewed bytes unchanged to PELSCAN.BMP in the working folder,
// replacing it whole, and returns its path. Throws FileError.
std::string save_working_copy(const ViewerController& controller);

}  // namespace pelscan
