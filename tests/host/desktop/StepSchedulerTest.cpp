// How display frames of different rates turn into fixed 1/60-s steps.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/desktop/StepScheduler.h"

namespace {

using skybolt::StepScheduler;

constexpr int64_t kSecond = 1'000'000'000;

// Steps per frame for `frames` frames of a display at `hz`, frame k at exactly k / hz s.
std::vector<int> stepsAt(int hz, int frames, StepScheduler& s) {
    std::vector<int> out;
    for (int k = 0; k < frames; ++k) out.push_back(s.stepsFor(int64_t(k) * kSecond / hz));
    return out;
}

int sum(const std::vector<int>& v) {
    int n = 0;
    for (int x : v) n += x;
    return n;
}

TEST(StepScheduler, EveryRefreshRateRunsSixtyStepsASecond) {
    struct Case {
        int hz;
        int minPerFrame, maxPerFrame;
    };
    for (const Case c : {Case{30, 2, 2}, Case{60, 1, 1}, Case{144, 0, 1}, Case{120, 0, 1}, Case{50, 1, 2}}) {
        SCOPED_TRACE(c.hz);
        StepScheduler s;
        // Ten seconds and the frame that starts the eleventh; the first frame runs one step.
        const std::vector<int> steps = stepsAt(c.hz, 10 * c.hz + 1, s);
        EXPECT_EQ(sum(steps), 601);
        for (size_t k = 1; k < steps.size(); ++k) {
            EXPECT_GE(steps[k], c.minPerFrame) << "frame " << k;
            EXPECT_LE(steps[k], c.maxPerFrame) << "frame " << k;
        }
        EXPECT_EQ(s.droppedSteps(), 0);
    }
}

TEST(StepScheduler, A144HzDisplayStepsOnTwoFramesOutOfFive) {
    StepScheduler s;
    const std::vector<int> steps = stepsAt(144, 13, s);
    // 144 / 60 = 2.4 frames per step: steps fall on frames 0, 2 or 3, 5, ...
    EXPECT_EQ(sum(steps), 1 + 5);
}

TEST(StepScheduler, JitteringSixtyHertzStillRunsOneStepPerFrame) {
    StepScheduler s;
    int64_t t = 0;
    int total = s.stepsFor(t);
    for (int k = 1; k <= 600; ++k) {
        // Frames of 16.67 ms give or take 0.5 ms, as a compositor delivers them.
        t += kSecond / 60 + (k % 2 ? 500'000 : -500'000);
        const int n = s.stepsFor(t);
        EXPECT_EQ(n, 1) << "frame " << k;
        total += n;
    }
    EXPECT_EQ(total, 601);
}

TEST(StepScheduler, AStallCatchesUpAFewStepsAndDropsTheRest) {
    StepScheduler s(4);
    s.stepsFor(0);
    EXPECT_EQ(s.stepsFor(kSecond / 60), 1);
    // Half a second lost: 30 steps owed, 4 run, 26 dropped; afterwards the
    // rhythm is back to one step a frame instead of racing.
    const int64_t stall = kSecond / 60 + kSecond / 2;
    EXPECT_EQ(s.stepsFor(stall), 4);
    EXPECT_EQ(s.droppedSteps(), 26);
    EXPECT_EQ(s.stepsFor(stall + kSecond / 60), 1);
    EXPECT_EQ(s.stepsFor(stall + 2 * kSecond / 60), 1);
    // Three steps' worth is within the limit and nothing is dropped.
    const int64_t t = stall + 2 * kSecond / 60;
    EXPECT_EQ(s.stepsFor(t + 3 * kSecond / 60), 3);
    EXPECT_EQ(s.droppedSteps(), 26);
}

TEST(StepScheduler, ABackwardClockAndARestartRunNoExtraSteps) {
    StepScheduler s;
    s.stepsFor(10 * kSecond);
    EXPECT_EQ(s.stepsFor(5 * kSecond), 0);
    EXPECT_EQ(s.stepsFor(5 * kSecond + kSecond / 60), 1);
    // Back from the background after a minute: the time away is not played.
    s.restart();
    EXPECT_EQ(s.stepsFor(65 * kSecond), 1);
    EXPECT_EQ(s.stepsFor(65 * kSecond + kSecond / 60), 1);
    EXPECT_EQ(s.droppedSteps(), 0);
}

}  // namespace
