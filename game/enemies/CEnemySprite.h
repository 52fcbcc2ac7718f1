#pragma once
// CEnemySprite: a scripted enemy aircraft (fighters, mine layer, gunship,
// aerial mine). It flies one path by its flight attitude, fires by its
// weapon, rams the player, flashes red when hit, and on death scores, shows
// its pop-ups, explodes, may drop a pickup and removes itself. A plane that
// reaches the end of its path leaves without score.

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitFlash.h"
#include "game/rules/IntervalTimer.h"
#include "game/state/ContentTables.h"
#include "game/state/EnemyKinds.h"
#include "game/state/LevelScripts.h"

class CEnemySprite : public engine::Node, public CHittable, public CDumpable {
public:
    enum LifeState { kConstructed = 0, kFlying = 1, kExploding = 2, kFinished = 3 };
    static constexpr engine::Size kSize{84.f, 67.f};
    static constexpr int kMaxMines = 9;

    static std::shared_ptr<CEnemySprite> createEnemy(ENEMY_KINDS kind, FLY_DATA data, ENEMY_WEAPON weapon);
    void createEnemySprite(ENEMY_KINDS kind);

    void onEnter() override { createEnemyShadow(); }
    void onExit() override;
    void createEnemyShadow();
    void update(float dt) override { UpdateEnemy(dt); }
    void UpdateEnemy(float dt);
    void JetBullet(float dt);
    void boundToPlayer();

    bool isCheck() const override;
    bool isEnemyInScene() const;
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    void underAttack(int damage) override;
    void runEnemyEffect();
    void removeEnemySelf();
    void EnemyAnimation();
    void Callfinish();

    // ---- read-outs (tests, dump) ----
    int lifeState() const { return lifeState_; }
    int hp() const { return data_.hp; }
    int attack() const { return data_.attack; }
    int kind() const { return data_.kind; }
    int weapon() const { return weapon_; }
    int attitude() const { return attitude_; }
    int shotCount() const { return shotCount_; }
    float fireInterval() const { return fireTimer_.limit(); }
    float fireTimer() const { return fireTimer_.elapsed(); }
    int currentFrame() const { return curFrame_; }
    std::vector<std::shared_ptr<engine::Sprite>> frames() const;
    bool isColorNormal() const { return flash_.isNormal(); }
    std::shared_ptr<engine::Sprite> shadow() const { return shadow_.lock(); }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void startPath();
    void bankBy(int step);
    void fireTick();
    void dropMine();
    void die(engine::Vec2 popupAt);  // the death steps shared by a hit and a ram
    void tintFrames(engine::Color3B c);
    void showFrame(int index, bool visible);
    engine::Color3B frameColor() const;
    engine::Vec2 muzzle() const;

    engine::Size win_;
    ENEMY_DATA data_;
    // The node's own children, held weakly like every reference kept across frames.
    std::vector<std::weak_ptr<engine::Sprite>> frames_;
    int curFrame_ = 0;
    std::weak_ptr<engine::Sprite> effect_;  // the explosion plays here
    int lifeState_ = kConstructed;
    std::weak_ptr<engine::Sprite> shadow_;    // on the parent, not a child
    IntervalTimer fireTimer_;  // the firing ticks; its limit is the attitude's interval
    int weapon_ = WEAPON_SINGLE;
    int shotCount_ = 0;  // firing ticks taken, or mines dropped
    int attitude_ = ATTITUDE_DOWN;
    engine::Vec2 startPoint_;
    float time_ = 0.f;
    int flyKind_ = 0;  // the script's kind: the statistics count this one
    HitFlash flash_;
};
