// Runs the skybolt executable the way automation does and looks at what it
// prints, its exit status and the files it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "engine/assets/TextureFile.h"
#include "engine/services/Store.h"
#include "game/state/CGlobalData.h"
#include "tests/engine/support/TempDir.h"
#include "tests/support/RunCapture.h"

namespace {

namespace fs = std::filesystem;

// Starts the built executable as a child process in a temporary folder and checks its exit status,
// its two output streams and the files it leaves. gtest builds a new fixture for each test, so
// tests don't share a folder, but the runs inside one test do: reusing a --data-dir name lets a
// run see what the one before saved, and a new name gives a first run. Scripts arrive on standard
// input through run(), and the state comes back as the JSON text of a dump. The statuses expected
// here are 0 for a finished run, 2 for refused arguments and 3 for a script that fails.
class SkyboltRun : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so nothing runs with an empty path
    // as its folder.
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

    // The child's working folder is dir_, so a relative name on its command line and file() with
    // the same name mean the same file.
    fs::path file(const std::string& name) const { return dir_.file(name); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next run starts. Parent folders are not created: a caller needs create_directories first, or
    // the write silently does nothing.
    void write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }

    // Runs skybolt in the test folder with `args`; `script` (if any) goes to its standard input.
    // `env` is put before the command (assignments, or "env -u NAME ...").
    RunResult run(const std::string& args, const std::string& script = "", const std::string& env = "") const {
        // `env` has to come first: with "env -u NAME" it becomes the command itself and takes the
        // kDummyDevices assignments as its own arguments. The quotes keep a path with spaces in
        // one piece, while `args` is left for the shell to split.
        return runIn(dir_.path(), env + " " + kDummyDevices + "'" SKYBOLT_EXE "' " + args, script);
    }

    TempDir dir_;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// window.ini without the window's position (where the test display put it).
std::string sizeLines(const std::string& ini) {
    std::istringstream in(ini);
    std::string kept;
    // rfind with position 0 can match only at the start, so it is a prefix test. getline drops the
    // line break and it is added back, so a last line without one compares equal too.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("x=", 0) != 0 && line.rfind("y=", 0) != 0) kept += line + "\n";
    return kept;
}

}  // namespace

TEST_F(SkyboltRun, BadArgumentExitsTwoWithOneLine) {
    const RunResult r = run("--window 3x4");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has(r.err, "--window"));
    // The first line break is also the last character, which means exactly one line. An empty text
    // would pass as well, since npos equals 0 - 1 in size_t; the check before this one rules that
    // out.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(run("--headless --script missing.script").status, 2);
}

TEST_F(SkyboltRun, BadScriptLineStopsTheRunWithItsLineNumber) {
    RunResult r = run("--headless --data-dir data --script -", "# warm up\nframes 2\njump 1 2\ndump -\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "script:3: unknown command 'jump'\n");
    EXPECT_TRUE(r.out.empty());  // nothing after the bad line ran

    r = run("--headless --data-dir data --script -", "wait soon\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(has(r.err, "script:1: ")) << r.err;
}

TEST_F(SkyboltRun, HeadlessRunReachesTheMenuWithFirstRunSettings) {
    const RunResult r = run("--headless --data-dir data --script -", "wait 8\ndump -\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, R"("scene":"CMainUIScene")"));
    // 8 s at 60 steps a second are 480 frames. The comma in the pattern keeps a number such as
    // 4800 from matching.
    EXPECT_TRUE(has(r.out, R"("frame":480,)"));

    // Every key the global state persists, with the value a first run gives it.
    engine::Store::shared().reset();
    // This fills the store of the test process, not the child's. The store is emptied first, so
    // the entries compared below are just those the new singleton puts there.
    CGlobalData::resetSingleton();
    int keys = 0;
    for (const auto& [key, value] : engine::Store::shared().entries()) {
        std::string expected = "\"" + key + "\":";
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // bool needs its own branch: a stream would write it as 1 or 0, while the dump has
            // true or false.
            if constexpr (std::is_same_v<T, bool>) expected += v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>) expected += "\"" + v + "\"";
            else {
                std::ostringstream s;
                s << v;
                expected += s.str();
            }
        }, value);
        EXPECT_TRUE(has(r.out, expected)) << expected;
        ++keys;
    }
    // Without a lower bound the loop would pass with nothing compared if the store were empty.
    EXPECT_GT(keys, 20);
    EXPECT_TRUE(has(r.out, R"("shengyin":"MA==")"));  // 0, written through the encoded settings
    EXPECT_TRUE(fs::exists(file("data/settings.xml")));
}

TEST_F(SkyboltRun, RecordedInputReplaysToTheSameState) {
    const std::string script =
        "wait 7.5\n"
        "tap 240 400\n"
        "down 100 100\nframes 3\nmove 120 140\nframes 2\nup 120 140\n"
        "tilt 1 -1\nframes 4\ntilt 0 0\n"
        "back\nbackground\nframes 10\nforeground\nsurface\n"
        "wait 1\n"
        "dump first.json\n";
    RunResult r = run("--headless --seed 77 --data-dir a --record rec.script --script -", script);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string recording = readFile(file("rec.script"));
    // The wait of 7.5 s is recorded as 450 frames, and the tap as a press, one frame and a
    // release.
    EXPECT_TRUE(has(recording, "frames 450\ndown 240 400\nframes 1\nup 240 400\n")) << recording;

    // Folder b is new and the seed is the same, so the replay starts from the same first-run state
    // as the recorded run.
    r = run("--headless --seed 77 --data-dir b --script -", recording + "dump second.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string first = readFile(file("first.json"));
    // Two empty texts would compare equal below, so the first dump has to hold something.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, readFile(file("second.json")));
    EXPECT_TRUE(has(first, R"("event_come_to_foreground":1)"));
}

TEST_F(SkyboltRun, ScreenshotWorksHeadless) {
    const RunResult r = run("--headless --data-dir data --script -", "frames 2\nscreenshot shots/one.png\nquit\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = readFile(file("shots/one.png"));
    // More than the 8 bytes of a PNG signature; it also keeps substr(1, 3) within the text, as it
    // throws when the start lies past the end.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(SkyboltRun, WindowedRunTakesTheSameScript) {
    // SDL's dummy video driver gives a window without a display.
    const RunResult r = run("--window 240x400 --mute --data-dir data --script -", "frames 3\ndump -\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Even with a window the script counts steps and not time, so the frame number is exact.
    EXPECT_TRUE(has(r.out, R"("frame":3,)"));
    EXPECT_TRUE(has(r.out, R"("scene":"StartScene")"));
}

TEST_F(SkyboltRun, HelpAndVersion) {
    RunResult r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.out, "--headless"));
    r = run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("skybolt ", 0), 0u);
}

// Whatever is wrong with the saved settings or the pictures, the game reaches
// its menu; a settings file it cannot read is kept aside, never lost.
TEST_F(SkyboltRun, BadSettingsAndBrokenResourcesStillReachTheMenu) {
    const std::string toMenu = "wait 8.5\ndump -\n";
    struct Case {
        const char* what;
        std::string settings;  // written as data/settings.xml first; empty: none
    };
    // The first text is no XML at all; the second starts well and breaks off inside its second
    // element, after a complete PlayerPoint.
    const Case cases[] = {
        {"garbage", "\x01\x02not xml at all"},
        {"half written", "<?xml version=\"1.0\"?><settings><int key=\"PlayerPoint\" value=\"7\"/><bool ke"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, so a file set aside by the case before cannot
        // satisfy the check.
        fs::remove_all(file("data"));
        fs::create_directories(file("data"));
        write("data/settings.xml", c.settings);
        const RunResult r = run("--headless --data-dir data --script -", toMenu);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_TRUE(has(r.out, R"("scene":"CMainUIScene")")) << c.what;
        EXPECT_TRUE(has(r.out, R"("isExisted":true)")) << c.what;  // started from first-run values
        bool setAside = false;
        // Only the start of the name is fixed, so whatever follows "corrupt" may vary. The content
        // must equal the damaged text byte for byte.
        for (const auto& entry : fs::directory_iterator(file("data")))
            if (entry.path().filename().string().rfind("settings.xml.corrupt", 0) == 0)
                setAside = readFile(entry.path()) == c.settings;
        EXPECT_TRUE(setAside) << c.what << ": the unreadable file is kept";
    }

    // A data folder that cannot be created (its parent is a file): play goes on.
    write("blocker", "a file, not a folder");
    RunResult r = run("--headless --data-dir blocker/data --script -", toMenu);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, R"("scene":"CMainUIScene")"));

    // Resources that are missing or broken: empty sprites, no crash.
    fs::create_directories(file("res/MyUI"));
    // The damage sits at different stages: a picture that doesn't decode, a sheet description that
    // breaks off, and a complete description whose texture is broken.
    write("res/MainBG.jpg", "not a picture");
    write("res/MyUI/MyUI.plist", "<sheet texture=\"MyUI.png\" width=\"8\"><frame name=\"MainBG.png\" x=\"0\"");
    write("res/MyUI/MyUI_2.plist", "<sheet texture=\"MyUI_2.png\" width=\"64\" height=\"64\">"
                                   "<frame name=\"MainBG.png\" x=\"0\" y=\"0\" w=\"480\" h=\"800\"/></sheet>");
    write("res/MyUI/MyUI_2.png", "\x89PNG broken");
    r = run("--headless --data-dir data2 --resources res --script -", toMenu + "screenshot shot.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, R"("scene":"CMainUIScene")"));
    EXPECT_TRUE(fs::exists(file("shot.png")));
}

// Key presses, pad buttons, the stick, taps and focus loss at fixed steps.
const char* const kControlScript =
    "wait 6.5\n"
    "press right\nframes 20\npress w\nframes 5\nrelease right\nrelease w\n"
    "stick 0.5 -0.5\nframes 7\nstick 0 0\n"
    "press space\nframes 1\nrelease space\npress pad-south\nrelease pad-south\n"
    "press left\nrelease left\nfocuslost\npress enter\nrelease enter\n"
    "tap 240 400\nwait 2\n"
    "dump -\n";

TEST_F(SkyboltRun, EveryDisplayRateGivesTheHeadlessGame) {
    const RunResult headless = run("--headless --seed 5 --data-dir a --script -", kControlScript);
    ASSERT_EQ(headless.status, 0) << headless.err;
    // 390 frames for the 6.5 s, then 20 + 5 + 7 + 1 = 33, one for the tap and 120 for the last 2
    // s: 544. Presses, releases and focus loss take no frame.
    EXPECT_TRUE(has(headless.out, R"("frame":544,)")) << headless.out.substr(0, 200);
    for (const char* hz : {"30", "60", "144"}) {
        SCOPED_TRACE(hz);
        // A folder per rate, so no run starts from settings saved by another.
        const std::string data = std::string("--data-dir hz") + hz;
        const RunResult paced = run("--headless --seed 5 " + data + " --display-hz " + hz + " --script -", kControlScript);
        ASSERT_EQ(paced.status, 0) << paced.err;
        // The whole dump must match, however the steps are spread over the display frames: two a
        // frame at 30 Hz, none or one at 144 Hz.
        EXPECT_EQ(paced.out, headless.out);
    }
}

TEST_F(SkyboltRun, KeysAndPadButtonsRecordAndReplay) {
    RunResult r = run("--headless --seed 9 --data-dir a --record rec.script --script -", kControlScript);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string recording = readFile(file("rec.script"));
    EXPECT_TRUE(has(recording, "frames 390\npress right\nframes 20\npress w\nframes 5\nrelease right\nrelease w\n"))
        << recording;
    EXPECT_TRUE(has(recording, "stick 0.5 -0.5\nframes 7\nstick 0 0\n")) << recording;
    EXPECT_TRUE(has(recording, "focuslost\n")) << recording;
    const RunResult replay = run("--headless --seed 9 --data-dir b --script -", recording + "dump -\n");
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, r.out);
    EXPECT_EQ(run("--headless --script -", "press jump\n").err, "script:1: unknown control 'jump'\n");
}

TEST_F(SkyboltRun, AWindowPlaysTheKeyScriptAndRemembersItsSize) {
    // SDL's dummy video driver: a window without a display; the real clock paces the steps.
    const std::string keys =
        "frames 5\npress right\nframes 20\npress w\nframes 5\nrelease right\nrelease w\n"
        "press space\nrelease space\nfocuslost\npress escape\nrelease escape\nframes 5\ndump -\n";
    RunResult r = run("--mute --seed 5 --data-dir w --script -", keys + "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // 5 + 20 + 5 + 5 = 35 frames; the key events between them add none.
    EXPECT_TRUE(has(r.out, R"("frame":35,)")) << r.out.substr(0, 200);
    const RunResult headless = run("--headless --seed 5 --data-dir h --script -", keys);
    EXPECT_EQ(r.out, headless.out);
    // The dummy display is 1024 x 768: the window fits into its usable area.
    EXPECT_EQ(sizeLines(readFile(file("w/window.ini"))), "width=480\nheight=768\nfullscreen=0\ninteger_scale=0\n");
    r = run("--mute --window 16384x16384 --data-dir w --script -", "frames 1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sizeLines(readFile(file("w/window.ini"))), "width=1024\nheight=768\nfullscreen=0\ninteger_scale=0\n");

    // A size given once is kept for the next run; a damaged file gives the default.
    r = run("--mute --window 300x500 --data-dir w --script -", "frames 1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // No --window here, so 300 x 500 can only come from the file that the run before wrote.
    r = run("--mute --data-dir w --script -", "frames 1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sizeLines(readFile(file("w/window.ini"))), "width=300\nheight=500\nfullscreen=0\ninteger_scale=0\n");
    // Full screen is remembered with the windowed size, not the screen's.
    r = run("--mute --fullscreen --data-dir w --script -", "frames 1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sizeLines(readFile(file("w/window.ini"))), "width=300\nheight=500\nfullscreen=1\ninteger_scale=0\n");
    // The unreadable height discards the good width too: the size returns to 480 x 800, which the
    // display cuts to 480 x 768. A fullscreen value of 2 counts as off.
    write("w/window.ini", "width=300\nheight=\x7f\x7f\nfullscreen=2\n");
    r = run("--mute --data-dir w --script -", "frames 1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sizeLines(readFile(file("w/window.ini"))), "width=480\nheight=768\nfullscreen=0\ninteger_scale=0\n");
    // Headless runs leave it alone.
    r = run("--headless --window 600x1000 --data-dir w --script -", "frames 1\n");
    EXPECT_EQ(sizeLines(readFile(file("w/window.ini"))), "width=480\nheight=768\nfullscreen=0\ninteger_scale=0\n");
}

TEST_F(SkyboltRun, RecordingCannotReplaceTheScriptUnderAnotherName) {
    write("s.txt", "frames 2\nquit\n");
    // Both names lead to s.txt without being spelled like it, so comparing the argument texts
    // would not be enough.
    for (const char* record : {"./s.txt", "link.txt"}) {
        if (std::string(record) == "link.txt") fs::create_symlink(file("s.txt"), file("link.txt"));
        const RunResult r = run(std::string("--headless --data-dir data --script s.txt --record ") + record);
        EXPECT_EQ(r.status, 2) << record;
        EXPECT_TRUE(has(r.err, "different files")) << r.err;
        // The refusal has to come before the recording is opened for writing, or the script would
        // already be emptied.
        EXPECT_EQ(readFile(file("s.txt")), "frames 2\nquit\n");
    }
}

TEST_F(SkyboltRun, UnreadableScriptExitsTwoWithAMessage) {
    fs::create_directory(file("folder"));
    const RunResult r = run("--headless --data-dir data --script folder");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has(r.err, "cannot read the script 'folder'")) << r.err;
}

TEST_F(SkyboltRun, NulByteOrHugeLineStopsTheRunWithItsLineNumber) {
    // The length is given because a string built from a plain literal ends at its first NUL byte,
    // and the text after it would never reach the child.
    RunResult r = run("--headless --data-dir data --script -", std::string("frames 1\nwait 1\0garbage\ndump -\n", 27));
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(has(r.err, "script:2: ")) << r.err;
    EXPECT_TRUE(r.out.empty());
    r = run("--headless --data-dir data --script -", std::string("dump X\0/rest\n", 13));
    EXPECT_EQ(r.status, 3);
    // A file named X would mean the name had been cut at the NUL byte and the rest of the line
    // ignored.
    EXPECT_FALSE(fs::exists(file("X")));

    r = run("--headless --data-dir data --script -", "frames 1\n" + std::string(1 << 20, 'w') + "\ndump -\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(has(r.err, "script:2: ")) << r.err.substr(0, 200);
    // The bad line is 1,048,576 characters long, so a message under 200 cannot be quoting it
    // whole.
    EXPECT_LT(r.err.size(), 200u);
    EXPECT_TRUE(r.out.empty());
}

TEST_F(SkyboltRun, NoDataFolderIsReportedOnce) {
    // With no --data-dir, the three variables are removed so that the test machine's own
    // environment cannot supply a folder.
    const RunResult r = run("--headless --script -", "frames 2\n", "env -u HOME -u XDG_DATA_HOME -u SKYBOLT_DATA_DIR");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.err, "progress will not be saved")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(SkyboltRun, UnknownLanguageInTheEnvironmentIsReportedOnce) {
    // 9 s are 540 steps, enough for a message repeated at each step or scene to show in the count.
    const RunResult r = run("--headless --data-dir data --script -", "wait 9\n", "SKYBOLT_LANG=fr");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.err, "SKYBOLT_LANG")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(run("--headless --data-dir data --script -", "wait 9\n", "SKYBOLT_LANG=zh").err, "");
}

TEST_F(SkyboltRun, SoundOptionKeptFromTheLastRunUnlessTheCommandLineAnswers) {
    const std::string toMenu = "wait 8\ndump -\n";
    RunResult r = run("--headless --data-dir data --script -", toMenu);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, R"("soundOn":true)"));  // a first run asks, and the host says yes

    // The player switched sound off and closed the game.
    engine::Store::shared().open(file("data").string());
    engine::Store::shared().setBool("Music", false);
    // The next run reads the file, not this process's memory, so the change must be on disk before
    // it starts.
    ASSERT_TRUE(engine::Store::shared().flush());
    // The store is shared by the whole test process; emptying it keeps these settings from later
    // tests.
    engine::Store::shared().reset();

    r = run("--headless --data-dir data --script -", toMenu);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, R"("soundOn":false)"));
    // The file still says false, so a true here comes from the command line taking precedence.
    r = run("--headless --data-dir data --host-music 1 --script -", toMenu);
    EXPECT_TRUE(has(r.out, R"("soundOn":true)"));
}

TEST_F(SkyboltRun, HeadlessAutopilotPlayShowsTheBattleFromItsFirstScreenshot) {
    const RunResult r = run("--headless --battle 1 --autopilot --seed 1 --data-dir data --screenshots shots");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "autopilot: level 1 ")) << r.out;
    const std::optional<engine::DecodedImage> first = engine::decodeImage(file("shots/battle-001.png").string());
    ASSERT_TRUE(first);
    long long light = 0;
    // Adds the three low bytes of each pixel and leaves out the top one. A black pixel gives 0 and
    // a white one 765, so an average above 150 means about 50 per channel.
    for (uint32_t p : first->rgba) light += (p & 0xff) + ((p >> 8) & 0xff) + ((p >> 16) & 0xff);
    EXPECT_GT(light / (long long)first->rgba.size(), 150) << "not the fade's black";
    EXPECT_TRUE(fs::exists(file("shots/battle-result.png")));
}

TEST_F(SkyboltRun, ASoundSystemWithoutACardCostsOneLine) {
    // Where ALSA finds no card its library prints a line per probe; where it finds one, nothing.
    const RunResult r = runIn(dir_.path(), "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa '" SKYBOLT_EXE
                                           "' --window 240x400 --data-dir data --script -",
                              "frames 1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // At most one line rather than exactly one, so the test holds on machines with a sound card
    // and without.
    EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(has(r.err, "ALSA lib")) << r.err;
}

TEST_F(SkyboltRun, AWindowOpensWhereItWasLastTime) {
    fs::create_directories(file("w"));
    write("w/window.ini", "width=300\nheight=500\nfullscreen=0\nx=100\ny=50\n");
    RunResult r = run("--mute --data-dir w --script -", "frames 1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The leading line break ties x= to the start of a line, and the pattern also fixes that y
    // follows directly.
    EXPECT_TRUE(has(readFile(file("w/window.ini")), "\nx=100\ny=50\n")) << readFile(file("w/window.ini"));
    write("w/window.ini", "width=300\nheight=500\nfullscreen=0\nx=-90000\ny=50\n");  // no display there now
    r = run("--mute --data-dir w --script -", "frames 1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the old position is ruled out; where the window goes instead is left open.
    EXPECT_FALSE(has(readFile(file("w/window.ini")), "x=-90000")) << readFile(file("w/window.ini"));
}
