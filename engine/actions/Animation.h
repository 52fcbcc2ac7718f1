#pragma once
// A list of frames shown one after another, each for the same time.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrame.h"

namespace engine {

class Animation;
using AnimationPtr = std::shared_ptr<Animation>;

class Animation {
public:
    static AnimationPtr create(std::vector<SpriteFramePtr> frames, float delayPerFrame,
                               bool restoreOriginalFrame = false);
    // Fills a printf pattern with one int ("Explode01_%02d.png") with 1, 2, ...
    // up to 32, stopping at the first name the sprite-frame cache lacks.
    static AnimationPtr fromPattern(const std::string& pattern, float delayPerFrame,
                                    bool restoreOriginalFrame = false);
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
