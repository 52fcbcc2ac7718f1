// Input that must not mislead: numbers in plain decimal only, NUL bytes and
// huge lines refused, one file under two names recognised, messages that
// quote only a short excerpt of what they refuse.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/desktop/CommandLine.h"
#include "host/desktop/ScriptCommand.h"
#include "host/desktop/ScriptReader.h"
#include "tests/engine/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Puts the program name in front, since parseCommandLine takes its arguments in the shape main
// receives them. The list is taken by value, so the insertion stays local.
bool parse(std::vector<const char*> args, skybolt::HostOptions& o, std::string& error) {
    args.insert(args.begin(), "skybolt");
    return skybolt::parseCommandLine(int(args.size()), args.data(), o, error);
}

// The parsed command is dropped: the tests here judge only whether a line is accepted and what the
// message says.
bool parseLine(const std::string& line, std::string& error) {
    skybolt::ScriptCommand c;
    return skybolt::parseScriptLine(line, c, error);
}

}  // namespace

TEST(InputSafety, NumbersArePlainDecimalOnly) {
    // Strict number forms: no hex, no plus sign in front, no comma for the point, and an exponent
    // needs its digits. Frame counts are narrower still, refusing an exponent and even "-0".
    for (const char* line : {"wait 0x10", "wait +5", "wait inf", "wait 1e", "wait .", "wait -", "frames 1e3",
                             "frames +3", "frames 0x10", "frames -0", "tap 0x10 5", "tap 5 +5", "move 1,5 2"}) {
        std::string error;
        EXPECT_FALSE(parseLine(line, error)) << line;
    }
    // The other side of the same rules: a bare point on either end is fine, leading zeros stay
    // decimal, and real-valued arguments may have a minus sign or an exponent, as in "1E+2" and
    // "-0".
    for (const char* line : {"wait 1.5", "wait 0", "wait 2.", "wait .5", "wait 1e-05", "frames 007", "tap -3 4.25",
                             "tilt 1E+2 -0"}) {
        std::string error;
        EXPECT_TRUE(parseLine(line, error)) << line << ": " << error;
    }
    // The last seed, about 1e20, is above the largest unsigned 64-bit value (about 1.8e19), so it
    // must be refused and not wrapped or clamped to another seed.
    for (const char* seed : {" 12", "+5", "0x10", "12 ", "1e3", "99999999999999999999"}) {
        skybolt::HostOptions o;
        std::string error;
        EXPECT_FALSE(parse({"--seed", seed}, o, error)) << seed;
    }
    skybolt::HostOptions o;
    std::string error;
    EXPECT_FALSE(parse({"--window", "+480x800"}, o, error));
    EXPECT_FALSE(parse({"--window", "480x 800"}, o, error));
}

TEST(InputSafety, LineWithANulByteIsRefused) {
    // The explicit lengths keep the bytes after the NUL: "wait 1" is 6, the NUL 1 and "garbage" 7,
    // which makes 14. Built without a length, the string would end at the NUL and become the valid
    // line "wait 1". The last line has its NUL after a '#', and it is refused there too.
    for (const std::string& line : {std::string("wait 1\0garbage", 14), std::string("dump X\0/rest", 12),
                                    std::string("back # \0", 8)}) {
        std::string error;
        EXPECT_FALSE(parseLine(line, error)) << line;
        EXPECT_NE(error.find("NUL"), std::string::npos) << error;
    }
}

TEST(InputSafety, MessagesQuoteOnlyAShortExcerpt) {
    const std::string huge(100000, 'z');
    std::string error;
    EXPECT_FALSE(parseLine(huge, error));
    EXPECT_LT(error.size(), 200u) << error.size();
    EXPECT_FALSE(parseLine("wait " + huge, error));
    EXPECT_LT(error.size(), 200u);
    // Escape followed by "[2J" clears a terminal, so the message may quote the word but not the
    // raw escape byte.
    EXPECT_FALSE(parseLine("jump\x1b[2J", error));
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    skybolt::HostOptions o;
    EXPECT_FALSE(parse({huge.c_str()}, o, error));
    EXPECT_LT(error.size(), 200u);
    EXPECT_FALSE(parse({"--lang", huge.c_str()}, o, error));
    EXPECT_LT(error.size(), 200u);
}

TEST(InputSafety, RecordingOverTheScriptUnderAnotherNameIsRefused) {
    TempDir dir;
    std::ofstream(dir.file("s.txt")) << "quit\n";
    fs::create_symlink(dir.file("s.txt"), dir.file("link.txt"));
    fs::create_hard_link(dir.file("s.txt"), dir.file("hard.txt"));
    // The cases use relative names, and the working directory belongs to the whole process, so it
    // is put back at the end for the tests that follow.
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    struct Case { const char* script; const char* record; bool same; };
    // `same` means both names lead to one file, and then parsing must fail. new.txt does not exist
    // yet and is allowed; other.txt has the same text as s.txt but is another file, so comparing
    // contents would give the wrong answer.
    const Case cases[] = {{"s.txt", "./s.txt", true},    {"s.txt", "link.txt", true}, {"s.txt", "hard.txt", true},
                          {"./s.txt", "../" , false},    {"s.txt", "new.txt", false}, {"s.txt", "sub/../s.txt", true},
                          {"s.txt", "other.txt", false}};
    // "sub/../s.txt" resolves only while sub exists.
    fs::create_directory("sub");
    std::ofstream("other.txt") << "quit\n";
    for (const Case& c : cases) {
        skybolt::HostOptions o;
        std::string error;
        EXPECT_EQ(parse({"--script", c.script, "--record", c.record}, o, error), !c.same) << c.script << " " << c.record;
    }
    fs::current_path(old);
}

TEST(InputSafety, ScriptReaderRefusesFoldersAndHugeLines) {
    TempDir dir;
    // On Linux a folder can be opened for reading and fails only at the first read, so open has to
    // report it itself.
    skybolt::ScriptReader folder;
    std::string error;
    EXPECT_FALSE(folder.open(dir.path(), error));
    EXPECT_EQ(error, "Is a directory");

    // Only the newline is cut from a line: the '\r' stays and the empty line is returned as a
    // line. The 200000-character line is the fourth, and lineNumber counts it although it is
    // refused.
    std::ofstream(dir.file("s.txt")) << "wait 1\r\n\nframes 2\n" << std::string(200000, 'x') << "\nquit\n";
    skybolt::ScriptReader reader;
    ASSERT_TRUE(reader.open(dir.file("s.txt"), error));
    std::string line;
    const std::vector<std::string> expected = {"wait 1\r", "", "frames 2"};
    for (const std::string& want : expected) {
        ASSERT_EQ(reader.next(line, error), skybolt::ScriptReader::Status::Line);
        EXPECT_EQ(line, want);
    }
    EXPECT_EQ(reader.next(line, error), skybolt::ScriptReader::Status::TooLong);
    EXPECT_EQ(reader.lineNumber(), 4);

    // A last line without a newline still counts as a line, and End repeats however often next is
    // called after it.
    std::ofstream(dir.file("last.txt")) << "a\nb";
    skybolt::ScriptReader last;
    ASSERT_TRUE(last.open(dir.file("last.txt"), error));
    ASSERT_EQ(last.next(line, error), skybolt::ScriptReader::Status::Line);
    ASSERT_EQ(last.next(line, error), skybolt::ScriptReader::Status::Line);
    EXPECT_EQ(line, "b");
    EXPECT_EQ(last.next(line, error), skybolt::ScriptReader::Status::End);
    EXPECT_EQ(last.next(line, error), skybolt::ScriptReader::Status::End);
}
