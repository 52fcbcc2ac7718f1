#pragma once
// How many fixed 1/60-s game steps a display frame runs. The game always
// advances in exact steps; the display's refresh rate only decides how the
// steps fall on frames (a 144 Hz display runs 0 or 1 per frame, a 30 Hz one
// 2). After a stall at most `maxSteps` run in one frame and the rest of the
// lost time is dropped, so the game slows down instead of racing to catch up.
//
// Time is whole nanoseconds and the debt is kept in sixtieths of them, so the
// count never drifts. A frame that ends within `kSnapNanos` of a step's end
// counts that step now: a 60 Hz display whose frames jitter by a fraction of
// a millisecond still runs exactly one step per frame.

#include <cstdint>

namespace skybolt {

class StepScheduler {
public:
    static constexpr int kStepsPerSecond = 60;
    static constexpr int kDefaultMaxSteps = 4;
    static constexpr int64_t kSnapNanos = 1'000'000;

    explicit StepScheduler(int maxSteps = kDefaultMaxSteps);

    // The display frame that starts at `nowNanos` (any fixed origin, never
    // decreasing): the number of steps to run before drawing it. The first
    // frame after construction or restart() runs one step.
    int stepsFor(int64_t nowNanos);
    // The time until the next frame is not played (the game was away).
    void restart();

    int maxSteps() const { return maxSteps_; }
    // Steps given up after stalls since construction.
    int64_t droppedSteps() const { return dropped_; }

private:
    static constexpr int64_t kStepUnits = 1'000'000'000;  // one step in sixtieths of a nanosecond

    int maxSteps_;
    bool started_ = false;
    int64_t last_ = 0;
    int64_t debt_ = 0;  // time owed to the game, in sixtieths of a nanosecond
    int64_t dropped_ = 0;
};

}  // namespace skybolt
