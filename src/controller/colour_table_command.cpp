#include "controller/viewer_controller.hpp"
#include "reports/colour_table_listing.hpp"

namespace pelscan {

void ViewerController::list_colour_table_command() {
    run_command([this] {
        if (current_path().empty()) return refuse(Refusal::no_file);
        // Read first, so a file that has gone away leaves the listing box as it was.
        const std::string listing = list_colour_table(current_path(), layout());
        view().set_listing_text("");
        view().repaint_listing();
        view().set_listing_text(listing);
    });
}

}  // namespace pelscan
