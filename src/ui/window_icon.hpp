#pragma once

#include <QIcon>

namespace pelscan::ui {

// A dark blue disc with a white lower-case i, at 32 x 32 and 16 x 16.
QIcon window_icon();

}  // namespace pelscan::ui
