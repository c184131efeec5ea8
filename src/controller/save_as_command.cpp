#include "bitmap/file_access.hpp"
#include "controller/viewer_controller.hpp"

namespace pelscan {

void ViewerController::save_as() {
    run_command([this] {
        // After a cancelled Open there is nothing to save.
        if (current_path().empty() || preview().empty()) return refuse(Refusal::nothing_saved);
        const std::string path = view().ask_save_path();
        if (path.empty()) return refuse(Refusal::nothing_saved);
        write_file_replacing(path, preview().bytes);
    });
}

}  // namespace pelscan
