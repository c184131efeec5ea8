#pragma once

class QWidget;

namespace pelscan::ui {

// Asks the window manager to leave `window` out of the task bar. On X11 this
// is the _NET_WM_STATE_SKIP_TASKBAR state, set before the window is first
// shown; elsewhere (or without X11 support) it does nothing.
void skip_taskbar(QWidget& window);

}  // namespace pelscan::ui
