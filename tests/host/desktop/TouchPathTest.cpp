// A touch of the desktop host (script or mouse) enters the game once, in
// logical points: the point given is the point the battle steers by, to the
// last bit, whatever the surface's size in pixels.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/engine/support/TempDir.h"
#include "tests/support/RunCapture.h"

namespace {

std::string printed(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

TEST(TouchPath, AScriptedTouchSteersByExactlyThePointGiven) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // A surface of twice the logical size; the plane is active 9 s in.
    const RunResult r = runIn(dir.path(),
                              kDummyDevices + std::string("'" SKYBOLT_EXE "' --headless --mute --seed 3 --battle 1 "
                                                          "--window 960x1600 --data-dir play --script -"),
                              "wait 9\ndown 100.3 0.1\nframes 1\ndump -\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"("class":"CPlayerSprite".*?"target":\[([^,\]]+),([^\]]+)\])")));
    EXPECT_EQ(m[1].str(), printed(100.3f));
    EXPECT_EQ(m[2].str(), printed(0.1f + 75.f)) << "the plane flies 75 points above the finger";
}

}  // namespace
