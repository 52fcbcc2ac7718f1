#include "game/rules/CHittable.h"

#include "game/rules/CachedCast.h"

CHittable* hittableOf(engine::Node& node) { return cachedCast<CHittable>(node); }
