// The checkpoint hashes of two seeded battles flown by the autopilot are
// pinned: level 1 and the boss fight of level 2. Replays prove that a run
// replays within one build; these notice a change that alters every run.
// When a change is meant to alter play, renew them with
//     make golden
// (SKYBOLT_RENEW_GOLDEN=1 build/bin/test_host_desktop --gtest_filter='GoldenHash.*')
// and commit the files in tests/host/desktop/golden/ with the change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/support/TempDir.h"
#include "tests/support/RunCapture.h"

namespace {

struct Battle {
    const char* file;
    int level;
};

constexpr Battle kBattles[] = {{"level1.txt", 1}, {"level2.txt", 2}};
constexpr const char* kSeed = "7";

// The "checkpoint FRAME HASH" lines of a text, in order.
std::vector<std::string> checkpoints(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("checkpoint ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(GoldenHash, SeededAutopilotBattlesKeepTheirCheckpoints) {
    const bool renew = std::getenv("SKYBOLT_RENEW_GOLDEN") != nullptr;
    for (const Battle& b : kBattles) {
        SCOPED_TRACE(b.file);
        TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        const RunResult r = runIn(dir.path(), kDummyDevices + std::string("'" SKYBOLT_EXE "' --headless --mute --seed ") +
                                                  kSeed + " --battle " + std::to_string(b.level) +
                                                  " --autopilot --data-dir play --record rec.script");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> now = checkpoints(readFile(dir.file("rec.script")));
        ASSERT_GT(now.size(), 10u) << "the battle should run for a while";
        const std::string golden = std::string(SKYBOLT_GOLDEN_DIR) + "/" + b.file;
        if (renew) {
            std::ofstream out(golden);
            out << "# skybolt --headless --seed " << kSeed << " --battle " << b.level
                << " --autopilot: its checkpoints. Renew with make golden.\n";
            for (const std::string& line : now) out << line << "\n";
            continue;
        }
        const std::vector<std::string> pinned = checkpoints(readFile(golden));
        ASSERT_FALSE(pinned.empty()) << golden << " is missing; make golden writes it";
        std::size_t i = 0;
        while (i < now.size() && i < pinned.size() && now[i] == pinned[i]) ++i;
        EXPECT_TRUE(i == now.size() && i == pinned.size())
            << "play changed: first difference at checkpoint " << i + 1 << " ("
            << (i < pinned.size() ? pinned[i] : "none") << " pinned, " << (i < now.size() ? now[i] : "none")
            << " now). If the change is meant to alter play, run make golden and commit " << SKYBOLT_GOLDEN_DIR;
    }
}

}  // namespace
