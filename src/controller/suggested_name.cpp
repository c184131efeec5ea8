/*
 * Replaces the opened path's last extension with the tail, keeping the folder: "a.b.bmp" keeps
 * "a.b".
 */
#include "controller/suggested_name.hpp"

#include <filesystem>

namespace pelscan {

std::string suggested_name(const std::string& opened, std::string_view tail) {
    const std::filesystem::path path(opened);
    return (path.parent_path() / (path.stem().string() + std::string(tail))).string();
}

}  // namespace pelscan
