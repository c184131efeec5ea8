#include "bitmap/files/file_access.hpp"
#include "controller/viewer_controller.hpp"

namespace pelscan {

void ViewerController::save_as() {
    run_command([this] {
        // After a cancelled Open there is nothing to save.
        if (current_path_.empty()) return refuse(Refusal::nothing_saved);
        if (!load_opened_file()) return;
        if (preview_.empty()) return refuse(Refusal::nothing_saved);
        const std::string path = view_.ask_save_path();
        if (path.empty()) return refuse(Refusal::nothing_saved);
        write_file_replacing(path, preview_.bytes);
    });
}

}  // namespace pelscan
