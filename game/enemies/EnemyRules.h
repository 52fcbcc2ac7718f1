#pragma once
// What the enemy aircraft, helicopters and ground units share: the player
// they aim at, the heading that points a nose-down picture at it, the kill
// pop-ups, the explosion chain, the enemy shot and the item-drop rule. One
// place for each, so the three classes differ only where the game does.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/core/Sprite.h"
#include "game/projectiles/BulletData.h"

class CPlayerSprite;

namespace enemy_rules {

// Whether `box`'s centre lies on the screen `win` below the top `hudStrip`:
// only there can an enemy be hit.
bool isInPlayArea(const engine::Rect& box, engine::Size win, float hudStrip);

// A flying enemy's shadow: a sprite of `frame` on the caster's parent, down
// and to the right of a caster `width` wide, turned with it. `addShadow`
// returns null when the caster has no parent; `removeShadow` takes the shadow
// off its layer and forgets it.
std::shared_ptr<engine::Sprite> addShadow(const engine::Node& caster, const std::string& frame, float width);
void followShadow(engine::Sprite& shadow, const engine::Node& caster, float width);
void removeShadow(std::weak_ptr<engine::Sprite>& shadow);

// The battle's plane when it is alive and its box meets `object`'s: the
// plane an enemy rams. Null otherwise.
std::shared_ptr<CPlayerSprite> rammedPlayer(const engine::Node& object);

// The rotation that turns a picture drawn nose-down at rotation 0 towards
// `to` from `from` (degrees, clockwise).
float noseDownHeading(engine::Vec2 from, engine::Vec2 to);

// The two rating pop-ups of a kill on `parent`: a random kill rating (kind 0
// or 1) at `at`, then `secondKind` half a body higher.
void showKillPopups(engine::Node& parent, engine::Vec2 at, int secondKind, float bodyHeight);

// Plays "<prefix>NN.png" on `holder` (restoring its frame), then calls `then`.
void runExplosion(engine::Sprite& holder, std::string_view prefix, float frameDelay, std::function<void()> then);

// One enemy shot on `parent` at `at`.
void fireEnemyBullet(engine::Node& parent, const BULLET_DATA& data, BULLET_KINDS kind, engine::Vec2 at);

// The homing rocket of a helicopter or a rocket tank, starting along
// `direction` at `at`: slow, and twice the shooter's `attack`.
void fireEnemyRocket(engine::Node& parent, engine::Vec2 direction, int attack, engine::Vec2 at);

// The drop rule of every destroyed enemy: more than 5 whole seconds of battle
// clock since the last drop, then a chance of 0.6, gives a random pickup at
// `at` on `parent`.
void dropItemChance(engine::Node& parent, engine::Vec2 at);

}  // namespace enemy_rules
