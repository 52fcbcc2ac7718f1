#pragma once
// The desktop host's command line.

#include <optional>
#include <string>

namespace skybolt {

struct HostOptions {
    bool headless = false;
    std::string scriptPath;   // "-" is standard input
    std::string recordPath;
    std::string dataDir;
    std::string resourcesDir;
    std::string language;     // "en", "zh" or empty (from the environment)
    // The host's answer to "is_open_music" when given; without it the host
    // answers 1 on a first run (no settings kept yet) and leaves the stored
    // option alone afterwards.
    int hostMusic = 1;
    bool hostMusicGiven = false;
    std::optional<long long> seed;
    int windowWidth = 480;
    int windowHeight = 800;
    bool fullscreen = false;
    // --window / --fullscreen given: they win over the size and mode kept from the last run.
    bool windowGiven = false;
    bool fullscreenGiven = false;
    bool integerScale = false;  // whole-number scales only (remembered)
    // For tests: a display of this many frames per second, on a simulated clock (0 = none).
    int displayHz = 0;
    bool mute = false;
    int battleLevel = 0;  // 1-8: open this battle after the start scene; 0: the main menu
    int battlePlane = 0;  // 0-5, with battleLevel
    bool planeGiven = false;
    bool autopilot = false;     // the autopilot flies every battle
    std::string screenshotsDir; // headless autopilot play: a screenshot every 10 s of play here
    bool showHelp = false;
    bool showVersion = false;
};

// Parses argv into `options`. On a bad argument returns false with a one-line message in `error`.
bool parseCommandLine(int argc, const char* const* argv, HostOptions& options, std::string& error);

const char* commandLineHelp();
// "skybolt <version>".
const char* commandLineVersion();

}  // namespace skybolt
