/*
 * Flies the running battle before each step when the autopilot or the attract demo asks for it,
 * with the switch, the pilot and the battle count kept in one process-wide Seat. The battle layer
 * is looked up afresh among the running scene's children each time, so a change of scene needs no
 * notice here.
 */
#include "game/app/PilotSeat.h"

#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/runtime/Director.h"
#include "game/app/AttractDemo.h"
#include "game/app/NativeEntry.h"
#include "game/autopilot/CAutopilot.h"
#include "game/battle/CGameLayer.h"
#include "game/state/LanguagePrefix.h"

namespace skybolt {
namespace {

struct Seat {
    bool autopilotOn = false;
    CAutopilot pilot;
    // Weak, so remembering the last counted battle doesn't keep its layer alive.
    std::weak_ptr<CGameLayer> lastBattle;
    long battles = 0;
};

constexpr float kBadgeRight = 8.f;  // points from the screen's right edge
constexpr float kBadgeY = 712.f;    // just under the HUD strip

Seat& seat() {
    static Seat* s = new Seat();  // lives as long as the process, like the application
    return *s;
}

}  // namespace

std::shared_ptr<CGameLayer> runningBattleLayer() {
    const engine::ScenePtr& scene = engine::Director::shared().runningScene();
    if (!scene) return nullptr;
    for (const engine::NodePtr& child : scene->children()) {
        if (auto layer = std::dynamic_pointer_cast<CGameLayer>(child)) return layer;
    }
    return nullptr;
}

void beforeNativeStep(float dt) {
    // The demo goes first so that the isRunning test below sees its state for this step.
    AttractDemo::beforeStep(dt);
    Seat& s = seat();
    if (!s.autopilotOn && !AttractDemo::isRunning()) return;
    if (auto layer = runningBattleLayer()) s.pilot.fly(*layer, dt);
}

void resetPilotSeat() {
    seat().pilot = CAutopilot{};
    seat().autopilotOn = false;
    seat().lastBattle.reset();
    seat().battles = 0;
    AttractDemo::reset();
}

void nativeSetAutopilot(bool on) {
    Seat& s = seat();
    // Only the change from on to off lets go; switching off twice does it once.
    if (s.autopilotOn && !on) s.pilot.letGo();
    s.autopilotOn = on;
}

bool nativeAutopilot() { return seat().autopilotOn; }

long nativeBattleSerial() {
    Seat& s = seat();
    auto layer = runningBattleLayer();
    // A battle is counted when a call first sees its layer, so later calls during that battle
    // return the same number. A destroyed layer locks to null, which never equals a running one.
    if (layer && layer != s.lastBattle.lock()) {
        s.lastBattle = layer;
        ++s.battles;
    }
    return s.battles;
}

void drawAutopilotBadge(engine::Canvas& canvas) {
    if (!seat().autopilotOn || AttractDemo::isRunning()) return;
    // Only while it flies: the pause menu and the result have their own pictures there.
    const std::shared_ptr<CGameLayer> layer = runningBattleLayer();
    if (!layer || layer->takesMenuFocus()) return;
    auto badge = engine::Sprite::createWithFrameName(localizedName("Autopilot.png"));
    if (!badge || badge->contentSize().width <= 0.f) return;
    // Half the width is taken off to put the right edge at the margin: on a screen 480 points
    // wide, a badge of 100 goes to x = 480 - 8 - 50 = 422.
    badge->setPosition(engine::kScreenSize.width - kBadgeRight - badge->contentSize().width / 2, kBadgeY);
    badge->visit(canvas, engine::Affine::identity());
}

}  // namespace skybolt
