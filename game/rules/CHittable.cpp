#include "game/rules/CHittable.h"

#include "engine/core/Node.h"

CHittable* hittableOf(engine::Node& node) { return dynamic_cast<CHittable*>(&node); }
