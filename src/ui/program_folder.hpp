#pragma once

#include <string>

namespace pelscan::ui {

// The folder that holds the running program, UTF-8, without a trailing
// separator: where the working copies go when it can be written (see
// working_folder.hpp). Needs the application object.
std::string program_folder();

}  // namespace pelscan::ui
