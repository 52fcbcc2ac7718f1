#pragma once
// Runs one scene at a time and drives the frame. A frame (drawFrame) is, in
// order: apply a pending scene change, deliver finished texture loads, run
// the scheduled callbacks then the actions (unless paused), and draw the scene
// if the host gave a canvas. Node removals take effect when they are asked
// for; nothing is swept at the end of the frame.
//
// A scene change takes effect at the start of the next frame. A fade change
// of d seconds darkens over d/2 while the old scene keeps running, swaps the
// scenes (the new one enters then), and lightens over d/2; it runs on its
// own clock, also while paused.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

class Canvas;

class Director {
public:
    static Director& shared();

    void runWithScene(ScenePtr scene);
    void replaceScene(ScenePtr scene);
    void replaceScene(ScenePtr scene, float fadeSeconds);
    // The scene being shown (the old one until a fade swaps).
    const ScenePtr& runningScene() const { return scene_; }
    // A change asked for and not yet applied, or a fade in progress.
    bool isChangingScene() const { return pending_ != nullptr || fade_.active; }

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Leaves the running scene; the host loop stops when isRunning() is false.
    void end();
    bool isRunning() const { return !ended_; }

    void drawFrame(float dt);
    // Draws the current scene and any fade overlay (screenshots, the renderer).
    void drawScene(Canvas& canvas);
    // Where drawFrame draws; returns null when nothing is to be drawn (headless).
    void setCanvasProvider(std::function<Canvas*()> provider) { canvasProvider_ = std::move(provider); }
    // Drawn over the scene, under a fade (the keyboard focus).
    void setOverlay(std::function<void(Canvas&)> overlay) { overlay_ = std::move(overlay); }

    uint64_t frameCount() const { return frames_; }
    double totalTime() const { return totalTime_; }
    float lastDeltaTime() const { return lastDt_; }
    Size winSize() const;
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Black overlay opacity of a running fade (0 when none).
    uint8_t fadeOpacity() const;

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }

    // Drops the scene and every schedule and action; back to a fresh director.
    void reset();

private:
    Director() = default;
    void applyPending();
    void swapTo(ScenePtr next);
    void advanceFade(float dt);

    struct Fade {
        bool active = false;
        bool swapped = false;
        float duration = 0.f;
        float elapsed = 0.f;
        ScenePtr next;
    };

    ScenePtr scene_;
    ScenePtr pending_;
    float pendingFade_ = 0.f;
    Fade fade_;
    Scheduler scheduler_;
    ActionManager actions_;
    std::function<Canvas*()> canvasProvider_;
    std::function<void(Canvas&)> overlay_;
    bool paused_ = false;
    bool ended_ = false;
    bool animating_ = true;
    uint64_t frames_ = 0;
    double totalTime_ = 0.0;
    float lastDt_ = 0.f;
    double interval_ = 1.0 / 60.0;
};

}  // namespace engine
