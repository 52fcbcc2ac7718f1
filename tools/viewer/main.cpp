// skybolt-assets: looks at the built art (frames, sheets) without the game.
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "engine/assets/ImageLimits.h"
#include "tools/assetc/ImageFile.h"
#include "tools/assetc/Packer.h"
#include "tools/viewer/ContactSheet.h"
#include "tools/viewer/SheetIndex.h"
#include "tools/assetc/LeakSuppressions.h"

namespace {

// SKYBOLT_DEFAULT_RESOURCES must be a string literal, because the compiler joins it to the text on
// either side.
const char* kUsage =
    "usage: skybolt-assets [--resources DIR] COMMAND\n"
    "  --resources DIR           the built resources folder (default: " SKYBOLT_DEFAULT_RESOURCES ")\n"
    "commands:\n"
    "  list                      every frame of every sheet: name, sheet, width x height\n"
    "  extract NAME FILE.png     write one frame at its own size\n"
    "  contact SHEET.plist FILE.png\n"
    "                            all frames of one sheet in a grid with their names,\n"
    "                            on a dark checkered background (SHEET relative to DIR)\n"
    "  --help                    this text\n";

// Returning the code lets a caller report and leave in one statement. The default 1 means the work
// failed; 2 is used for a bad command line.
int fail(const std::string& message, int code = 1) {
    std::cerr << "skybolt-assets: " << message << "\n";
    return code;
}

// Changing one limit without the other stops the build here, rather than leaving the tools and the
// game to disagree about which sheets are acceptable.
static_assert(engine::kMaxPictureSide == assetc::kMaxSheetSide, "the game decodes every sheet the compiler builds");

// Reads a sheet picture after checking the size its header declares, so that
// a small file claiming a huge size is refused instead of allocated.
bool loadSheet(const std::string& resources, const std::string& texture, assetc::Image& img, std::string& error) {
    const std::string file = (std::filesystem::path(resources) / texture).string();
    // An empty string means no problem, the same convention as framesProblem and frameProblem.
    if (std::string why = engine::pictureFileSizeProblem(file); !why.empty()) {
        error = why;
        return false;
    }
    return assetc::readPng(file, img, error);
}

// Empty when every frame lies inside the sheet.
std::string framesProblem(const std::vector<viewer::FrameEntry>& frames, const assetc::Image& sheet) {
    // The first bad frame ends the search, so only one is reported however many there are.
    for (const viewer::FrameEntry& f : frames)
        if (std::string why = viewer::frameProblem(f, sheet.width, sheet.height); !why.empty()) return why;
    return {};
}

// Declared ahead because main comes before the definition; both unnamed namespace blocks are the
// same one within this file.
int run(int argc, char** argv);

}  // namespace

// Exceptions that leave run become a message and exit code 1. bad_alloc is caught first because it
// derives from std::exception, whose handler would otherwise take it.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

namespace {

// Separates the options from the other words, then matches the command together with its argument
// count. Each command returns from its own block, so reaching the end means that nothing matched.
int run(int argc, char** argv) {
    std::string resources = SKYBOLT_DEFAULT_RESOURCES;
    std::vector<std::string> args;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        // Help acts as soon as it is met, even after a command word, and nothing is loaded.
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--resources") {
            if (k + 1 >= argc) return fail("--resources needs a folder", 2);
            // The folder is consumed here so that it is not taken for a command word. The option
            // may stand before or after the command, and the last one given wins.
            resources = argv[++k];
        } else {
            args.push_back(a);
        }
    }
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& cmd = args[0];
    viewer::SheetIndex index;
    std::string error;

    // The count is part of the match, so "list" with an extra word falls through to the usage
    // message.
    if (cmd == "list" && args.size() == 1) {
        if (!index.load(resources, error)) return fail(error);
        for (const viewer::FrameEntry& f : index.frames())
            std::cout << f.name << "\t" << f.plist << "\t" << f.w << "x" << f.h << "\n";
        return 0;
    }
    if (cmd == "extract" && args.size() == 3) {
        if (!index.load(resources, error)) return fail(error);
        // The pointer leads into index, which must therefore not load again while f is in use.
        const viewer::FrameEntry* f = index.find(args[1]);
        if (!f) return fail("no frame named \"" + args[1] + "\" in " + resources);
        assetc::Image sheet;
        if (!loadSheet(resources, f->texture, sheet, error)) return fail(error);
        // This has to come before the crop, because cropFrame clips silently and would write a
        // partly filled picture instead of failing.
        if (std::string why = viewer::frameProblem(*f, sheet.width, sheet.height); !why.empty()) return fail(why);
        if (!assetc::writePng(viewer::cropFrame(sheet, *f), args[2], error)) return fail(error);
        return 0;
    }
    if (cmd == "contact" && args.size() == 3) {
        if (!index.loadPlist(resources, args[1], error)) return fail(error);
        // An empty list has to stop here, since the texture is taken from the first frame. One
        // texture serves them all, because loadFile gives every frame of a list the same one.
        if (index.frames().empty()) return fail(args[1] + " has no frames");
        assetc::Image sheet, contact;
        if (!loadSheet(resources, index.frames()[0].texture, sheet, error)) return fail(error);
        // contactSheet expects frames that lie inside the sheet; checking first also rules out
        // zero and negative sizes in its layout.
        if (std::string why = framesProblem(index.frames(), sheet); !why.empty()) return fail(why);
        if (!viewer::contactSheet(sheet, index.frames(), contact, error)) return fail(error);
        if (!assetc::writePng(contact, args[2], error)) return fail(error);
        return 0;
    }
    // Unknown commands and wrong argument counts both end here, with the usage on stderr so that
    // it stays out of redirected output.
    std::cerr << "skybolt-assets: bad command line\n" << kUsage;
    return 2;
}

}  // namespace
