/*
 * Moves scenes, fades and per-frame updates forward from drawFrame. replaceScene only records a
 * request; applyPending later swaps at once or starts a fade, and advanceFade swaps halfway
 * through it. Both go through swapTo, which pairs leaving the old scene with entering the new one.
 */
#include "engine/runtime/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TextureCache.h"
#include "engine/core/Screen.h"
#include "engine/render/Canvas.h"

namespace engine {

Director& Director::shared() {
    // Never destroyed: nodes that outlive main() still reach the scheduler safely.
    static Director* director = new Director();
    return *director;
}

Size Director::winSize() const { return kScreenSize; }

void Director::runWithScene(ScenePtr scene) {
    if (!scene) return;
    if (scene_) {
        replaceScene(std::move(scene));
        return;
    }
    ended_ = false;
    scene_ = std::move(scene);
    scene_->enterTree();
}

void Director::replaceScene(ScenePtr scene) { replaceScene(std::move(scene), 0.f); }

void Director::replaceScene(ScenePtr scene, float fadeSeconds) {
    if (!scene) return;
    // A second request before the next frame overwrites the first, whose scene is then never
    // entered.
    pending_ = std::move(scene);
    pendingFade_ = fadeSeconds > 0.f ? fadeSeconds : 0.f;
}

void Director::swapTo(ScenePtr next) {
    // scene_ is null while the old scene exits and cleans up; the local pointer keeps that scene
    // alive until then.
    ScenePtr old = std::move(scene_);
    if (old) {
        if (old->isRunning()) old->exitTree();
        old->cleanup();
    }
    scene_ = std::move(next);
    if (scene_ && !scene_->isRunning()) scene_->enterTree();
}

void Director::applyPending() {
    if (!pending_) return;
    // Taken out before any swap, so a change requested by a scene's enter or exit handler waits in
    // pending_ for the next frame.
    ScenePtr next = std::move(pending_);
    pending_.reset();
    // A change asked for during a fade ends that fade first.
    if (fade_.active) {
        // Before its midpoint, the interrupted fade still owes a swap; its scene enters now and
        // becomes the one being left.
        if (!fade_.swapped) swapTo(std::move(fade_.next));
        fade_ = Fade{};
    }
    if (pendingFade_ <= 0.f || !scene_) {
        swapTo(std::move(next));
        return;
    }
    fade_.active = true;
    fade_.swapped = false;
    fade_.duration = pendingFade_;
    fade_.elapsed = 0.f;
    fade_.next = std::move(next);
}

void Director::advanceFade(float dt) {
    if (!fade_.active) return;
    fade_.elapsed += dt;
    const float eps = FiniteTimeAction::kTimeEpsilon;
    // The tolerance accepts a sum of frame times that rounding leaves just short of the midpoint.
    if (!fade_.swapped && fade_.elapsed >= fade_.duration * 0.5f - eps) {
        fade_.swapped = true;
        swapTo(std::move(fade_.next));
    }
    // One long frame can pass both tests: with a duration of 1, a dt of 1.2 swaps and ends the
    // fade together.
    if (fade_.elapsed >= fade_.duration - eps) fade_ = Fade{};
}

uint8_t Director::fadeOpacity() const {
    if (!fade_.active || fade_.duration <= 0.f) return 0;
    float half = fade_.duration * 0.5f;
    // For a 1 s fade, 0.25 s gives 0.5 on the way down and 0.75 s gives 0.5 on the way up, both
    // 128 after rounding. An early swap within the tolerance would exceed 1, hence the clamp.
    float a = fade_.swapped ? 1.f - (fade_.elapsed - half) / half : fade_.elapsed / half;
    a = std::clamp(a, 0.f, 1.f);
    return uint8_t(std::lround(a * 255.f));
}

void Director::drawFrame(float dt) {
    ++frames_;
    totalTime_ += dt;
    lastDt_ = dt;

    // A fade started earlier advances first; a change asked for last frame starts now.
    advanceFade(dt);
    applyPending();
    TextureCache::shared().deliverCompletions();

    if (!paused_) {
        scheduler_.update(dt);
        actions_.update(dt);
    }
    if (canvasProvider_) {
        if (Canvas* canvas = canvasProvider_()) drawScene(*canvas);
    }
}

void Director::drawScene(Canvas& canvas) {
    if (scene_) scene_->visit(canvas, Affine::identity());
    if (overlay_) overlay_(canvas);
    if (uint8_t a = fadeOpacity()) canvas.fillRect(Rect({0.f, 0.f}, kScreenSize), Color4B{0, 0, 0, a});
}

void Director::end() {
    pending_.reset();
    // next is null after the swap; before it, that scene was never entered, so it needs no
    // exitTree().
    if (fade_.active && fade_.next) fade_.next->cleanup();
    fade_ = Fade{};
    swapTo(nullptr);
    ended_ = true;
}

void Director::reset() {
    pending_.reset();
    fade_ = Fade{};
    swapTo(nullptr);
    // Cleared after the scene has left, so anything its exit handlers schedule is dropped too.
    scheduler_.clear();
    actions_.clear();
    canvasProvider_ = nullptr;
    overlay_ = nullptr;
    paused_ = false;
    ended_ = false;
    animating_ = true;
    frames_ = 0;
    totalTime_ = 0.0;
    lastDt_ = 0.f;
    interval_ = 1.0 / 60.0;
}

}  // namespace engine
