#include "host/desktop/StepScheduler.h"

#include <algorithm>

namespace skybolt {

StepScheduler::StepScheduler(int maxSteps) : maxSteps_(std::max(1, maxSteps)) {}

int StepScheduler::stepsFor(int64_t nowNanos) {
    if (!started_) {
        started_ = true;
        last_ = nowNanos;
        debt_ = 0;
        return 1;
    }
    // A clock that jumps back, or a stall of minutes, is only a long frame.
    const int64_t elapsed = std::clamp<int64_t>(nowNanos - last_, 0, int64_t(60) * 1'000'000'000);
    last_ = nowNanos;
    debt_ += elapsed * kStepsPerSecond;
    const int64_t snap = kSnapNanos * kStepsPerSecond;
    int64_t steps = debt_ + snap >= kStepUnits ? (debt_ + snap) / kStepUnits : 0;
    debt_ -= steps * kStepUnits;
    if (steps > maxSteps_) {
        dropped_ += steps - maxSteps_;
        steps = maxSteps_;
        debt_ = 0;
    }
    return int(steps);
}

void StepScheduler::restart() { started_ = false; }

}  // namespace skybolt
