#pragma once
// Drawing that reacts to the battle without taking part in it: impact sparks,
// blasts, flashes and the fragments they throw. Every effect is a sprite on
// the battle layer tagged Tag::Effect that removes itself when it is done; no
// object walks that tag and the replay checkpoints leave it out, and effects
// never draw from the game's random numbers, so a replay is the same game with
// or without them.

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Sprite.h"

namespace engine {
class Node;
}

namespace effects {

// The colour each side's shots are drawn in where both sides fire one picture.
engine::Color3B shotTint(bool playerShot);

// A small spark where a shot meets its target, in the shooter's colours.
void showImpactSpark(engine::Node& layer, engine::Vec2 at, bool playerShot);

// The "WARNING" banner that blinks across the upper screen while a boss
// arrives (the time of its warning sound).
void showBossWarning(engine::Node& layer);
inline constexpr float kBossWarningSeconds = 3.f;

// Adds a drawing-only sprite to the layer at `z` (the tag and nothing else).
void addEffect(engine::Node& layer, const engine::SpritePtr& effect, int z);
// The last step of an effect's actions: it removes itself. And a step that shows
// an effect that waited hidden.
engine::FiniteTimeActionPtr removeWhenDone();
engine::FiniteTimeActionPtr showNow();

// A small, fixed sequence of numbers in [0, 1) for the look of one effect,
// apart from the game's own random numbers.
class EffectDice {
public:
    explicit EffectDice(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    float next();

private:
    uint32_t state_;
};

// A seed from where an effect happens, so nearby effects differ.
uint32_t seedAt(engine::Vec2 at);

}  // namespace effects
