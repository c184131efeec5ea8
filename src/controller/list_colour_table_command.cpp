#include "bitmap/files/file_access.hpp"
#include "controller/viewer_controller.hpp"
#include "reports/listed_colour_table.hpp"

namespace pelscan {

void ViewerController::list_colour_table() {
    run_command([this] {
        if (current_path().empty()) return refuse(Refusal::no_file);
        // Read first, so a file that has gone away leaves the listing box as it was.
        const ListedColourTable table =
            read_listed_colour_table(ReadOnlyFile(current_path()), layout());
        view().clear_listing();
        view().show_colour_table(table);
    });
}

}  // namespace pelscan
