#pragma once
// The window's size and the full-screen choice, kept between runs in
// "window.ini" in the data folder (key=value lines). A missing file, one that
// is not a regular file or is over 4 KB, or a missing, malformed or
// out-of-range value, gives that value's default; an unwritable folder only
// costs the memory of this run.

#include <string>

namespace skybolt {

struct WindowSettings {
    static constexpr int kDefaultWidth = 480;
    static constexpr int kDefaultHeight = 800;
    static constexpr const char* kFileName = "window.ini";

    int width = kDefaultWidth;    // windowed size in screen points
    int height = kDefaultHeight;
    bool fullscreen = false;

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
