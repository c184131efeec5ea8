/*
 * Passes the exit command straight on to the view's quit.
 */
#include "controller/viewer_controller.hpp"

namespace pelscan {

void ViewerController::exit_program() {
    view_.quit();
}

}  // namespace pelscan
