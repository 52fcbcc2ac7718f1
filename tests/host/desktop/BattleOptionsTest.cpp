// The automation that opens a battle directly and steers it for tests:
// --battle / --plane and the script commands invincible, give and gauge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/CommandLine.h"
#include "host/desktop/ScriptCommand.h"
#include "tests/engine/support/TempDir.h"
#include "tests/support/RunCapture.h"

namespace {

// Puts a program name in front, because the parser takes an argument list in the form main
// receives it. The vector is a copy, so the caller's list stays as it was.
bool parse(std::vector<const char*> args, skybolt::HostOptions& o, std::string& error) {
    args.insert(args.begin(), "skybolt");
    return skybolt::parseCommandLine(int(args.size()), args.data(), o, error);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(BattleOptions, BattleAndPlaneInRangeOnly) {
    skybolt::HostOptions o;
    std::string error;
    // Both values are the highest accepted: level 8 and plane 5.
    ASSERT_TRUE(parse({"--battle", "8", "--plane", "5"}, o, error)) << error;
    EXPECT_EQ(o.battleLevel, 8);
    EXPECT_EQ(o.battlePlane, 5);
    skybolt::HostOptions d;
    ASSERT_TRUE(parse({"--battle", "1"}, d, error)) << error;
    // Without --plane the battle uses plane 0.
    EXPECT_EQ(d.battlePlane, 0);

    // Values just outside the ranges 1 to 8 and 0 to 5, a word, a missing value, and --plane
    // without the --battle it depends on.
    const std::vector<std::vector<const char*>> bad = {
        {"--battle", "0"}, {"--battle", "9"}, {"--battle", "x"}, {"--battle"},
        {"--battle", "1", "--plane", "6"}, {"--battle", "1", "--plane", "-1"}, {"--plane", "2"},
    };
    for (const auto& args : bad) {
        skybolt::HostOptions b;
        EXPECT_FALSE(parse(args, b, error)) << args[0];
        EXPECT_FALSE(error.empty());
        // The message carries no line break of its own, which leaves ending the line to whoever
        // prints it.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(BattleOptions, AutomationCommandsParseAndFormatBack) {
    using Kind = skybolt::ScriptCommand::Kind;
    struct Case { const char* line; Kind kind; };
    for (const Case& c : {Case{"invincible on", Kind::Invincible}, Case{"invincible off", Kind::Invincible},
                          Case{"give 8", Kind::Give}, Case{"gauge 100", Kind::Gauge}, Case{"gauge 12.5", Kind::Gauge}}) {
        skybolt::ScriptCommand cmd;
        std::string error;
        ASSERT_TRUE(skybolt::parseScriptLine(c.line, cmd, error)) << c.line << ": " << error;
        EXPECT_EQ(cmd.kind, c.kind);
        // Formatting has to give back the same text, so 100 must not gain decimals and 12.5 must
        // not lose its fraction.
        EXPECT_EQ(skybolt::formatScriptCommand(cmd), c.line);
    }
    // give takes whole numbers and refuses 0 and 11; gauge refuses anything below 0 or above 100,
    // and also nan, which a plain range comparison can let through.
    for (const char* line : {"invincible", "invincible yes", "give 0", "give 11", "give 2.5", "gauge 101",
                             "gauge -1", "gauge nan", "give 3 4"}) {
        skybolt::ScriptCommand cmd;
        std::string error;
        EXPECT_FALSE(skybolt::parseScriptLine(line, cmd, error)) << line;
        EXPECT_FALSE(error.empty());
    }
}

// Starts the real program inside a temporary folder and keeps its status and output. Relative
// paths such as the data folders a and b therefore end up in that folder.
class BattleRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
    // Exit status; standard output and error in out_ and err_.
    int run(const std::string& args, const std::string& script) {
        // The single quotes keep a program path with spaces in one piece.
        RunResult r = runIn(dir_.path(), kDummyDevices + std::string("'" SKYBOLT_EXE "' ") + args, script);
        out_ = std::move(r.out);
        err_ = std::move(r.err);
        return r.status;
    }
    TempDir dir_;
    std::string out_, err_;
};

TEST_F(BattleRun, HeadlessBattleIsTheSameRunEveryTime) {
    const std::string script = "invincible on\nframes 480\ntap 100 300\ngauge 50\ngive 1\nframes 300\ndump -\nquit\n";
    ASSERT_EQ(run("--headless --data-dir a --seed 42 --battle 2 --plane 1 --script -", script), 0) << err_;
    EXPECT_TRUE(has(out_, R"("scene":"CGameScene")"));
    EXPECT_TRUE(has(out_, R"("battle":{"level":2,)"));
    EXPECT_TRUE(has(out_, R"("selectedPlane":1)"));
    // A copy is needed, as the next run overwrites out_.
    const std::string first = out_;
    // Same seed and script but a new data folder, so nothing saved by the first run can influence
    // the second.
    ASSERT_EQ(run("--headless --data-dir b --seed 42 --battle 2 --plane 1 --script -", script), 0) << err_;
    EXPECT_EQ(out_, first);
}

TEST_F(BattleRun, OutOfRangeBattleExitsTwoWithOneLine) {
    EXPECT_EQ(run("--headless --battle 9", ""), 2);
    EXPECT_TRUE(has(err_, "--battle"));
    // The first line break must be the last character, which means exactly one line. With empty
    // output both sides would be npos and match, so the check for the option name above has to
    // stay.
    EXPECT_EQ(err_.find('\n'), err_.size() - 1) << err_;
}
