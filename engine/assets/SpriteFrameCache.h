#pragma once
// Every sprite frame by name, filled from sprite-sheet property lists.
// A name added again replaces the earlier frame. A list is read once: adding
// a sheet again (menus do, each time they are built) reuses what was read,
// until removeAll(). Game thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/assets/PropertyList.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Loads the sheet's picture (named in the list, relative to the list's
    // folder) through the TextureCache. Missing or broken list or picture:
    // false and nothing added. Frames outside the picture are skipped.
    bool addFramesWithFile(const std::string& plist);
    // The same with a picture already loaded; the list's own picture name is not used.
    bool addFramesWithFile(const std::string& plist, TexturePtr texture);
    // Absent name: null.
    SpriteFramePtr frameByName(const std::string& name) const;
    void addFrame(SpriteFramePtr frame);
    void removeAll();
    size_t frameCount() const { return frames_.size(); }
    // Changes whenever frames are added or removed (lets look-ups built on
    // the cache know when to rebuild).
    uint64_t generation() const { return generation_; }

private:
    // The list read from `plist`, or null (with a message) when it cannot be read.
    const PropertyList* list(const std::string& plist);
    bool addFrames(const std::string& plist, const PropertyList& list, const TexturePtr& texture);

    std::unordered_map<std::string, SpriteFramePtr> frames_;
    std::unordered_map<std::string, PropertyList> lists_;
    uint64_t generation_ = 0;
};

}  // namespace engine
