#pragma once
// Paces display frames where presenting returns at once (a window drawn in
// software has no vsync): frames start on a fixed grid of 1/hz s, so the rate
// neither drifts nor races. A frame that starts more than a whole period late
// restarts the grid from it rather than rushing the next ones.

#include <cstdint>

namespace skybolt {

class FramePacer {
public:
    explicit FramePacer(int hz);

    // The frame about to start at `nowNanos` (any fixed origin, never
    // decreasing) should wait this long first; 0 to start at once.
    int64_t waitBefore(int64_t nowNanos);
    int64_t periodNanos() const { return period_; }

private:
    int64_t period_;
    int64_t next_ = 0;  // when the next frame is due
    bool started_ = false;
};

}  // namespace skybolt
