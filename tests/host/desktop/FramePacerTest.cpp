#include <gtest/gtest.h>

#include "host/desktop/FramePacer.h"

using skybolt::FramePacer;

TEST(FramePacer, FramesStartOnAFixedGridAndAStallRestartsIt) {
    FramePacer pacer(60);
    const int64_t p = pacer.periodNanos();
    EXPECT_EQ(p, 16'666'666);
    struct Step {
        int64_t now;
        int64_t wait;
    } steps[] = {
        {0, 0},                          // the first frame starts at once
        {2'000'000, p - 2'000'000},      // drawn quickly: wait for the grid (next frame at p)
        {p + 100, p - 100},              // that frame woke a little late: the grid holds (2p)
        {3 * p + p / 2, 0},              // drawing took one and a half periods: start now (3p due)
        {4 * p + 1'000'000, 0},          // still behind the grid (4p due)
        {4 * p + 2'000'000, p - 2'000'000},  // caught up: wait for 5p
        {20 * p, 0},                     // a stall of many periods: the grid restarts here
        {20 * p + 1'000, p - 1'000},     // with no rush of frames after it
    };
    for (const Step& s : steps) EXPECT_EQ(pacer.waitBefore(s.now), s.wait) << "at " << s.now;
}

TEST(FramePacer, RatesGiveTheirPeriodsAndNonsenseFallsBackTo60) {
    EXPECT_EQ(FramePacer(144).periodNanos(), 6'944'444);
    EXPECT_EQ(FramePacer(0).periodNanos(), 16'666'666);
    EXPECT_EQ(FramePacer(-5).periodNanos(), 16'666'666);
}
