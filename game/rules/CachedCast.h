#pragma once
// A node cast to one of the game's interfaces (CHittable, CBossIdentity,
// CBattleField, CAssess) at the cost of a table look-up: the full cast runs once per
// class, since the interface lies at the same offset in every object of one
// class. Hit walks and the autopilot cast on every frame, for every bullet.

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Node.h"

template <class To>
To* cachedCast(engine::Node& node) {
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool matches = false;
    };
    static thread_local Entry table[32];
    const std::type_info* type = &typeid(node);
    Entry& e = table[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 31u];
    char* const base = reinterpret_cast<char*>(&node);
    if (e.type != type) {
        To* to = dynamic_cast<To*>(&node);
        e.type = type;
        e.matches = to != nullptr;
        e.offset = to ? reinterpret_cast<char*>(to) - base : 0;
        return to;
    }
    return e.matches ? reinterpret_cast<To*>(base + e.offset) : nullptr;
}

template <class To>
const To* cachedCast(const engine::Node& node) {
    return cachedCast<To>(const_cast<engine::Node&>(node));
}
