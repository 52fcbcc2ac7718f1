/*
 * Goes through the shared engine objects one by one and has each drop its own state; nothing is
 * kept here, so another process-wide object takes part only once it has a line in resetEngine().
 */
#include "engine/runtime/EngineReset.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/input/InputDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Notifications.h"
#include "engine/services/Store.h"
#include "engine/ui/MenuFocus.h"

namespace engine {

void resetEngine() {
    InputDispatcher::shared().reset();
    Director::shared().reset();
    Audio::shared().reset();
    Notifications::shared().reset();
    TextureCache::shared().removeAll();
    SpriteFrameCache::shared().removeAll();
    Store::shared().reset();
    MenuFocus::shared().reset();
}

}  // namespace engine
