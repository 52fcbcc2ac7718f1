/*
 * Reads XML property lists into one flat list of frames. load walks the whole folder and loadPlist
 * takes one file, and both go through loadFile, which appends to frames_. Nothing clears the list,
 * so repeated calls add up, and a failed load keeps the frames read before the failure. Rectangles
 * are not checked while loading; frameProblem does that once the picture's size is known.
 */
#include "tools/viewer/SheetIndex.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include <pugixml.hpp>

namespace viewer {
namespace fs = std::filesystem;

std::string frameProblem(const FrameEntry& f, int width, int height) {
    // The sums are made in 64 bits so that a huge x plus w cannot overflow and pass. Touching the
    // edge is allowed: x 90 with w 10 fits a width of 100.
    if (f.w > 0 && f.h > 0 && f.x >= 0 && f.y >= 0 && int64_t(f.x) + f.w <= width && int64_t(f.y) + f.h <= height)
        return {};
    return "frame \"" + f.name + "\" (" + std::to_string(f.w) + "x" + std::to_string(f.h) + " at " +
           std::to_string(f.x) + "," + std::to_string(f.y) + ") does not lie inside its " + std::to_string(width) +
           "x" + std::to_string(height) + " sheet " + f.texture;
}

bool SheetIndex::loadPlist(const std::string& resources, const std::string& plist, std::string& error) {
    const fs::path path = fs::path(plist).is_absolute() ? fs::path(plist) : fs::path(resources) / plist;
    return loadFile(resources, path.string(), error);
}

// `path` as it is to be opened (already under `resources` when found there).
bool SheetIndex::loadFile(const std::string& resources, const std::string& pathText, std::string& error) {
    const fs::path path = pathText;
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_file(path.c_str());
    pugi::xml_node sheet = doc.child("sheet");
    if (!res || !sheet) {
        error = path.string() + ": not a sheet property list";
        return false;
    }
    std::string rel = fs::relative(path, resources).generic_string();
    // The texture is named relative to its list's own folder: "ui/a.plist" naming "b.png" gives
    // "ui/b.png".
    std::string texture = (fs::path(rel).parent_path() / sheet.attribute("texture").value()).generic_string();
    for (pugi::xml_node f : sheet.children("frame")) {
        // A missing number reads as 0, so a frame without a width loads here and is rejected later
        // by frameProblem.
        frames_.push_back({f.attribute("name").value(), rel, texture, f.attribute("x").as_int(),
                           f.attribute("y").as_int(), f.attribute("w").as_int(), f.attribute("h").as_int()});
    }
    return true;
}

bool SheetIndex::load(const std::string& resources, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> plists;
    // Passing ec makes the walk report errors through it instead of throwing; an error ends the
    // loop and is handled below.
    for (auto it = fs::recursive_directory_iterator(resources, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".plist") plists.push_back(it->path());
    if (ec) {
        error = resources + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting keeps the listing, and which duplicate name find
    // returns, the same between runs.
    std::sort(plists.begin(), plists.end());
    for (const fs::path& p : plists)
        if (!loadFile(resources, p.string(), error)) return false;
    return true;
}

// The first match wins. The pointer leads into frames_, so a later load can leave it dangling.
const FrameEntry* SheetIndex::find(const std::string& name) const {
    for (const FrameEntry& f : frames_)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace viewer
