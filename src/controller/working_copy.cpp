/*
 * Builds working file paths and writes the previewed picture there, taking folder, storage mode
 * and bytes from the controller.
 */
#include "controller/working_copy.hpp"

#include "bitmap/files/file_access.hpp"
#include "controller/viewer_controller.hpp"

namespace pelscan {

std::string working_file_path(std::string_view working_dir, std::string_view name) {
    std::string path(working_dir);
    path += '/';
    path += name;
    return path;
}

std::string write_working_file(const ViewerController& controller, std::string_view name,
                               std::span<const std::uint8_t> bytes) {
    std::string path = working_file_path(controller.working_dir(), name);
    // The path is returned in both modes, so with in-memory copies a caller can't take it as proof
    // that this call wrote a file.
    if (controller.working_copies() == WorkingCopies::files) write_file_replacing(path, bytes);
    return path;
}

std::string save_working_copy(const ViewerController& controller) {
    return write_working_file(controller, kWorkingCopyName, controller.preview().bytes);
}

}  // namespace pelscan
