/*
 * Times repaints by an injected clock; a refused call leaves last_paint_ alone, so frequent
 * callers still get their frames.
 */
#include "ui/frame_throttle.hpp"

#include <utility>

namespace pelscan::ui {

FrameThrottle::FrameThrottle(Clock clock) : clock_(std::move(clock)) {}

bool FrameThrottle::repaint_due() {
    const auto now = clock_();
    if (painted_ && now - last_paint_ < kFrame) return false;
    painted_ = true;
    last_paint_ = now;
    return true;
}

}  // namespace pelscan::ui
