// skybolt-assetc: builds the game's sprite sheets and pictures from assets/.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/assetc/AssetError.h"
#include "tools/assetc/Build.h"
#include "tools/assetc/LeakSuppressions.h"

namespace {

const char* kUsage =
    "usage: skybolt-assetc --assets DIR --out DIR [--jobs N] [--quiet]\n"
    "  Reads DIR/manifest/*.xml, expands the SVG templates they name, and writes\n"
    "  the packed sheets (.png + .plist) and stand-alone pictures into the out folder.\n"
    "  Only outputs whose sources changed are rebuilt.\n"
    "  --jobs N   rasterise with N threads (default: one per hardware thread)\n"
    "  --quiet    print only errors\n";

}  // namespace

// Exit codes separate the causes: 2 for a bad command line, 1 for a failed build, 0 for success or
// a help request.
int main(int argc, char** argv) {
    assetc::BuildOptions options;
    bool quiet = false;
    for (int k = 1; k < argc; ++k) {
        std::string arg = argv[k];
        // Captures k by reference, so taking a value also moves the loop past it. With "--out
        // build", the next round starts after "build". A missing value ends the process here, so
        // callers need no check.
        auto value = [&]() -> std::string {
            if (k + 1 >= argc) {
                std::cerr << "skybolt-assetc: " << arg << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++k];
        };
        if (arg == "--assets") options.assetsDir = value();
        else if (arg == "--out") options.outDir = value();
        else if (arg == "--jobs") {
            std::string v = value();
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // Trailing characters leave end short of the terminator, so "4x" fails. An empty
            // string needs its own test because end then already points at the terminator. Numbers
            // too large for long come back as a limit value and fail the range check.
            if (v.empty() || *end || n < 1 || n > 256) {
                std::cerr << "skybolt-assetc: bad --jobs \"" << v << "\"\n";
                return 2;
            }
            options.jobs = int(n);
        } else if (arg == "--quiet") quiet = true;
        else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "skybolt-assetc: unknown argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
    }
    // Checked after the loop so the two folders may be given in any order.
    if (options.assetsDir.empty() || options.outDir.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (!quiet) options.log = &std::cout;
    try {
        assetc::buildAssets(options);
    } catch (const assetc::AssetError& e) {
        // Relative to the assets folder in the error; shown from where the tool runs.
        std::filesystem::path file(e.file());
        if (file.is_relative()) file = std::filesystem::path(options.assetsDir) / file;
        // Normalising works on the path text alone: "assets/ui/../a.svg" is printed as
        // "assets/a.svg".
        std::cerr << file.lexically_normal().string() << ":" << e.line() << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "skybolt-assetc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
