#pragma once
// The explosion chain a boss plays on a broken part: one blast where the
// effect holder stands, then one at each of `points` random spots in the
// lower half of the area (corner + (r1 * width, r2 * height / 2)), moving
// 0.1 s between them; `done` runs after the last blast.

#include <functional>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

inline constexpr int kChainPoints = 10;  // eleven blasts in all

void runExplosionChain(engine::Node& holder, engine::Vec2 corner, engine::Size area, int points,
                       std::function<void()> done);

// The chain over the lower half of a boss's part (its picture centred on its
// position); nowhere to go without a part, so all blasts stay put.
void runExplosionChainOn(engine::Node& holder, const engine::Node* part, std::function<void()> done);

// How long a chain of `points` moves lasts (tests, pacing).
float explosionChainDuration(int points);
