/*
 * Sets up a battle: copies the level's settings out of CGlobalData, loads the sprite sheets, then
 * builds the HUD, the menus, the first plane and the level scripts. The steps in init follow an
 * order the later ones rely on: sheets before sprites made by frame name, the menu before the
 * buttons put into it. Parents own the nodes, while the layer keeps weak pointers to the ones it
 * changes later.
 */
#include "game/battle/CGameLayer.h"

#include <cstdio>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/battle/BattleAutomation.h"
#include "game/battle/HudFonts.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/CGlobalData.h"
#include "game/state/HostCapabilities.h"
#include "game/state/LanguagePrefix.h"
#include "game/state/Music.h"

namespace {

constexpr float W = engine::kScreenSize.width;
constexpr float H = engine::kScreenSize.height;

struct Sheet {
    const char* plist;
    const char* texture;
};
// The battle's sheets, added again by file name whatever the start scene loaded.
constexpr Sheet kBattleSheets[] = {
    {"mylevel/MyLevel01.plist", "mylevel/MyLevel01.png"}, {"mylevel/MyLevel02.plist", "mylevel/MyLevel02.png"},
    {"mylevel/MyLevel03.plist", "mylevel/MyLevel03.png"}, {"mylevel/MyLevel04.plist", "mylevel/MyLevel04.png"},
    {"myenemy/EnemyPlane.plist", "myenemy/EnemyPlane.png"}, {"myeffect/MyEffect.plist", "myeffect/MyEffect.png"},
    {"myarmy/MyArmy.plist", "myarmy/MyArmy.png"},         {"myitem/MyItem.plist", "myitem/MyItem.png"},
    {"mybullet/MyBullet.plist", "mybullet/MyBullet.png"}, {"mycloud/MyCloud.plist", "mycloud/MyCloud.png"},
};

engine::ProgressBarPtr makeBar(engine::Vec2 position, float percent) {
    auto bar = engine::ProgressBar::createWithFrameName("HP.png");
    bar->setMidpoint({0.f, 0.f});
    bar->setBarChangeRate({1.f, 0.f});
    // The anchor is the middle of the left edge, so the position marks where the bar begins, not
    // its centre.
    bar->setAnchorPoint({0.f, 0.5f});
    bar->setPosition(position);
    bar->setPercentage(percent);
    return bar;
}

engine::LabelAtlasPtr makeSmallLabel(const char* format, int value) {
    char text[32];
    // The buffer holds at most 31 characters of text; with "%07d" a score of 420 reads 0000420.
    std::snprintf(text, sizeof text, format, value);
    auto label = engine::LabelAtlas::create(text, HudFonts::kSmall, HudFonts::kSmallCellW, HudFonts::kSmallCellH, HudFonts::kFirstChar);
    label->setAnchorPoint({0.f, 0.5f});
    return label;
}

engine::MenuItemPtr makeButton(const std::string& frame, engine::MenuItem::Callback callback) {
    return engine::MenuItem::create(frame, frame, frame, std::move(callback));
}

}  // namespace

std::shared_ptr<CGameLayer> CGameLayer::create() {
    auto layer = std::make_shared<CGameLayer>();
    return layer->init() ? layer : nullptr;
}

bool CGameLayer::init() {
    prefix_ = languagePrefix();
    loadSheets();
    CGlobalData* g = CGlobalData::getSingleton();
    g->resetLevelScore();
    levelNumber_ = g->levelNumber;
    levelName_ = g->levelName;
    mapSpeed_ = g->mapSpeed;
    bossTime_ = g->bossTime;

    // The local pointer keeps the menu alive until addChild: menu_ is weak, and the builders lock
    // it to add their buttons.
    auto menu = engine::Menu::create();
    menu_ = menu;
    buildHud();
    buildPauseMenu();
    buildBombButton();
    addChild(menu, ZOrder::HudMenu);

    addPlayer();
    // The count is of planes in reserve, so the one just added is taken off: 3 lives leave 2 here,
    // and playerUpdate uses up those 2 before the game is over. The max keeps a start with 0 at 0.
    // The HUD label was made with the old count, and playerUpdate corrects it.
    g->lives = std::max(g->lives - 1, 0);
    buildMap();
    buildResultPanel();

    scheduleUpdate();
    setTouchEnabled(true);
    setTouchPriority(0);
    setSwallowsTouches(true);

    loadScripts();
    // gameUpdate runs no battle step in the Constructed phase, so without this the level would
    // never start.
    phase_ = BattlePhase::Spawning;
    Music::playLevel_1_BgMusic();
    buildBigClouds();
    buildSmallClouds();

    if (tiltSteers()) setAccelerometerEnabled(true);
    setBackKeyEnabled(true);
    return true;
}

void CGameLayer::loadSheets() {
    engine::TextureCache& textures = engine::TextureCache::shared();
    for (const Sheet& sheet : kBattleSheets) {
        // A texture that fails to load skips only its own plist; the other sheets are still added.
        if (engine::TexturePtr texture = textures.addImage(sheet.texture)) {
            engine::SpriteFrameCache::shared().addFramesWithFile(sheet.plist, texture);
        }
    }
}

void CGameLayer::buildHud() {
    const CGlobalData* g = CGlobalData::getSingleton();
    auto bar = engine::Sprite::createWithFrameName("GameBG.png");
    const engine::Size s = bar->contentSize();
    // Half its height below the top edge puts the bar flush with the top of the screen. Its
    // children are placed by fractions of the bar's own size, so they keep their places on it.
    bar->setPosition(W / 2, H - s.height / 2);
    addChild(bar, ZOrder::Hud);

    auto hp = makeBar({0.204f * s.width, 0.523f * s.height}, 100.f);
    bar->addChild(hp);
    hpBar_ = hp;

    auto icon = engine::Sprite::createWithFrameName("Item_HP_01.png");
    icon->setPosition(0.816f * s.width, 0.5f * s.height);
    icon->setScale(0.45f);
    icon->setVisible(false);
    bar->addChild(icon);
    holdIcon_ = icon;

    auto score = makeSmallLabel("%07d", g->score);
    score->setPosition(0.41f * s.width, 0.523f * s.height);
    bar->addChild(score);
    scoreLabel_ = score;

    auto lives = makeSmallLabel("%d", g->lives);
    lives->setPosition(0.9f * s.width, 0.437f * s.height);
    bar->addChild(lives);
    livesLabel_ = lives;

    auto rockets = makeSmallLabel("%2d", g->rockets);
    rockets->setPosition(0.666f * s.width, 0.523f * s.height);
    bar->addChild(rockets);
    rocketLabel_ = rockets;
}

void CGameLayer::buildPauseMenu() {
    auto menu = menu_.lock();
    auto pause = makeButton("Pause.png", engine::weakCall(this, &CGameLayer::pauseCallback));
    pause->setPosition(-0.425f * W, 0.365f * H);
    menu->addChild(pause);
    pauseButton_ = pause;

    auto backdrop = engine::Sprite::createWithFrameName("PauseBG.png");
    backdrop->setPosition(W / 2, H / 2);
    backdrop->setVisible(false);
    addChild(backdrop, ZOrder::Hud);
    pauseBackdrop_ = backdrop;

    auto back = makeButton(prefix_ + "BackMain.png", engine::weakCall(this, &CGameLayer::backMainCallback));
    back->setPosition(0.f, 0.04f * H);
    back->setVisible(false);
    menu->addChild(back);
    backMainButton_ = back;

    auto resume = makeButton(prefix_ + "Continue.png", engine::weakCall(this, &CGameLayer::continueCallback));
    resume->setPosition(0.f, -0.04f * H);
    resume->setVisible(false);
    menu->addChild(resume);
    continueButton_ = resume;
}

void CGameLayer::buildBombButton() {
    auto bomb = makeButton("SupperBomb.png", engine::weakCall(this, &CGameLayer::fireBombCallback));
    const engine::Size s = bomb->contentSize();
    // The lower right corner, counted from the middle of the screen as for all menu children: with
    // a screen 480 wide and a button 100 wide, x is 240 - 50 = 190 and the right edge lands on
    // 240.
    bomb->setPosition(W / 2 - s.width / 2, s.height / 2 - H / 2);
    auto charge = makeBar({0.226f * s.width, 0.5f * s.height}, 0.f);
    bomb->addChild(charge);
    menu_.lock()->addChild(bomb);
    bombButton_ = bomb;
    bombBar_ = charge;
}

void CGameLayer::addPlayer() {
    auto plane = CPlayerSprite::createPlayer(PLAYER_KINDS(CGlobalData::getSingleton()->selectedPlane));
    // Read for every new plane, so the switch also covers the replacement that playerUpdate adds
    // after a loss.
    plane->setInvincible(BattleAutomation::invincible());
    addChild(plane, ZOrder::Player);
    player_ = plane;
}

// A plane goes only onto this layer, so one with a parent is still on it.
std::shared_ptr<CPlayerSprite> CGameLayer::player() const {
    std::shared_ptr<CPlayerSprite> plane = player_.lock();
    return plane && plane->hasParent() ? plane : nullptr;
}

// Also called by playerUpdate to start a new endless wave: the cursors go back to the first
// entries, and the caller resets scriptClock_.
void CGameLayer::loadScripts() {
    CGlobalData* g = CGlobalData::getSingleton();
    airScript_ = g->getLevelPlaneData(levelNumber_);
    groundScript_ = g->getLevelLandData(levelNumber_);
    airCursor_ = 0;
    groundCursor_ = 0;
}
