#pragma once
// The red flash of a hit object: the first hit saves the current colour and
// tints red; hits during the flash change nothing; 0.1 s after the first hit
// the saved colour comes back. `apply` tints whatever the object shows
// (its frames, its parts) and is called only when the colour changes.

#include "engine/core/Geometry.h"
#include "game/rules/IntervalTimer.h"

class HitFlash {
public:
    static constexpr engine::Color3B kRed{255, 0, 0};
    static constexpr float kDuration = 0.1f;

    template <class Apply>
    void hit(engine::Color3B current, Apply&& apply) {
        if (!normal_) return;
        saved_ = current;
        normal_ = false;
        timer_.reset();
        apply(kRed);
    }

    template <class Apply>
    void update(float dt, Apply&& apply) {
        if (normal_ || !timer_.tick(dt)) return;
        normal_ = true;
        apply(saved_);
    }

    // Ends a running flash at once (a boss's explosion starts on clean parts).
    template <class Apply>
    void endNow(Apply&& apply) {
        if (normal_) return;
        normal_ = true;
        timer_.reset();
        apply(saved_);
    }

    bool isNormal() const { return normal_; }
    engine::Color3B savedColor() const { return saved_; }

private:
    IntervalTimer timer_{kDuration};
    engine::Color3B saved_{255, 255, 255};
    bool normal_ = true;
};
