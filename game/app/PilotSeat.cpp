#include "game/app/PilotSeat.h"

#include "engine/runtime/Director.h"
#include "game/app/AttractDemo.h"
#include "game/app/NativeEntry.h"
#include "game/autopilot/CAutopilot.h"
#include "game/battle/CGameLayer.h"

namespace skybolt {
namespace {

struct Seat {
    bool autopilotOn = false;
    CAutopilot pilot;
};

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
    AttractDemo::beforeStep(dt);
    Seat& s = seat();
    if (!s.autopilotOn && !AttractDemo::isRunning()) return;
    if (auto layer = runningBattleLayer()) s.pilot.fly(*layer, dt);
}

void resetPilotSeat() {
    seat().pilot = CAutopilot{};
    seat().autopilotOn = false;
    AttractDemo::reset();
}

void nativeSetAutopilot(bool on) {
    Seat& s = seat();
    if (s.autopilotOn && !on) s.pilot.letGo();
    s.autopilotOn = on;
}

bool nativeAutopilot() { return seat().autopilotOn; }

}  // namespace skybolt
