#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pelscan::ui {

// Where the working copies go: the folder that holds the program, for a
// build or an unpacked copy whose folder can be written; for an installed copy
// (a program under /usr or /opt, whoever runs it, root included) and for a
// folder where no file can be made, $XDG_DATA_HOME/pelscan, or
// ~/.local/share/pelscan when XDG_DATA_HOME is unset, empty or not absolute.
// All paths UTF-8, without a trailing separator.
std::string choose_working_folder(std::string_view program_folder, std::string_view xdg_data_home,
                                  std::string_view home,
                                  const std::function<bool(const std::string&)>& can_write);

// Whether a program in `program_folder` is an installed copy: under /usr or /opt.
bool installed_program_folder(std::string_view program_folder);

// The folder above for the running program and its user. Needs the
// application object.
std::string working_folder();

// True when `folder` is an existing folder in which this user may make files.
bool folder_writable(const std::string& folder);

// Makes `folder` and the folders above it that are missing; false when it
// cannot. The fallback folder is made only when a command first writes there.
bool make_folder(const std::string& folder);

}  // namespace pelscan::ui
