#pragma once
// The window's size, place, full-screen and integer-scaling choices, kept between runs in
// "window.ini" in the data folder (key=value lines). A missing file, one that
// is not a regular file or is over 4 KB, or a missing, malformed or
// out-of-range value, gives that value's default; an unwritable folder only
// costs the memory of this run.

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
    // The file's text, read and written.
    static WindowSettings parse(const std::string& text);
    std::string text() const;
    // Replaces the file atomically (engine::AtomicFile).
    bool save(const std::string& dataDir) const;
    // The window no larger than the display's usable area, nor smaller than a playable size.
    void fitInto(int usableWidth, int usableHeight);

    bool operator==(const WindowSettings&) const = default;
};

}  // namespace skybolt
