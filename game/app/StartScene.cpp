#include "game/app/StartScene.h"

#include <cstdlib>
#include <iterator>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/runtime/Director.h"
#include "engine/services/Store.h"
#include "game/app/BattleStart.h"
#include "game/app/CMainUIScene.h"
#include "game/battle/CGameScene.h"
#include "game/app/HostBridge.h"
#include "game/state/SceneNames.h"
#include "game/state/CGlobalData.h"
#include "game/state/GameClock.h"
#include "game/state/HostCapabilities.h"
#include "game/state/Music.h"
#include "game/state/UserData.h"

namespace {

using Pixels = engine::TextureCache::Pixels;

struct Preload {
    const char* texture;
    Pixels pixels;
};
// Sheet pictures in loading order; the first 13 have their frames added at the
// end of the delay ("mylevel/MyLevel04" is added by the battle layer). What the
// menu and the battle draw (the first interface sheet, which holds the menu's
// pictures and the battle's bar) and what a battle first shows mid-fight are
// decoded ahead, during the splash, so no frame waits for them. The other two
// interface sheets and the maps show only when their screen opens, and many
// never show in a run (other screens, other levels' maps), so their pixels
// are decoded when first drawn.
constexpr Preload kSheetTextures[] = {
    {"myarmy/MyArmy.png", Pixels::Ahead},        {"mybullet/MyBullet.png", Pixels::Ahead},
    {"mycloud/MyCloud.png", Pixels::Ahead},      {"myeffect/MyEffect.png", Pixels::Ahead},
    {"myenemy/EnemyPlane.png", Pixels::Ahead},   {"myitem/MyItem.png", Pixels::Ahead},
    {"mylevel/MyLevel01.png", Pixels::WhenDrawn}, {"mylevel/MyLevel02.png", Pixels::WhenDrawn},
    {"mylevel/MyLevel03.png", Pixels::WhenDrawn}, {"mylevel/MyLevel04.png", Pixels::WhenDrawn},
    {"myplayer/MyPlayer.png", Pixels::Ahead},    {"MyUI/MyUI.png", Pixels::Ahead},
    {"MyUI/MyUI_2.png", Pixels::WhenDrawn},      {"MyUI/MyUI_3.png", Pixels::WhenDrawn},
};

struct Sheet {
    const char* plist;
    const char* texture;
};
constexpr Sheet kMenuSheets[] = {
    {"myarmy/MyArmy.plist", "myarmy/MyArmy.png"},
    {"mybullet/MyBullet.plist", "mybullet/MyBullet.png"},
    {"mycloud/MyCloud.plist", "mycloud/MyCloud.png"},
    {"myeffect/MyEffect.plist", "myeffect/MyEffect.png"},
    {"myenemy/EnemyPlane.plist", "myenemy/EnemyPlane.png"},
    {"myitem/MyItem.plist", "myitem/MyItem.png"},
    {"mylevel/MyLevel01.plist", "mylevel/MyLevel01.png"},
    {"mylevel/MyLevel02.plist", "mylevel/MyLevel02.png"},
    {"mylevel/MyLevel03.plist", "mylevel/MyLevel03.png"},
    {"myplayer/MyPlayer.plist", "myplayer/MyPlayer.png"},
    {"MyUI/MyUI.plist", "MyUI/MyUI.png"},
    {"MyUI/MyUI_2.plist", "MyUI/MyUI_2.png"},
    {"MyUI/MyUI_3.plist", "MyUI/MyUI_3.png"},
};

constexpr float kSplashSeconds = 6.f;
constexpr float kFadeSeconds = 2.f;

}  // namespace

engine::ScenePtr StartScene::scene() {
    engine::ScenePtr scene = engine::Scene::create();
    skybolt::setSceneName(scene, "StartScene");
    if (auto layer = StartScene::create()) scene->addChild(layer);
    return scene;
}

std::shared_ptr<StartScene> StartScene::create() {
    auto layer = std::make_shared<StartScene>();
    return layer->init() ? layer : nullptr;
}

bool StartScene::init() {
    loaded_ = 0;
    if (UserData::getIntegerForKey("shengyin") == 1) askHostAboutMusic();

    auto background = engine::Sprite::create("MainBG.jpg");
    const engine::Size picture = background->contentSize();
    if (picture.width > 0.f && picture.height > 0.f) {
        background->setScale(engine::kScreenSize.width / picture.width, engine::kScreenSize.height / picture.height);
    }
    background->setAnchorPoint({0.5f, 0.5f});
    background->setPosition(engine::kScreenSize.width / 2, engine::kScreenSize.height / 2);
    addChild(background);

    std::weak_ptr<StartScene> self = std::static_pointer_cast<StartScene>(shared_from_this());
    for (const Preload& sheet : kSheetTextures) {
        engine::TextureCache::shared().addImageAsync(
            sheet.texture,
            [self](engine::TexturePtr) {
                if (auto layer = self.lock()) ++layer->loaded_;
            },
            sheet.pixels);
    }
    Music::preloadResouse();
    if (hostCapabilities().isDesktop) {
        setTouchEnabled(true);
        setBackKeyEnabled(true);
    }

    runAction(engine::Sequence::create(engine::DelayTime::create(kSplashSeconds), engine::CallFunc::create([self] {
        if (auto layer = self.lock()) layer->actionCompled();
    })));
    return true;
}

void StartScene::askHostAboutMusic() {
    skybolt::HostBridge* host = skybolt::hostBridge();
    if (std::optional<int> answer = host ? host->isOpenMusic() : std::nullopt) {
        if (*answer == 0) {
            Music::stopBackgroundMusic(false);
            Music::setBackgroundMusicVolume(0.f);
            CGlobalData::getSingleton()->soundOn = false;
        } else {
            CGlobalData::getSingleton()->soundOn = true;
        }
    }
    UserData::setIntegerForKey("shengyin", 0);
    engine::Store::shared().flush();
}

void StartScene::actionCompled() {
    if (leaving_) return;
    leaving_ = true;
    engine::TextureCache& textures = engine::TextureCache::shared();
    for (const Sheet& sheet : kMenuSheets) {
        // The delay is meant to cover the loads; one still running is waited
        // for (the cache hands over the loader's result, the file is not read
        // twice), so the menu never comes up without its frames.
        engine::TexturePtr texture = textures.addImage(sheet.texture);
        if (texture) engine::SpriteFrameCache::shared().addFramesWithFile(sheet.plist, texture);
    }
    engine::ScenePtr next;
    if (std::optional<skybolt::BattleStart> battle = skybolt::startBattle()) {
        skybolt::selectBattle(battle->level, battle->plane);
        // Seeded as the main menu would seed it, so --seed picks the battle's randomness.
        srand48(skybolt::currentTimeMillis());
        next = CGameScene::scene();
    } else {
        next = CMainUIScene::scene();
    }
    engine::Director::shared().replaceScene(next, kFadeSeconds);
}

bool StartScene::onTouchBegan(const engine::Touch&) {
    skip();
    return true;
}

void StartScene::skip() {
    if (leaving_ || loaded_ < int(std::size(kSheetTextures))) return;
    stopAllActions();
    actionCompled();
}

void StartScene::dumpState(skybolt::JsonWriter& out) const { out.field("loaded", loaded_); }
