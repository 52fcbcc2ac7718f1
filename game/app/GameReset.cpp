/*
 * Takes a launch down step by step. nativeShutdown runs first because destroying the application
 * shuts down the audio player, which must happen before the engine singletons are reset.
 */
#include "game/app/GameReset.h"

#include <optional>

#include "engine/runtime/EngineReset.h"
#include "game/app/HostBridge.h"
#include "game/battle/BattleAutomation.h"
#include "game/app/NativeEntry.h"
#include "game/state/CGlobalData.h"
#include "game/state/GameClock.h"
#include "game/state/HostCapabilities.h"

namespace skybolt {

void resetGame() {
    nativeShutdown();
    // Zero also turns the texture cache's fixed frame schedule off.
    nativeSetFrameTime(0.f);
    setHostBridge(nullptr);
    setHostCapabilities({});
    setFixedTimeMillis(std::nullopt);
    engine::resetEngine();
    CGlobalData::destroySingleton();
    BattleAutomation::setInvincible(false);
}

}  // namespace skybolt
