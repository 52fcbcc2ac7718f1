// The automation entry points of NativeEntry.h that reach into the battle.

#include <memory>

#include "engine/runtime/Director.h"
#include "game/app/BattleStart.h"
#include "game/app/NativeEntry.h"
#include "game/battle/BattleAutomation.h"
#include "game/battle/CGameLayer.h"

namespace skybolt {
namespace {

std::shared_ptr<CGameLayer> runningBattle() {
    const engine::ScenePtr& scene = engine::Director::shared().runningScene();
    if (!scene) return nullptr;
    for (const engine::NodePtr& child : scene->children()) {
        if (auto layer = std::dynamic_pointer_cast<CGameLayer>(child)) return layer;
    }
    return nullptr;
}

}  // namespace

void nativeStartBattle(int level, int plane) {
    if (level <= 0) setStartBattle(std::nullopt);
    else setStartBattle(BattleStart{level, plane});
}

void nativeSetInvincible(bool on) {
    BattleAutomation::setInvincible(on);
    if (auto battle = runningBattle()) battle->setInvincible(on);
}

void nativeGiveItem(int kind) {
    if (auto battle = runningBattle()) battle->giveItem(kind);
}

void nativeSetBombGauge(float percent) {
    if (auto battle = runningBattle()) battle->setBombGauge(percent);
}

}  // namespace skybolt
