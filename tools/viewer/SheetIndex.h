#pragma once
// Every frame of every property list in a resources folder.

#include <string>
#include <vector>

namespace viewer {

struct FrameEntry {
    std::string name;
    std::string plist;    // relative to the resources folder
    std::string texture;  // relative to the resources folder
    int x = 0, y = 0, w = 0, h = 0;
};

// Empty when `frame` is a rectangle of positive size inside a `width` x `height`
// sheet; otherwise the message saying what is wrong.
std::string frameProblem(const FrameEntry& frame, int width, int height);

class SheetIndex {
public:
    // Reads every *.plist under `resources`; false with `error` set if one is unreadable.
    bool load(const std::string& resources, std::string& error);
    // Reads one property list (path relative to the resources folder or absolute).
    bool loadPlist(const std::string& resources, const std::string& plist, std::string& error);

    const std::vector<FrameEntry>& frames() const { return frames_; }
    const FrameEntry* find(const std::string& name) const;

private:
    bool loadFile(const std::string& resources, const std::string& path, std::string& error);

    std::vector<FrameEntry> frames_;
};

}  // namespace viewer
