#pragma once
// What every boss shares with the battle: its life states and stage numbers,
// its arrival, how a fight ends, how a boss shot is made, and what a boss
// writes into the automation dump. The fighting bosses' life cycle is
// FightingBoss; patterns and parts are each boss's own.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "game/projectiles/BulletData.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/JsonWriter.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The life states of a fighting boss and of a drone, numbered as the dump shows them.
enum class BossLife : int { None = 0, Created = 2, Fighting = 6, Dying = 7, Removed = 9 };

// A fighting boss's stages, numbered as the dump shows them; a boss uses as many
// as it has stages.
enum class BossStage : int {
    None = 0,
    Entering = 1,
    StageOne = 2,
    FirstTransition = 3,
    StageTwo = 4,
    SecondTransition = 5,
    StageThree = 6,
    Destroyed = 11,
};

// A boss's arrival: the level's music stops (in the constructor) and the
// warning sounds (at set-up); the boss music starts when it enters the scene.
void bossStopsLevelMusic();
void bossWarning();
void bossStartsMusic();

// The fight is over once the boss has left the layer: in the endless level the
// next wave comes, in any other level the level is won. Bosses score nothing.
void finishBossFight();
// removeBossSelf's common part: the boss leaves the layer with clean-up, then
// the fight is over.
void leaveBattle(engine::Node& boss);

// A dying boss shrinks to half its size over 10 s while its last chain plays.
void shrinkWhileDying(engine::Node& boss);
// When its last chain has ended the boss is hidden, and `remove` (its
// removeBossSelf, held weakly) runs a second later.
void hideThenRemove(engine::Node& boss, std::function<void()> remove);

// One boss shot: a straight-flying bullet unless a mode is given; amplitude 0.
BULLET_DATA bossShot(float speed, engine::Vec2 direction, int damage, int mode = BULLET_01);
// A bullet tagged as the enemy's, placed at `at` (battle layer coordinates)
// and added to the layer.
void fireBossBullet(engine::Node& layer, BULLET_KINDS kind, const BULLET_DATA& data, engine::Vec2 at,
                    int z = ZOrder::EnemyBullet);

// A ring of `bullets` plain shots from `at`: the first straight up, each next
// turned `step` degrees clockwise.
void fireBossRing(engine::Node& layer, engine::Vec2 at, int bullets, float step, float speed, int damage,
                  int z = ZOrder::EnemyBullet);

// A homing rocket from `at`, first heading along `heading`, drawn among the
// enemies; every boss's rocket flies at the same speed.
void fireBossRocket(engine::Node& layer, engine::Vec2 at, engine::Vec2 heading, int damage);

// A laser out of a gun turned `turn` degrees (pointing down at 0) about
// `pivot`: it leaves `muzzle` points along the gun, flies along it and is drawn
// turned with it.
void fireGunLaser(engine::Node& layer, engine::Vec2 pivot, float turn, float muzzle, float speed, int damage, int z);

// v turned about the origin by `degrees`.
engine::Vec2 rotatedCounterClockwise(engine::Vec2 v, float degrees);
engine::Vec2 rotatedClockwise(engine::Vec2 v, float degrees);

// Where the player's plane is (layerPlayer: also while it explodes), or
// nothing when the layer has none.
std::optional<engine::Vec2> playerPosition(engine::Node& layer);

// The boss's lower-left corner in the battle layer (the boss at scale 1):
// where its parts' positions are measured from.
engine::Vec2 bossCorner(const engine::Node& boss);

// A boss part's box in the battle layer: the part's box in the boss moved by
// the boss's lower-left corner (the boss at scale 1 while it can be hit); an
// empty rectangle without a part.
engine::Rect partBoxInLayer(const engine::Node& boss, const engine::Node* part);

// `box` written as the dump's "box": [x, y, width, height].
void dumpBox(skybolt::JsonWriter& out, const engine::Rect& box);

// The state every boss reports: kind, life state, stage, hit points, the
// frame of the current target part (null for none) and its current box.
void dumpBossState(skybolt::JsonWriter& out, int kind, int life, int stage, int hp,
                   const engine::Sprite* target, const engine::Rect& box);
