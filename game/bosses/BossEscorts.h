#pragma once
// The fighters a boss calls in: every 3 s, in every stage from its entry to
// its last explosion, one small fighter of a random kind on a random
// scripted path, firing single shots, counted among the level's aircraft.

#include "game/rules/IntervalTimer.h"

namespace engine {
class Node;
}

class BossEscorts {
public:
    static constexpr float kInterval = 3.f;
    static constexpr float kScriptTime = 4.f;

    // Adds dt; when the interval has passed, one escort joins the boss's parent.
    void update(float dt, engine::Node& boss);

private:
    IntervalTimer timer_{kInterval};
};
