#include "bitmap/file_access.hpp"
#include "controller/viewer_controller.hpp"

namespace pelscan {

void ViewerController::save_as() {
    run_command([this] {
        // Refusals here are a beep alone; after a cancelled Open there is nothing to save.
        if (current_path().empty() || preview().empty()) {
            view().beep();
            return;
        }
        const std::string path = view().ask_save_path();
        if (path.empty()) {
            view().beep();
            return;
        }
        write_file_replacing(path, preview().bytes);
    });
}

}  // namespace pelscan
