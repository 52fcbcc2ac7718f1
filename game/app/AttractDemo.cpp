#include "game/app/AttractDemo.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/runtime/Director.h"
#include "game/app/BattleStart.h"
#include "game/app/PilotSeat.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/CGameScene.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/CGlobalData.h"
#include "game/state/LevelRules.h"
#include "game/state/Random.h"
#include "game/state/SceneNames.h"
#include "game/state/ScreenFlow.h"

namespace skybolt::AttractDemo {
namespace {

constexpr const char* kMainMenu = "CMainUIScene";
constexpr const char* kCaption = "Demo.png";
constexpr float kCaptionY = 700.f;  // under the HUD bar

struct Demo {
    float idle = 0.f;
    float played = 0.f;
    std::weak_ptr<engine::Scene> scene;
};

Demo& demo() {
    static Demo d;
    return d;
}

void backToMenu() {
    demo().scene.reset();
    demo().idle = 0.f;
    if (engine::ScenePtr menu = makeScreen(Screen::MainMenu)) engine::Director::shared().replaceScene(menu);
}

void start() {
    CGlobalData* g = CGlobalData::getSingleton();
    // One of the levels the player may choose (the index of the highest unlocked one is levelUnlock).
    const int level = levelOfIndex(randomInt(g->levelUnlock + 1));
    selectBattle(level, g->selectedPlane);
    engine::ScenePtr scene = CGameScene::scene();
    auto caption = engine::Sprite::create(kCaption);
    caption->setPosition(engine::kScreenSize.width / 2, kCaptionY);
    scene->addChild(caption, ZOrder::HudMenu);
    demo().scene = scene;
    demo().played = 0.f;
    engine::Director::shared().replaceScene(scene);
}

bool finished() {
    if (demo().scene.lock() != engine::Director::shared().runningScene()) return false;  // not on the screen yet
    auto layer = runningBattleLayer();
    if (!layer) return true;
    // The plane starts its landing before the result is counted.
    if (demo().played > kLongestDemo || layer->phase() >= BattlePhase::LandingStart) return true;
    auto plane = layer->player();
    return CGlobalData::getSingleton()->lives == 0 && plane && plane->isDead();
}

}  // namespace

// On the screen, or about to be (the scene change comes with the next step):
// nobody else keeps the demo's scene alive once another screen replaced it.
bool isRunning() { return demo().scene.lock() != nullptr; }

bool onInput() {
    demo().idle = 0.f;
    if (!isRunning()) return false;
    backToMenu();
    return true;
}

void beforeStep(float dt) {
    engine::Director& director = engine::Director::shared();
    if (director.isPaused()) return;
    if (isRunning()) {
        demo().played += dt;
        if (finished()) backToMenu();
        return;
    }
    if (sceneName(director.runningScene().get()) != kMainMenu) {
        demo().idle = 0.f;
        return;
    }
    demo().idle += dt;
    if (demo().idle > kIdleSeconds) start();
}

void reset() { demo() = Demo{}; }

}  // namespace skybolt::AttractDemo
