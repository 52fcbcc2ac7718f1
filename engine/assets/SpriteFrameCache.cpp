/*
 * Turns sprite sheet lists into named frames that share their sheet's texture. Parsed lists are
 * kept in lists_ by full path, so loading a sheet again does not parse it again. Both
 * addFramesWithFile overloads end in addFrames, which fills frames_. generation_ goes up with each
 * change to the frames, so a holder of an older number can tell that its lookups may be stale.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <cstdio>

#include "engine/assets/PropertyList.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/TextExcerpt.h"

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
    // Keeps the slash: "a/b.plist" gives "a/", and a bare name gives an empty string.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

const PropertyList* SpriteFrameCache::list(const std::string& plist) {
    const std::string file = TextureCache::shared().fullPath(plist);
    if (auto it = lists_.find(file); it != lists_.end()) return &it->second;
    std::optional<PropertyList> read = PropertyList::parseFile(file);
    // A failure is not remembered, so the next call tries the file again.
    if (!read) {
        std::fprintf(stderr, "skybolt: cannot read sprite sheet list %s\n", excerpt(plist).c_str());
        return nullptr;
    }
    // The pointer leads into lists_, so it must not be used after removeAll().
    return &lists_.emplace(file, std::move(*read)).first->second;
}

bool SpriteFrameCache::addFramesWithFile(const std::string& plist) {
    const PropertyList* list = this->list(plist);
    if (!list) return false;
    if (list->texture.empty()) {
        std::fprintf(stderr, "skybolt: sprite sheet list %s names no picture\n", excerpt(plist).c_str());
        return false;
    }
    std::string picture = list->texture.front() == '/' ? list->texture : folderOf(plist) + list->texture;
    TexturePtr texture = TextureCache::shared().addImage(picture);
    if (!texture) return false;
    return addFrames(plist, *list, texture);
}

// Uses the caller's texture and ignores the picture the list names.
bool SpriteFrameCache::addFramesWithFile(const std::string& plist, TexturePtr texture) {
    if (!texture) {
        std::fprintf(stderr, "skybolt: sprite sheet %s has no picture loaded\n", excerpt(plist).c_str());
        return false;
    }
    const PropertyList* list = this->list(plist);
    return list && addFrames(plist, *list, texture);
}

bool SpriteFrameCache::addFrames(const std::string& plist, const PropertyList& list, const TexturePtr& texture) {
    for (const PropertyList::Frame& f : list.frames) {
        // Long arithmetic: a hostile rectangle must not overflow into range.
        bool inside = f.x >= 0 && f.y >= 0 && f.width > 0 && f.height > 0 &&
                      long(f.x) + f.width <= texture->width() && long(f.y) + f.height <= texture->height();
        // On a 1024-wide texture, x 1000 with width 64 reaches 1064 and is skipped; the other
        // frames are still added and the result stays true.
        if (!inside) {
            std::fprintf(stderr, "skybolt: frame %s of %s lies outside its %dx%d picture; skipped\n", f.name.c_str(),
                         excerpt(plist).c_str(), texture->width(), texture->height());
            continue;
        }
        auto frame = std::make_shared<SpriteFrame>();
        frame->name = f.name;
        frame->texture = texture;
        frame->x = f.x;
        frame->y = f.y;
        frame->width = f.width;
        frame->height = f.height;
        // A later sheet replaces a frame of the same name; whoever holds the old pointer keeps the
        // old frame.
        frames_[f.name] = std::move(frame);
    }
    ++generation_;
    return true;
}

SpriteFramePtr SpriteFrameCache::frameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::addFrame(SpriteFramePtr frame) {
    if (!frame) return;
    frames_[frame->name] = std::move(frame);
    ++generation_;
}

void SpriteFrameCache::removeAll() {
    // Frames held elsewhere live on through their shared pointers, and keep their textures with
    // them.
    frames_.clear();
    lists_.clear();
    ++generation_;
}

}  // namespace engine
