// Recordings carry checkpoints of the battle's state; a replay checks them.
// The autopilot's flight is recorded as one "autopilot on" line and flown
// again on replay, so the checkpoints also prove the pilot deterministic.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/engine/support/TempDir.h"
#include "tests/support/RunCapture.h"

namespace {

// Runs the real program inside a temporary folder, so the relative names in the arguments and
// those given to read and write mean the same files. GoogleTest builds a new fixture for each
// test, so rec.script and play can be reused between tests.
class ReplayCheck : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so nothing runs without a folder.
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
    std::string read(const std::string& name) const { return readFile(dir_.file(name)); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // later run reads it.
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir_.file(name)) << text; }
    // `script` is the text for a run that reads its commands with "--script -"; the quotes keep a
    // program path with spaces in one piece.
    RunResult run(const std::string& args, const std::string& script = "") const {
        return runIn(dir_.path(), kDummyDevices + std::string("'" SKYBOLT_EXE "' ") + args, script);
    }
    // A windowed battle flown by the autopilot for 1300 frames, recorded.
    std::string recordWindowedFlight() const {
        // A simulated 30-Hz display: two steps a drawn frame, as fast as the machine goes.
        const RunResult r = run("--window 240x400 --display-hz 30 --mute --seed 5 --battle 1 --autopilot --data-dir rec "
                                "--record rec.script --script -",
                                "frames 1300\nquit\n");
        // EXPECT and not ASSERT: the fatal form returns without a value, which a function
        // returning a string does not allow.
        EXPECT_EQ(r.status, 0) << r.err;
        return read("rec.script");
    }

    TempDir dir_;
};

// Counts matches that do not overlap.
int count(const std::string& text, const std::regex& re) {
    return int(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// Matches a whole line by taking the newline on both sides. Two checkpoint lines in a row would
// share a newline and count as one, so this relies on other lines standing between them.
const std::regex kCheckpoint(R"(\ncheckpoint (\d+) [0-9a-f]{16}\n)");

}  // namespace

TEST_F(ReplayCheck, AWindowedAutopilotFlightReplaysHeadlessWithoutADesync) {
    const std::string recording = recordWindowedFlight();
    EXPECT_NE(recording.find("\nautopilot on\n"), std::string::npos) << recording;
    // The battle opens after the 6-s start scene and its fade: checkpoints at 600, 900 and 1200.
    EXPECT_EQ(count(recording, kCheckpoint), 3) << recording;
    EXPECT_NE(recording.find("\ncheckpoint 600 "), std::string::npos) << recording;

    // The replay has neither the window nor the 30-Hz pacing. Its standard error must be empty, so
    // even a notice fails the test.
    write("replay.script", recording);
    const RunResult r = run("--headless --seed 5 --battle 1 --data-dir play --script replay.script");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(ReplayCheck, AnAlteredRecordingStopsWithStatusFour) {
    const std::string recording = recordWindowedFlight();
    // Changes the first hash digit and keeps it valid hex: '0' becomes '1', anything else becomes
    // '0'. The text must contain the checkpoint at 600.
    const auto flipHashDigit = [](std::string text) {
        const std::size_t at = text.find("checkpoint 600 ") + std::string("checkpoint 600 ").size();
        text[at] = text[at] == '0' ? '1' : '0';
        return text;
    };
    struct Case {
        const char* what;
        std::string script;
        const char* seed;
        const char* message;  // the whole standard error, when it is known
    };
    // regex_replace returns the text unchanged when nothing matches; such a replay would end with
    // status 0, so expecting 4 also shows that the edit took place. A checkpoint moved to 901 is
    // reported at 900. With the frames before 1200 cut to 2, the frame of the desync is not
    // pinned, hence no message.
    const Case cases[] = {
        {"a checkpoint's frame", std::regex_replace(recording, std::regex("checkpoint 900 "), "checkpoint 901 "), "5",
         "replay: desync at frame 900\n"},
        {"a checkpoint's hash", flipHashDigit(recording), "5", "replay: desync at frame 600\n"},
        {"the frames before a checkpoint",
         std::regex_replace(recording, std::regex("\nframes (\\d+)\ncheckpoint 1200 "), "\nframes 2\ncheckpoint 1200 "), "5",
         nullptr},
        {"another seed", recording, "6", "replay: desync at frame 600\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("altered.script", c.script);
        // A fresh folder each time: a replay starts from the recording's (first-run) settings.
        const RunResult r = run(std::string("--headless --seed ") + c.seed + " --battle 1 --data-dir play" +
                                std::to_string(++n) + " --script altered.script");
        EXPECT_EQ(r.status, 4) << r.err;
        // rfind with position 0 tests for a prefix; this is the only check on the text when the
        // case has no message.
        EXPECT_EQ(r.err.rfind("replay: desync at frame ", 0), 0u) << r.err;
        if (c.message) {
            EXPECT_EQ(r.err, c.message);
        }
    }
}

TEST_F(ReplayCheck, ARecordingNamesItsRunAndReplaysFromItselfAlone) {
    // Progress that shapes the battle: armour, and steering by tilt.
    std::filesystem::create_directories(dir_.file("rec"));
    // Must be written before the recording run, which takes its settings from this folder.
    write("rec/settings.xml", "<settings><int key=\"PlayerArmor\" value=\"3\"/><bool key=\"Gravity\" value=\"true\"/>"
                              "<string key=\"Name\" value=\"x\"/></settings>");
    RunResult r = run("--headless --seed 11 --battle 2 --plane 1 --lang zh --autopilot --data-dir rec --record rec.script "
                      "--script -",
                      "frames 700\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string recording = read("rec.script");
    // The run line also states --host-music, which was not given on the command line.
    EXPECT_NE(recording.find("\n# run --seed 11 --battle 2 --plane 1 --lang zh --host-music 1\n"), std::string::npos)
        << recording;
    // The two lines must be adjacent and in this order, although settings.xml lists PlayerArmor
    // first.
    EXPECT_NE(recording.find("\n# setting bool Gravity true\n# setting int PlayerArmor 3\n"), std::string::npos)
        << recording;
    EXPECT_TRUE(std::regex_search(recording, std::regex(R"(\n# end 700 [0-9a-f]{16}\n$)"))) << recording;
    write("replay.script", recording);
    // No seed, battle, plane, language or autopilot is given, and the play folder has no settings,
    // so all of them must come from the recording; a wrong one could show up as a desync and
    // status 4.
    r = run("--headless --data-dir play --script replay.script");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "skybolt: replaying with the recording's settings; progress will not be saved\n");
}

TEST_F(ReplayCheck, ARecordingCutShortOrEndingElsewhereIsRefused) {
    RunResult r = run("--headless --seed 3 --data-dir rec --record rec.script --script -", "frames 600\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string recording = read("rec.script");
    // Fatal, because the cases below edit just these two lines. This run has no battle, and its
    // end line has "-" where the battle above has a hash.
    ASSERT_NE(recording.find("\nframes 600\n# end 600 -\n"), std::string::npos) << recording;
    struct Case {
        const char* what;
        std::string script;
        int status;
        const char* message;
    };
    // Cutting "frames 600" to "frames 60" leaves a valid command, so only the absent end line
    // shows the loss. Status 2 goes with a recording cut short or a bad run line, 3 with a
    // malformed end line and 4 with a desync.
    const Case cases[] = {
        {"cut inside its last line", std::regex_replace(recording, std::regex("frames 600\n# end 600 -\n"), "frames 60"), 2,
         "is cut short"},
        {"without its end line", std::regex_replace(recording, std::regex("# end 600 -\n"), ""), 2, "is cut short"},
        {"ending at another frame", std::regex_replace(recording, std::regex("# end 600"), "# end 601"), 4,
         "replay: desync at the end (frame 600, recorded 601)"},
        {"a damaged end line", std::regex_replace(recording, std::regex("# end 600 -"), "# end 6x0 -"), 3,
         "is not '# end FRAMES HASH'"},
        {"a damaged run line", std::regex_replace(recording, std::regex("# run --seed 3"), "# run --seed x"), 2,
         "has a bad run line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("altered.script", c.script);
        r = run("--headless --data-dir play --script altered.script");
        EXPECT_EQ(r.status, c.status) << r.err;
        // Looks for a part of the message, so the text around it is not pinned.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // A replay in a folder whose settings differ from the recording's plays with the recording's
    // and leaves the folder's file alone.
    std::filesystem::create_directories(dir_.file("progress"));
    write("progress/settings.xml", "<settings><int key=\"PlayerArmor\" value=\"5\"/></settings>");
    write("replay.script", recording);
    r = run("--headless --data-dir progress --script replay.script");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "skybolt: replaying with the recording's settings; progress will not be saved\n");
    // Compares the file's text, so writing the same settings back in another layout would fail
    // too.
    EXPECT_EQ(read("progress/settings.xml"), "<settings><int key=\"PlayerArmor\" value=\"5\"/></settings>");

    // A hand-written script is no recording: it needs no end line.
    write("plain.script", "# a comment\nframes 2\n");
    // Its first line starts with '#' like a recording's own header lines, so that sign alone must
    // not make a script count as a recording.
    EXPECT_EQ(run("--headless --data-dir play --script plain.script").status, 0);
}
