/*
 * Shows the help and about texts in the view's message box, without going through run_command.
 */
#include "controller/viewer_controller.hpp"
#include "texts/messages.hpp"

namespace pelscan {

void ViewerController::show_help() {
    view_.show_message(messages::help_text(working_dir_), false);
}

void ViewerController::show_about() {
    view_.show_message(messages::about_text(), false);
}

}  // namespace pelscan
