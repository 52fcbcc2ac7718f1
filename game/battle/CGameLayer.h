#pragma once
// The battle: one layer holding every battle object as a child (tags and
// z-orders in game/rules). Its per-frame gameUpdate runs the phase machine
// (BattlePhase): spawning from the level scripts, the boss fight, the approach
// to the airport, the landing, the result tally. It owns the
// HUD (hit points, score, lives, rockets, hold item, super-bomb button), the
// pause menu and the result screen, and turns touches, tilt and the back key
// into commands for the player's plane and the menus.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressBar.h"
#include "game/battle/BattlePhase.h"
#include "game/rules/CBattleField.h"
#include "game/rules/CBattleReporter.h"
#include "game/rules/CHostControls.h"
#include "game/state/LevelScripts.h"

class CPlayerSprite;

// One cloud of either layer; the sprite is a child of the battle layer.
struct CLOUD_DATA {
    float speed = 0.f;
    std::weak_ptr<engine::Sprite> sprite;
    engine::Vec2 direction{0.f, -1.f};
    bool active = false;
};

class CGameLayer : public engine::Layer, public CBattleField, public CBattleReporter, public CHostControls {
public:
    // Builds the layer and runs its set-up; null when the set-up fails.
    static std::shared_ptr<CGameLayer> create();

    // Menu call-backs (the sender is not used; the back key calls them too).
    void pauseCallback(engine::MenuItem* sender = nullptr);
    void continueCallback(engine::MenuItem* sender = nullptr);
    void backMainCallback(engine::MenuItem* sender = nullptr);
    void fireBombCallback(engine::MenuItem* sender = nullptr);
    void fireSuperBomb();
    void setHoldItem(int kind);

    // The frame (scheduled at set-up) and its parts.
    void gameUpdate(float dt);
    void playerUpdate();
    void moveMap(float dt);
    void moveCloud(float dt);
    void setLevelEnd();
    void scoreCurLevel();

    // Input: touches and tilt steer the plane (CGameLayerSteering.cpp); the
    // back key works the pause menu and the result screen.
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onAcceleration(const engine::Acceleration& a) override;
    void onBackKey() override;

    // Keyboard and gamepad (desktop), taken as the layer enters the running
    // scene: fly along a direction (zero stops), the super-bomb button, the
    // held item, and a lost focus pausing the game.
    void onEnter() override { takeHostControls(*this); }
    void steer(engine::Vec2 direction) override;
    void pressBombButton() override;
    void useHoldItem() override;
    void focusLost() override;
    // Only the pause menu and the result take the keyboard focus (in play the
    // arrows fly the plane): it starts on continue, or on the result's back button.
    bool takesMenuFocus() const override { return naturalFocus() != nullptr; }
    engine::MenuItemPtr naturalFocus() const override;

    // Automation (tests and scripts only; never reachable from the game's input).
    void setInvincible(bool on);
    void giveItem(int kind);
    void setBombGauge(float percent);

    std::shared_ptr<CPlayerSprite> player() const override;
    void dumpBattle(skybolt::JsonWriter& out) const override;

    BattlePhase phase() const { return phase_; }
    float scriptClock() const { return scriptClock_; }
    float phaseTimer() const { return phaseTimer_; }
    int superBombsFired() const { return superBombsFired_; }
    int airEntriesLeft() const { return int(airScript_.size() - airCursor_); }
    int groundEntriesLeft() const { return int(groundScript_.size() - groundCursor_); }
    const std::vector<std::weak_ptr<engine::Sprite>>& mapTiles() const { return mapTiles_; }
    const std::vector<CLOUD_DATA>& bigClouds() const { return bigClouds_; }
    const std::vector<CLOUD_DATA>& smallClouds() const { return smallClouds_; }
    std::shared_ptr<engine::Sprite> airport() const { return airport_.lock(); }

    void update(float dt) override { gameUpdate(dt); }

protected:
    virtual bool init();

private:
    // Set-up, in the order it runs.
    void loadSheets();
    void buildHud();
    void buildPauseMenu();
    void buildBombButton();
    void buildResultPanel();
    void buildMap();
    void buildBigClouds();
    void buildSmallClouds();

    void addPlayer();
    void loadScripts();
    void spawnFromScripts();
    void startBoss();
    void refreshHud();
    void showGameOver();
    void tallyStep(float dt);
    void refreshTallyLabels();
    void setButtonsEnabled(bool enabled);
    // The backdrop with its two buttons over a paused battle; the HUD buttons off meanwhile.
    void showPauseMenu(bool on);

    // The enemy and boss classes are created here (null: nothing to add yet).
    engine::NodePtr createAirEnemy(const FLY_DATA& entry);
    engine::NodePtr createGroundEnemy(const LAND_DATA& entry);
    engine::NodePtr createBoss(int boss);

    static void setLabel(const std::weak_ptr<engine::LabelAtlas>& label, const char* format, int value);

    std::string prefix_;  // "CN_" or "EN_"
    std::weak_ptr<CPlayerSprite> player_;
    std::vector<std::weak_ptr<engine::Sprite>> mapTiles_;
    engine::Vec2 mapDirection_{0.f, -1.f};
    int levelNumber_ = 0;
    std::string levelName_;
    float mapSpeed_ = 110.f;
    float bossTime_ = 120.f;
    std::vector<CLOUD_DATA> smallClouds_;
    std::vector<CLOUD_DATA> bigClouds_;

    std::weak_ptr<engine::Sprite> holdIcon_;
    int holdItemShown_ = 0;  // ITEM_NONE
    std::weak_ptr<engine::Menu> menu_;
    std::weak_ptr<engine::Sprite> pauseBackdrop_;
    std::weak_ptr<engine::MenuItem> pauseButton_, backMainButton_, continueButton_, touchBackButton_;
    std::weak_ptr<engine::ProgressBar> hpBar_;
    std::weak_ptr<engine::LabelAtlas> scoreLabel_, livesLabel_, rocketLabel_;
    std::weak_ptr<engine::MenuItem> bombButton_;
    std::weak_ptr<engine::ProgressBar> bombBar_;

    // The result screen.
    std::weak_ptr<engine::Sprite> resultBackdrop_, scoreTitle_;
    std::weak_ptr<engine::LabelAtlas> resultScoreLabel_, resultPointsLabel_;
    std::vector<std::weak_ptr<engine::LabelAtlas>> countLabels_;
    std::weak_ptr<engine::LabelAtlas> percentLabel_, newStarsLabel_, killBonusLabel_;
    std::vector<std::weak_ptr<engine::Sprite>> resultStars_;

    BattlePhase phase_ = BattlePhase::Constructed;
    float scriptClock_ = 0.f;
    float lastTapTime_ = 0.f;
    float phaseTimer_ = 0.f;
    std::weak_ptr<engine::Sprite> airport_;
    std::vector<FLY_DATA> airScript_;
    std::size_t airCursor_ = 0;
    std::vector<LAND_DATA> groundScript_;
    std::size_t groundCursor_ = 0;

    int superBombsFired_ = 0;
    bool leaving_ = false;  // a scene change is under way: one press, one change
};
