/*
 * Builds animations from a list of frames or from a numbered name pattern. Pattern lookups go
 * through a function-local cache that is emptied when the sprite-frame cache reports another
 * generation, so stale frames are not handed out.
 */
#include "engine/actions/Animation.h"

#include <unordered_map>

#include "engine/assets/MissingPictures.h"
#include "engine/assets/SpriteFrameCache.h"

namespace engine {

namespace {

// Pads with zeros but does not cut: with 2 digits, 7 becomes "07" and 123 stays "123".
std::string frameName(std::string_view prefix, int digits, int number, std::string_view suffix) {
    std::string digitsText = std::to_string(number);
    std::string name(prefix);
    if (int(digitsText.size()) < digits) name.append(std::size_t(digits) - digitsText.size(), '0');
    name += digitsText;
    name += suffix;
    return name;
}

// Frame lists by pattern, valid for one generation of the sprite-frame cache.
struct PatternCache {
    uint64_t generation = ~uint64_t(0);
    std::unordered_map<std::string, std::vector<SpriteFramePtr>> lists;
};

const std::vector<SpriteFramePtr>& framesOf(std::string_view prefix, int digits, std::string_view suffix) {
    static PatternCache cache;
    const SpriteFrameCache& frames = SpriteFrameCache::shared();
    if (cache.generation != frames.generation()) {
        cache.lists.clear();
        cache.generation = frames.generation();
    }
    // The zero byte marks where the prefix ends. Without it, "a" with 2 digits and "2.png" would
    // share the key "a22.png" with "a2", 2 digits and ".png".
    std::string key(prefix);
    key += '\0';
    key += char('0' + std::min(digits, 9));
    key += suffix;
    auto [it, isNew] = cache.lists.try_emplace(std::move(key));
    if (isNew) {
        for (int i = 1; i <= Animation::kMaxPatternFrames; ++i) {
            SpriteFramePtr f = frames.frameByName(frameName(prefix, digits, i, suffix));
            if (!f) break;
            it->second.push_back(std::move(f));
        }
        // The empty list stays cached, so a missing pattern is reported once per generation.
        if (it->second.empty()) reportMissingPicture(frameName(prefix, digits, 1, suffix));
    }
    return it->second;
}

}  // namespace

AnimationPtr Animation::create(std::vector<SpriteFramePtr> frames, float delayPerFrame, bool restoreOriginalFrame) {
    return std::make_shared<Animation>(std::move(frames), delayPerFrame, restoreOriginalFrame);
}

AnimationPtr Animation::fromPattern(std::string_view prefix, int digits, float delayPerFrame, bool restoreOriginalFrame,
                                    std::string_view suffix) {
    // create() takes the list by value, so addFrame() on the result leaves the cached list
    // unchanged.
    return create(framesOf(prefix, digits, suffix), delayPerFrame, restoreOriginalFrame);
}

}  // namespace engine
