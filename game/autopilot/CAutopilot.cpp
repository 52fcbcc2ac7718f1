#include "game/autopilot/CAutopilot.h"

#include <cmath>

#include "engine/core/InputEvents.h"
#include "engine/runtime/Director.h"
#include "game/autopilot/AutopilotTuning.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/TouchSteering.h"
#include "game/player/CPlayerSprite.h"
#include "game/state/CGlobalData.h"
#include "game/state/HostCapabilities.h"
#include "game/state/ItemKinds.h"

namespace T = AutopilotTuning;

namespace {

engine::Touch touchAt(engine::Vec2 p) {
    engine::Touch t;
    t.location = p;
    t.previousLocation = p;
    t.startLocation = p;
    return t;
}

}  // namespace

void CAutopilot::fly(CGameLayer& layer, float dt) {
    if (layer_.lock().get() != &layer) {
        letGo();
        layer_ = std::static_pointer_cast<CGameLayer>(layer.shared_from_this());
        view_.clear();
        down_ = false;
        tapFrames_ = 0;
    }
    if (engine::Director::shared().isPaused()) return;
    view_.look(layer, dt);
    std::shared_ptr<CPlayerSprite> plane = layer.player();
    if (!plane || plane->state() != CPlayerSprite::kActive) return;  // only an active plane follows touches

    // The second tap of a double tap, one frame after the finger lifted.
    if (tapFrames_ > 0 && --tapFrames_ == 0) {
        down_ = false;
        moveFinger(layer, finger_);
    }

    plan_ = planner_.plan(plane->position(), plane->contentSize(), float(plane->data().speed), view_.sightings());

    const CGlobalData* g = CGlobalData::getSingleton();
    const bool dangerous = plan_.threatened || plan_.nearShots >= T::kBombShots || plan_.enemiesUp >= T::kBombEnemies;
    if (g->bombGauge >= T::kBombGauge && dangerous) layer.pressBombButton();  // as the button: only while it is enabled
    if (g->holdItem != ITEM_NONE && tapFrames_ == 0 && (plan_.nearShots >= T::kHoldItemShots || plan_.bossUp)) useHoldItem(layer);

    if (tiltSteers()) {
        tilt(layer, *plane, dt);
        return;
    }
    if (tapFrames_ == 0) moveFinger(layer, {plan_.destination.x, plan_.destination.y - TouchSteering::kFingerOffset});
}

// With tilt control the plane flies along the tilt at its own speed: tilt just
// enough to reach the destination in this step, never more than one g.
void CAutopilot::tilt(CGameLayer& layer, const CPlayerSprite& plane, float dt) {
    const engine::Vec2 p = plane.position();
    const float reach = float(plane.data().speed) * dt;
    engine::Vec2 v{(plan_.destination.x - p.x) / reach, (plan_.destination.y - p.y) / reach};
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len > 1.f) v = {v.x / len, v.y / len};
    engine::Acceleration a;
    a.x = v.x;
    a.y = v.y;
    layer.onAcceleration(a);
}

void CAutopilot::moveFinger(CGameLayer& layer, engine::Vec2 to) {
    finger_ = to;
    if (!down_) {
        down_ = true;
        layer.onTouchBegan(touchAt(to));
    } else {
        layer.onTouchMoved(touchAt(to));
    }
}

void CAutopilot::lift(CGameLayer& layer) {
    if (!down_) return;
    layer.onTouchEnded(touchAt(finger_));
    down_ = false;
}

void CAutopilot::letGo() {
    if (auto layer = layer_.lock()) lift(*layer);
    down_ = false;
    tapFrames_ = 0;
}

void CAutopilot::useHoldItem(CGameLayer& layer) {
    if (!CGlobalData::getSingleton()->doubleOption) {
        layer.useHoldItem();  // the hold-item key's path
        return;
    }
    // Lift and tap twice: this tap now, the second after kTapFrames (within the double-tap time).
    lift(layer);
    moveFinger(layer, finger_);
    lift(layer);
    tapFrames_ = T::kTapFrames;
}
