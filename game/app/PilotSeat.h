#pragma once
// Who flies the running battle before each step: the autopilot when it is
// switched on (--autopilot, "autopilot on") or while the attract demo runs.
// Called by the native step entries, so a battle flown by the pilot steps
// exactly like one flown by a finger.

#include <memory>

class CGameLayer;

namespace engine {
class Canvas;
}

namespace skybolt {

// The running scene's battle layer, or null.
std::shared_ptr<CGameLayer> runningBattleLayer();

// Before each step of `dt` seconds: the attract demo's clock, then the pilot.
void beforeNativeStep(float dt);
// The pilot lets go of the finger and forgets the battle (shutdown, tests).
void resetPilotSeat();
// The "AUTOPILOT" badge over a battle while the autopilot flies it.
void drawAutopilotBadge(engine::Canvas& canvas);

}  // namespace skybolt
