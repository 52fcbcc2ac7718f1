#include "engine/actions/Animation.h"

#include <cstdio>

#include "engine/assets/SpriteFrameCache.h"

namespace engine {

AnimationPtr Animation::create(std::vector<SpriteFramePtr> frames, float delayPerFrame, bool restoreOriginalFrame) {
    return std::make_shared<Animation>(std::move(frames), delayPerFrame, restoreOriginalFrame);
}

AnimationPtr Animation::fromPattern(const std::string& pattern, float delayPerFrame, bool restoreOriginalFrame) {
    std::vector<SpriteFramePtr> frames;
    char name[256];
    for (int i = 1; i <= kMaxPatternFrames; ++i) {
        std::snprintf(name, sizeof name, pattern.c_str(), i);
        SpriteFramePtr f = SpriteFrameCache::shared().frameByName(name);
        if (!f) break;
        frames.push_back(std::move(f));
    }
    return create(std::move(frames), delayPerFrame, restoreOriginalFrame);
}

}  // namespace engine
