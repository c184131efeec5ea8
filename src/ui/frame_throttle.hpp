#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace pelscan::ui {

// Lets a caption repaint at most once per screen frame: over X a repaint per
// row of a large picture would cost more than the row itself.
class FrameThrottle {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds kFrame{16};

    explicit FrameThrottle(Clock clock = &std::chrono::steady_clock::now);

    // True when a frame has passed since the last repaint it allowed (or none
    // was allowed yet); the caller then repaints now.
    bool repaint_due();

  private:
    Clock clock_;
    bool painted_ = false;
    std::chrono::steady_clock::time_point last_paint_{};
};

}  // namespace pelscan::ui
