#include "game/menus/CMainUILayer.h"

#include <cstdlib>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/services/Device.h"
#include "game/state/GameClock.h"
#include "game/state/Music.h"

std::shared_ptr<CMainUILayer> CMainUILayer::create() {
    auto layer = std::make_shared<CMainUILayer>();
    return layer->init() ? layer : nullptr;
}

bool CMainUILayer::init() {
    // Every visit to the main menu reseeds the game's random numbers.
    srand48(skybolt::currentTimeMillis());

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    frames.addFramesWithFile("MyUI/MyUI.plist");
    frames.addFramesWithFile("MyUI/MyUI_2.plist");
    frames.addFramesWithFile("MyUI/MyUI_3.plist");
    frames.addFramesWithFile("myplayer/MyPlayer.plist");

    const engine::Size win = engine::kScreenSize;
    auto background = engine::Sprite::createWithFrameName("MainBG.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    const std::string prefix = engine::Device::isChinese() ? "CN_" : "EN_";
    auto title = engine::Sprite::createWithFrameName(prefix + "Title.png");
    title->setPosition(win.width * 0.5f, win.height * 0.742f);
    addChild(title);

    Music::playMainUIBgMusic();
    return true;
}
