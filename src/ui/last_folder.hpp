#pragma once

#include <QString>

namespace pelscan::ui {

// The folder of the file last chosen in one of the window's file dialogs,
// kept between runs in the user's settings ($XDG_CONFIG_HOME/pelscan/pelscan.conf):
// the next dialog starts there.

// Empty when no file was chosen yet or its folder is gone.
QString last_folder();
// Remembers the folder that holds `path`.
void remember_folder_of(const QString& path);

}  // namespace pelscan::ui
