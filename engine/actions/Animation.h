#pragma once
// A list of frames shown one after another, each for the same time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/SpriteFrame.h"

namespace engine {

class Animation;
using AnimationPtr = std::shared_ptr<Animation>;

class Animation {
public:
    static AnimationPtr create(std::vector<SpriteFramePtr> frames, float delayPerFrame,
                               bool restoreOriginalFrame = false);
    // The frames named prefix + number + suffix, the number written with at
    // least `digits` digits ("Explode01_" 2 ".png": "Explode01_01.png", ...),
    // for 1, 2, ... up to 32, stopping at the first name the sprite-frame
    // cache lacks. Each pattern is looked up once; later calls reuse the list
    // until the sprite-frame cache changes.
    static AnimationPtr fromPattern(std::string_view prefix, int digits, float delayPerFrame,
                                    bool restoreOriginalFrame = false, std::string_view suffix = ".png");
    static constexpr int kMaxPatternFrames = 32;

    Animation(std::vector<SpriteFramePtr> frames, float delayPerFrame, bool restoreOriginalFrame)
        : frames_(std::move(frames)), delay_(delayPerFrame), restore_(restoreOriginalFrame) {}

    const std::vector<SpriteFramePtr>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    float duration() const { return delay_ * float(frames_.size()); }
    // When set, the sprite gets back the frame it showed before the animation.
    bool restoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    void addFrame(SpriteFramePtr frame) { frames_.push_back(std::move(frame)); }

private:
    std::vector<SpriteFramePtr> frames_;
    float delay_;
    bool restore_;
};

}  // namespace engine
