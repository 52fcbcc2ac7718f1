/*
 * Launch attaches and sizes the view, registers the screen factories and writes the sound settings
 * before it runs the start scene, so that scene finds them all in place. Going to the background
 * stops the director's animation and the music together, and coming back restarts both.
 */
#include "game/app/CGameApp.h"

#include "engine/core/Screen.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Store.h"
#include "game/app/GameView.h"
#include "game/app/Screens.h"
#include "game/app/StartScene.h"
#include "game/state/UserData.h"

CGameApp::~CGameApp() { engine::Audio::shared().shutdown(); }

bool CGameApp::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    skybolt::GameView& view = skybolt::GameView::shared();
    view.setAttached(true);
    view.setDesignResolution(engine::kScreenSize.width, engine::kScreenSize.height);
    // Also the step nativeStep takes when no fixed frame time is set.
    director.setAnimationInterval(1.0 / 60.0);
    skybolt::registerScreens();

    // "shengyin" = 1 makes the start scene ask the host whether sound is wanted.
    UserData::setIntegerForKey("ismusicon", 0);
    UserData::setIntegerForKey("shengyin", 1);
    engine::Store::shared().flush();

    director.runWithScene(StartScene::scene());
    return true;
}

void CGameApp::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    engine::Audio::shared().pauseMusic();
}

void CGameApp::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    engine::Audio::shared().resumeMusic();
}
