/*
 * Ties each screen to the static function that builds its scene. Only function addresses are
 * passed, so no scene is built here. nativeShutdown clears the factories, and the next launch
 * registers them again.
 */
#include "game/app/Screens.h"

#include "game/app/CLevelScene.h"
#include "game/app/CMainUIScene.h"
#include "game/app/CMissionScene.h"
#include "game/app/CSelectScene.h"
#include "game/battle/CGameScene.h"
#include "game/state/ScreenFlow.h"

namespace skybolt {

void registerScreens() {
    setScreenFactory(Screen::MainMenu, &CMainUIScene::scene);
    setScreenFactory(Screen::Select, &CSelectScene::scene);
    setScreenFactory(Screen::Level, &CLevelScene::scene);
    setScreenFactory(Screen::Mission, &CMissionScene::scene);
    setScreenFactory(Screen::Battle, &CGameScene::scene);
}

}  // namespace skybolt
