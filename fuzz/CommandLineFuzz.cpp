// The command line parser: arguments come from the input split at NUL bytes.
// What it accepts, written back as arguments, parses to the same options; a
// refusal is one short line.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "host/desktop/CommandLine.h"

namespace {

// Turns parsed options back into arguments that should parse to the same options. A switch is
// written only when set, and a value only when it differs from its unset state, so default options
// give just the program name, which fills the argv[0] place.
std::vector<std::string> arguments(const skybolt::HostOptions& o) {
    std::vector<std::string> a = {"skybolt"};
    // Name and value go in as two separate arguments. An empty value drops the name too, so an
    // empty string counts as not given.
    auto add = [&](const char* name, const std::string& value) {
        if (!value.empty()) a.insert(a.end(), {name, value});
    };
    if (o.headless) a.push_back("--headless");
    if (o.fullscreen) a.push_back("--fullscreen");
    if (o.mute) a.push_back("--mute");
    if (o.integerScale) a.push_back("--integer-scale");
    if (o.showHelp) a.push_back("--help");
    if (o.showVersion) a.push_back("--version");
    if (o.autopilot) a.push_back("--autopilot");
    add("--screenshots", o.screenshotsDir);
    add("--script", o.scriptPath);
    add("--record", o.recordPath);
    add("--data-dir", o.dataDir);
    add("--resources", o.resourcesDir);
    add("--lang", o.language);
    // For music, window and plane the Given flag decides, not the value: same() compares these
    // flags, so a value that was given must be written even if it equals the default.
    if (o.hostMusicGiven) add("--host-music", std::to_string(o.hostMusic));
    if (o.seed) add("--seed", std::to_string(*o.seed));
    if (o.windowGiven) add("--window", std::to_string(o.windowWidth) + "x" + std::to_string(o.windowHeight));
    if (o.displayHz != 0) add("--display-hz", std::to_string(o.displayHz));
    if (o.battleLevel != 0) add("--battle", std::to_string(o.battleLevel));
    if (o.planeGiven) add("--plane", std::to_string(o.battlePlane));
    return a;
}

bool parse(const std::vector<std::string>& args, skybolt::HostOptions& o, std::string& error) {
    // The pointers borrow from the strings in args, which must stay unchanged during the call. No
    // null pointer closes the array, so the parser has to go by the count.
    std::vector<const char*> argv;
    for (const std::string& s : args) argv.push_back(s.c_str());
    return skybolt::parseCommandLine(int(argv.size()), argv.data(), o, error);
}

// Compares field by field. A new option must be added here and in arguments(), or its loss in the
// round trip goes unnoticed.
bool same(const skybolt::HostOptions& a, const skybolt::HostOptions& b) {
    return a.headless == b.headless && a.scriptPath == b.scriptPath && a.recordPath == b.recordPath &&
           a.dataDir == b.dataDir && a.resourcesDir == b.resourcesDir && a.language == b.language &&
           a.hostMusic == b.hostMusic && a.seed == b.seed && a.windowWidth == b.windowWidth &&
           a.windowHeight == b.windowHeight && a.fullscreen == b.fullscreen && a.mute == b.mute &&
           a.integerScale == b.integerScale && a.hostMusicGiven == b.hostMusicGiven &&
           a.showHelp == b.showHelp && a.showVersion == b.showVersion && a.windowGiven == b.windowGiven &&
           a.fullscreenGiven == b.fullscreenGiven && a.displayHz == b.displayHz && a.battleLevel == b.battleLevel &&
           a.battlePlane == b.battlePlane && a.planeGiven == b.planeGiven && a.autopilot == b.autopilot &&
           a.screenshotsDir == b.screenshotsDir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"skybolt"};
    std::string current;
    // The limit of 64 includes the program name; bytes after that are ignored. The bytes of
    // "--mute", NUL, "--lang", NUL, "en" give four arguments, and two NULs in a row give an empty
    // one.
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    // The last argument needs no closing NUL. When the limit ended the loop, current was just
    // cleared, so this cannot add a 65th.
    if (!current.empty()) args.push_back(current);

    skybolt::HostOptions options;
    std::string error;
    if (!parse(args, options, error)) {
        FUZZ_CHECK(!error.empty() && error.size() < 200);
        for (char c : error) FUZZ_CHECK(c >= 0x20 && c < 0x7f);
        return 0;
    }
    // Holds for the default window size as well, since most inputs name no window.
    FUZZ_CHECK(options.windowWidth >= 48 && options.windowHeight >= 80);
    FUZZ_CHECK(!options.seed || *options.seed >= 0);
    skybolt::HostOptions again;
    FUZZ_CHECK(parse(arguments(options), again, error));
    FUZZ_CHECK(same(options, again));
    return 0;
}
