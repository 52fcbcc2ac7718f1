/*
 * Turns argv into HostOptions in one pass from left to right, then checks the options that depend
 * on each other. Small helpers fetch an option's value and check its form, and the first problem
 * ends the parse with a message in `error`. User text quoted in those messages goes through
 * excerpt. The help text and the version string are fixed literals, so printing them needs no
 * parsing state.
 */
#include "host/desktop/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game/state/LevelRules.h"
#include "host/desktop/TextExcerpt.h"

namespace skybolt {
namespace {

// Plain decimal digits only: no sign, blanks or "0x".
bool parseInteger(const char* text, long long& out) {
    // An empty string must be refused here: the digit loop would pass it, and strtoll would return
    // 0 with `end` on the terminator, making "" look like a valid zero.
    if (!text || !*text) return false;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
    }
    // strtoll reports overflow through errno but leaves it alone on success, so an old error has
    // to be cleared first. "99999999999999999999" is all digits yet sets ERANGE and is refused.
    // `out` is written only on success.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// The same file under two names (links, "./", another folder): the same
// device and inode, or the same resolved path when one does not exist yet.
// Standard input stands for the file it was redirected from. Only a regular
// file can be lost by recording over it.
bool sameFile(const std::string& script, const std::string& record) {
    struct stat a {}, b {};
    // "-" has no path to look up, so the open descriptor is examined instead; with "< run.txt"
    // that yields the device and inode of run.txt itself.
    const bool haveScript = script == "-" ? ::fstat(STDIN_FILENO, &a) == 0 : ::stat(script.c_str(), &a) == 0;
    // When both exist, this comparison settles the matter and also catches hard links, which no
    // path comparison could. Naming a device such as /dev/null for both is allowed, because it is
    // not a regular file.
    if (haveScript && ::stat(record.c_str(), &b) == 0)
        return S_ISREG(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // Standard input has no name to compare with a recording that cannot be looked up.
    if (script == "-") return false;
    std::error_code ec1, ec2;
    // weakly_canonical accepts a path whose last parts do not exist yet, resolving links in the
    // part that does. The error_code overloads keep a file system error from throwing; if either
    // path fails, the names are compared as typed.
    const std::filesystem::path p = std::filesystem::weakly_canonical(script, ec1);
    const std::filesystem::path q = std::filesystem::weakly_canonical(record, ec2);
    return ec1 || ec2 ? script == record : p == q;
}

// Splits at the first lower-case "x" and requires digits alone on both sides. "480x800" gives 480
// and 800, while "480x800x2" fails because "800x2" is not a number. The outputs are set only when
// everything passes, so a refused size leaves the caller's values unchanged.
bool parseWindowSize(const char* text, int& w, int& h) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string left(text, x);
    long long lw = 0, lh = 0;
    if (!parseInteger(left.c_str(), lw) || !parseInteger(x + 1, lh)) return false;
    // The upper bound also makes the narrowing to int below lossless. The smallest size, 48 x 80,
    // is a tenth of the default 480 x 800.
    if (lw < 48 || lh < 80 || lw > 16384 || lh > 16384) return false;
    w = int(lw);
    h = int(lh);
    return true;
}

}  // namespace

// The limits and defaults in this text are typed by hand, so a change to a range or default must
// be repeated here. The adjacent pieces join into one literal, so the returned pointer stays valid
// for the whole run and must not be freed.
const char* commandLineHelp() {
    return "Usage: skybolt [options]\n"
           "\n"
           "Plays Skybolt in a window, or runs it headless for automation.\n"
           "\n"
           "  --headless          no window; frames step exactly 1/60 s as fast as possible\n"
           "  --script FILE       run the commands of FILE ('-' = standard input)\n"
           "  --record FILE       write the player's input as a replayable script\n"
           "  --data-dir DIR      where the settings are kept\n"
           "                      (default $SKYBOLT_DATA_DIR, $XDG_DATA_HOME/skybolt, ~/.local/share/skybolt)\n"
           "  --resources DIR     where the built pictures and sounds are (default $SKYBOLT_RESOURCES,\n"
           "                      then the build or install location)\n"
           "  --lang en|zh        the device language (default $SKYBOLT_LANG, then $LANGUAGE, $LC_ALL, $LANG)\n"
           "  --host-music 0|1    the host's answer when the game asks whether sound is wanted (default: 1 on a first run, then the stored option)\n"
           "  --seed N            fix the millisecond clock that seeds the random generator\n"
           "  --window WxH        window size in pixels (default: the last run's, else 480x800)\n"
           "  --fullscreen        start in full screen (F11 or Alt+Enter toggles; remembered)\n"
           "  --integer-scale     scale the picture by whole numbers only, where 1x fits (remembered)\n"
           "  --mute              no audio device; sounds are only counted\n"
           "  --display-hz HZ     for tests: pace the steps by a simulated HZ display clock\n"
           "  --battle LEVEL      after the start scene open the battle of LEVEL (1-8) instead of the menu\n"
           "  --plane N           with --battle: fly plane N (0-5; default 0)\n"
           "  --autopilot         the autopilot flies every battle (F2 in a window switches it); headless\n"
           "                      without a script, it plays the battle to its result and prints a summary\n"
           "  --screenshots DIR   with --autopilot headless: a screenshot every 10 s of play into DIR\n"
           "  --help, --version\n"
           "\n"
           "Script commands, one per line ('#' starts a comment; points are logical 480 x 800, origin lower left):\n"
           "  wait SECONDS | frames N | tap X Y | down X Y | move X Y | up X Y | tilt X Y | back\n"
           "  background | foreground | surface | screenshot FILE | dump FILE ('-' = stdout) | quit\n"
           "  press NAME | release NAME (a key or pad button, below) | stick X Y (-1..1, y up) | focuslost\n"
           "  for tests and automation only (in a battle):\n"
           "  invincible on|off   the plane takes no damage and is never destroyed\n"
           "  give K              the plane receives a pickup of kind K (1-10) as if it touched it\n"
           "  gauge P             the super-bomb gauge is set to P percent (0-100)\n"
           "  autopilot on|off    the autopilot flies the plane, or stops\n"
           "  checkpoint N HASH   (written by --record every 300 frames of a battle) the battle's state\n"
           "                      must hash to HASH at frame N, else 'replay: desync at frame N', status 4\n"
           "\n"
           "Controls (names for press/release in brackets):\n"
           "  mouse                         the finger\n"
           "  arrows, WASD, d-pad, stick    fly the plane; on menus move the focus (Left/Right turn the main menu)\n"
           "                                [left right up down w a s d pad-left pad-right pad-up pad-down]\n"
           "  Space, pad south              super bomb; the south button also chooses [space pad-south]\n"
           "  Shift, pad west               use the held item [shift pad-west]\n"
           "  Enter                         press the focused button [enter]\n"
           "  Escape, Backspace, P, pad east, Start   back key: pause, continue, leave a screen\n"
           "                                [escape backspace p pad-east pad-start]\n"
           "  F11, Alt+Enter                full screen\n"
           "  F2                            autopilot on and off for this battle (badge shown)\n";
}

#ifndef SKYBOLT_VERSION
// Used when the build defines no version. A replacement must be a quoted string too, because
// commandLineVersion joins it to "skybolt " by literal concatenation.
#define SKYBOLT_VERSION "0"
#endif

const char* commandLineVersion() { return "skybolt " SKYBOLT_VERSION; }

// Options are stored as they are met, so after a false return `o` may already hold the earlier
// ones. When a single-value option is repeated, the last value wins. `error` is left untouched on
// success.
bool parseCommandLine(int argc, const char* const* argv, HostOptions& o, std::string& error) {
    // Advances the caller's index, so the loop does not read the value again as an option. The
    // value is taken whatever it looks like: "--script --mute" names a script called "--mute" and
    // does not mute.
    auto needValue = [&](int& i, const char* name) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    // A file or folder: an empty name would silently mean the default or the current folder.
    auto needPath = [&](int& i, const char* name) -> const char* {
        const char* v = needValue(i, name);
        // A null from needValue already has its message and is passed on as it is; only a present
        // but empty value gets the message here.
        if (v && !*v) {
            error = std::string(name) + " needs a name, not ''";
            return nullptr;
        }
        return v;
    };
    // argv[0] is the program's name, not an option.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* v = nullptr;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
            o.fullscreenGiven = true;
        } else if (arg == "--autopilot") {
            o.autopilot = true;
        } else if (arg == "--screenshots") {
            if (!(v = needPath(i, "--screenshots"))) return false;
            o.screenshotsDir = v;
        } else if (arg == "--integer-scale") {
            o.integerScale = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only sets a flag and parsing goes on, so a bad argument after --help still makes the
            // call fail.
            o.showHelp = true;
        } else if (arg == "--version") {
            o.showVersion = true;
        } else if (arg == "--script") {
            if (!(v = needPath(i, "--script"))) return false;
            o.scriptPath = v;
        } else if (arg == "--record") {
            if (!(v = needPath(i, "--record"))) return false;
            o.recordPath = v;
        } else if (arg == "--data-dir") {
            if (!(v = needPath(i, "--data-dir"))) return false;
            o.dataDir = v;
        } else if (arg == "--resources") {
            if (!(v = needPath(i, "--resources"))) return false;
            o.resourcesDir = v;
        } else if (arg == "--lang") {
            if (!(v = needValue(i, "--lang"))) return false;
            // The match is exact: "EN" and "zh_CN" are refused, unlike an absent option, which
            // leaves the language empty.
            if (std::strcmp(v, "en") != 0 && std::strcmp(v, "zh") != 0) {
                error = "--lang takes en or zh, not '" + excerpt(v) + "'";
                return false;
            }
            o.language = v;
        } else if (arg == "--host-music") {
            if (!(v = needValue(i, "--host-music"))) return false;
            if (std::strcmp(v, "0") != 0 && std::strcmp(v, "1") != 0) {
                error = "--host-music takes 0 or 1, not '" + excerpt(v) + "'";
                return false;
            }
            // The check above leaves exactly one digit, so '1' - '0' gives 1.
            o.hostMusic = v[0] - '0';
            o.hostMusicGiven = true;
        } else if (arg == "--seed") {
            if (!(v = needValue(i, "--seed"))) return false;
            long long s = 0;
            if (!parseInteger(v, s) || s < 0) {
                error = "--seed takes a whole number of milliseconds, not '" + excerpt(v) + "'";
                return false;
            }
            // Zero is a real seed: the optional tells "--seed 0" from no seed at all.
            o.seed = s;
        } else if (arg == "--battle" || arg == "--plane") {
            if (!(v = needValue(i, arg.c_str()))) return false;
            // The two options share this branch and differ in range, wording and target field.
            // "--plane 6" fails with "--plane takes a plane 0-5, not '6'".
            const bool level = arg == "--battle";
            long long n = 0;
            if (!parseInteger(v, n) || n < (level ? kFirstLevel : 0) || n > (level ? kLevelCount : 5)) {
                error = arg + (level ? " takes a level 1-8" : " takes a plane 0-5") + ", not '" + excerpt(v) + "'";
                return false;
            }
            if (level) o.battleLevel = int(n);
            else {
                o.battlePlane = int(n);
                // Plane 0 is both the default and a valid choice, so the number alone could not
                // show that the option was given.
                o.planeGiven = true;
            }
        } else if (arg == "--window") {
            if (!(v = needValue(i, "--window"))) return false;
            if (!parseWindowSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window takes WIDTHxHEIGHT in pixels, not '" + excerpt(v) + "'";
                return false;
            }
            o.windowGiven = true;
        } else if (arg == "--display-hz") {
            if (!(v = needValue(i, "--display-hz"))) return false;
            long long hz = 0;
            // Zero is refused because displayHz uses it to mean that no display is simulated.
            if (!parseInteger(v, hz) || hz < 1 || hz > 1000) {
                error = "--display-hz takes a refresh rate of 1 to 1000, not '" + excerpt(v) + "'";
                return false;
            }
            o.displayHz = int(hz);
        } else {
            // Bare words end up here as well, since no positional arguments are accepted.
            error = "unknown argument '" + excerpt(arg) + "' (see --help)";
            return false;
        }
    }
    // These checks wait until the whole line is read, so order does not matter: "--plane 2
    // --battle 3" is as good as the reverse. An empty folder name can stand for "not given"
    // because needPath refuses empty values.
    if (!o.screenshotsDir.empty() && (!o.autopilot || !o.headless)) {
        error = "--screenshots is used with --autopilot --headless";
        return false;
    }
    if (o.planeGiven && o.battleLevel == 0) {
        error = "--plane is used with --battle";
        return false;
    }
    // sameFile queries the file system, so it runs only when both names were given.
    if (!o.recordPath.empty() && !o.scriptPath.empty() && sameFile(o.scriptPath, o.recordPath)) {
        error = "--record and --script must name different files";
        return false;
    }
    return true;
}

}  // namespace skybolt
