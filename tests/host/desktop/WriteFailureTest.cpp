// What the game writes fails loudly: a full disk or a file-size limit ends the
// run with a message and a failure status, and never leaves a part of a file
// under the real name. Outside input reaches messages only as short excerpts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/support/TempDir.h"
#include "tests/support/RunCapture.h"

namespace {

class WriteFailure : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
    std::string read(const std::string& name) const { return readFile(dir_.file(name)); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir_.file(name)) << text; }
    // skybolt with `args` run by a shell that first runs `before` (a limit, say);
    // `redirect` is applied to skybolt alone.
    RunResult run(const std::string& args, const std::string& script, const std::string& before = "",
                  const std::string& redirect = "") const {
        return runIn(dir_.path(), "sh -c \"" + before + " exec env " + kDummyDevices + "'" SKYBOLT_EXE "' " + args +
                                      " " + redirect + "\"",
                     script);
    }

    TempDir dir_;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// No control byte but the line breaks, and no line longer than a message with a few excerpts.
void expectTameMessages(const std::string& err) {
    size_t line = 0;
    for (const char ch : err) {
        const unsigned char c = static_cast<unsigned char>(ch);
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "raw byte " << int(c) << " in: " << err;
        line = c == '\n' ? 0 : line + 1;
        EXPECT_LT(line, 300u) << err;
    }
}

}  // namespace

TEST_F(WriteFailure, ADumpToAFullDiskFails) {
    const RunResult r = run("--headless --data-dir d --script -", "dump -\n", "", "> /dev/full");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(has(r.err, "script:1: cannot write the dump '-' (No space left on device)")) << r.err;
}

TEST_F(WriteFailure, AFileSizeLimitFailsTheRecordingAndTheScreenshotButNotThePlay) {
    // Far more input than the 1-block limit holds.
    std::string taps;
    for (int i = 0; i < 300; ++i) taps += "frames 1\ntap 10 10\n";
    write("rec.txt", "old");
    RunResult r = run("--headless --data-dir d --record rec.txt --script -", taps, "ulimit -f 1;");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(has(r.err, "cannot write the recording 'rec.txt' (File too large)")) << r.err;
    EXPECT_EQ(read("rec.txt"), "old");

    write("shot.png", "old");
    r = run("--headless --data-dir d --script -", "frames 2\nscreenshot shot.png\n", "ulimit -f 1;");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(has(r.err, "cannot write the screenshot 'shot.png'")) << r.err;
    EXPECT_EQ(read("shot.png"), "old");  // never a cut-off picture

    r = run("--headless --data-dir d2 --battle 1 --autopilot --screenshots shots", "", "ulimit -f 1;");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(has(r.err, "cannot save shots/battle-")) << r.err;
    for (const auto& e : std::filesystem::directory_iterator(dir_.file("shots")))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(WriteFailure, MessagesQuoteOutsideInputAsShortEscapedExcerpts) {
    write("plain-file", "x");
    const std::string nasty = "$(printf 'plain-file/\\033]0;owned\\007\\nnext%03000d' 0)";
    RunResult r = run("--headless --data-dir \\\"" + nasty + "\\\" --script -", "wait 9\n",
                      "SKYBOLT_LANG=$(printf '\\033[2J'); export SKYBOLT_LANG;");
    EXPECT_TRUE(has(r.err, "SKYBOLT_LANG takes en or zh, not '\\x1b[2J'")) << r.err;
    EXPECT_TRUE(has(r.err, "\\x1b]0;owned\\x07\\x0anext")) << r.err;
    expectTameMessages(r.err);

    r = run("--headless --data-dir d --record \\\"" + nasty + "\\\" --script -", "frames 1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has(r.err, "cannot write the recording 'plain-file/\\x1b]0;")) << r.err;
    expectTameMessages(r.err);
}

TEST_F(WriteFailure, AnEmptyDataFolderIsRefused) {
    const RunResult r = run("--headless --data-dir '' --script -", "frames 1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "skybolt: --data-dir needs a name, not ''\n");
}
