/*
 * Turns clock readings into waits by advancing one stored due time.
 */
#include "host/desktop/FramePacer.h"

namespace skybolt {

FramePacer::FramePacer(int hz) : period_(1'000'000'000 / (hz > 0 ? hz : 60)) {}

int64_t FramePacer::waitBefore(int64_t nowNanos) {
    if (!started_ || nowNanos - next_ > period_) {
        started_ = true;
        next_ = nowNanos + period_;
        return 0;
    }
    const int64_t due = next_;
    // Steps from the due time, not from now, so small delays do not add up.
    next_ += period_;
    return due > nowNanos ? due - nowNanos : 0;
}

}  // namespace skybolt
