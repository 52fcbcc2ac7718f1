#pragma once
// The window's size and the full-screen choice, kept between runs in
// "window.ini" in the data folder (key=value lines). A missing file, or a
// missing, malformed or out-of-range value, gives that value's default; an
// unwritable folder only costs the memory of this run.

#include <optional>
#include <string>

namespace skybolt {

struct WindowSettings {
    static constexpr int kDefaultWidth = 480;
    static constexpr int kDefaultHeight = 800;
    static constexpr const char* kFileName = "window.ini";

    int width = kDefaultWidth;    // windowed size in screen points
    int height = kDefaultHeight;
    bool fullscreen = false;
    bool integerScale = false;    // whole-number scales of the picture only
    // Where the windowed window's top-left corner was, in desktop points; none: centred.
    std::optional<int> x, y;

    // A size the window may have (the command line accepts the same).
    static bool validSize(long long width, long long height);

    static WindowSettings load(const std::string& dataDir);
    // Written whole to a temporary file and renamed over the old one.
    bool save(const std::string& dataDir) const;

    bool operator==(const WindowSettings&) const = default;
};

}  // namespace skybolt
