/*
 * Checks the desktop program's two text interfaces: the command line, parsed into HostOptions, and
 * script lines, parsed into ScriptCommand. Both parsers return a bool and explain a refusal in an
 * error string, so each has one test for accepted input and one for refused input. Accepted script
 * lines are also formatted back and compared with their source text. A further test compares the
 * built-in help with the manual page, so an option added to one has to be added to the other.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/desktop/CommandLine.h"
#include "host/desktop/ScriptCommand.h"

namespace {

// The parser expects the program name as the first argument, so it is added here and the cases
// list only the options.
bool parse(std::vector<const char*> args, skybolt::HostOptions& o, std::string& error) {
    args.insert(args.begin(), "skybolt");
    return skybolt::parseCommandLine(int(args.size()), args.data(), o, error);
}

}  // namespace

TEST(CommandLine, ReadsEveryOption) {
    skybolt::HostOptions o;
    std::string error;
    // All options go into one call, which also shows that they can be combined.
    ASSERT_TRUE(parse({"--headless", "--script", "-", "--record", "r.txt", "--data-dir", "d", "--resources", "res",
                       "--lang", "zh", "--host-music", "0", "--seed", "42", "--window", "720x1200", "--fullscreen",
                       "--mute", "--autopilot", "--screenshots", "shots", "--integer-scale"},
                      o, error))
        << error;
    EXPECT_TRUE(o.autopilot);
    EXPECT_TRUE(o.integerScale);
    EXPECT_EQ(o.screenshotsDir, "shots");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "-");
    EXPECT_EQ(o.recordPath, "r.txt");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.resourcesDir, "res");
    EXPECT_EQ(o.language, "zh");
    EXPECT_EQ(o.hostMusic, 0);
    // Kept apart from the value, so that an explicit 0 can be told from an option that was not
    // given.
    EXPECT_TRUE(o.hostMusicGiven);
    EXPECT_EQ(o.seed, 42);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1200);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.mute);
}

TEST(CommandLine, RejectsBadArgumentsWithOneLine) {
    // Besides unknown options and malformed or empty values, two combinations are refused: one
    // file as both script and record, and --screenshots without all it needs. Alone or with only
    // --autopilot it fails, while the full command in the test above, which has --headless too,
    // passes.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},           {"--lang", "fr"},        {"--host-music", "2"}, {"--seed", "-1"},
        {"--seed", "12x"},     {"--window", "10x10"},   {"--window", "720"},   {"--window", "axb"},
        {"--script"},          {"--script", "a", "--record", "a"},
        {"--data-dir", ""},    {"--record", ""},        {"--script", ""},      {"--resources", ""},
        {"--screenshots", "s"}, {"--screenshots", "s", "--autopilot"}, {"--headless", "--screenshots", ""},
    };
    for (const auto& args : bad) {
        skybolt::HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(CommandLine, TheManPageListsEveryOptionAndKeyOfTheHelp) {
    std::ifstream in(SKYBOLT_MAN_PAGE);
    std::stringstream page;
    page << in.rdbuf();
    const std::string man = page.str();
    // A page that cannot be opened reads as empty text, so this also catches a wrong path.
    ASSERT_FALSE(man.empty());
    // Matches only lines that start with two spaces and an option name. The name ends at the first
    // character that is not a lower-case letter or a hyphen, so a value after it is left out.
    const std::regex option(R"(^  (--[a-z-]+))");
    std::istringstream help(skybolt::commandLineHelp());
    int options = 0;
    for (std::string line; std::getline(help, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, option)) continue;
        std::string escaped;  // as roff writes it: \-\-name
        // Each hyphen gets a backslash, so --data-dir is looked up as \-\-data\-dir.
        for (char c : m[1].str()) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.find(escaped), std::string::npos) << m[1];
        ++options;
    }
    // If the layout of the help changed and no line matched, the loop would pass without having
    // checked anything.
    EXPECT_GT(options, 0);
    EXPECT_NE(man.find(".B F2"), std::string::npos);
}

TEST(ScriptLine, ParsesCommandsAndFormatsThemBack) {
    using Kind = skybolt::ScriptCommand::Kind;
    struct Case { const char* line; Kind kind; };
    const Case cases[] = {
        {"wait 1.5", Kind::Wait},        {"frames 12", Kind::Frames},  {"tap 240 400", Kind::Tap},
        {"down 1 2", Kind::Down},        {"move -3 4.25", Kind::Move}, {"up 0 800", Kind::Up},
        {"tilt -1 1", Kind::Tilt},       {"back", Kind::Back},         {"background", Kind::Background},
        {"foreground", Kind::Foreground}, {"surface", Kind::Surface},  {"screenshot a/b.png", Kind::Screenshot},
        {"dump -", Kind::Dump},          {"quit", Kind::Quit},          {"autopilot on", Kind::Autopilot},
        {"autopilot off", Kind::Autopilot}, {"checkpoint 300 0123456789abcdef", Kind::Checkpoint},
    };
    for (const Case& c : cases) {
        skybolt::ScriptCommand cmd, again;
        std::string error;
        ASSERT_TRUE(skybolt::parseScriptLine(c.line, cmd, error)) << c.line << ": " << error;
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        // The text must come back unchanged, including signs, fractions such as 4.25 and the full
        // checkpoint value.
        EXPECT_EQ(skybolt::formatScriptCommand(cmd), c.line);
    }
    skybolt::ScriptCommand cmd;
    std::string error;
    // A line with nothing but a comment is a success with kind None, so scripts may contain such
    // lines.
    EXPECT_TRUE(skybolt::parseScriptLine("   # only a comment", cmd, error));
    EXPECT_EQ(cmd.kind, Kind::None);
    // The comment has to be cut off before the arguments are counted, since surplus words are an
    // error, as in "back now".
    EXPECT_TRUE(skybolt::parseScriptLine("tap 10 20  # with a comment", cmd, error));
    EXPECT_EQ(cmd.kind, Kind::Tap);
}

TEST(ScriptLine, RejectsUnknownCommandsAndBadNumbers) {
    // Covers missing and surplus arguments, words in place of numbers, a negative or nan wait and
    // a fractional frame count. A checkpoint value needs all its hexadecimal digits: 0123 is too
    // short and the one ending in g has a foreign character.
    for (const char* line : {"jump", "wait", "wait x", "wait -1", "frames 1.5", "tap 1", "tap 1 y", "back now",
                             "wait nan", "dump", "autopilot", "autopilot yes", "checkpoint 300",
                             "checkpoint 300 0123", "checkpoint 300 0123456789abcdeg", "checkpoint -1 0123456789abcdef"}) {
        skybolt::ScriptCommand cmd;
        std::string error;
        EXPECT_FALSE(skybolt::parseScriptLine(line, cmd, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}
