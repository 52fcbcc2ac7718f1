#pragma once
// The rendering surface as the game sees it: its size in surface pixels and
// the exact-fit mapping that stretches the 480 x 800 logical screen over all
// of it (both axes, aspect not kept, no borders). Surface pixels have their
// origin at the top left, y down; logical points at the lower left, y up.

#include "engine/core/Geometry.h"

namespace skybolt {

class GameView {
public:
    static GameView& shared();

    void setFrameSize(float width, float height);
    engine::Size frameSize() const { return frame_; }
    void setDesignResolution(float width, float height);
    engine::Size designResolution() const { return design_; }

    // The director has been given this view (the application launched).
    bool isAttached() const { return attached_; }
    void setAttached(bool on) { attached_ = on; }

    // A surface pixel (a phone's touch) to the logical point under it.
    engine::Vec2 toLogical(float px, float py) const;

    void reset();

private:
    engine::Size frame_{480.f, 800.f};
    engine::Size design_{480.f, 800.f};
    bool attached_ = false;
};

}  // namespace skybolt
