#pragma once
// The one way battle objects find each other: a walk over the battle layer's
// children that carry given tags, in drawing order. f(engine::Node&) may
// return false to stop. Children removed during the walk are skipped and stay
// alive until it ends; children added during it are not visited.

#include <initializer_list>
#include <type_traits>

#include "engine/core/Node.h"

template <class F>
void forEachTagged(engine::Node& layer, int tag, F&& f) {
    layer.forEachChildWithTag(tag, std::forward<F>(f));
}

template <class F>
void forEachTagged(engine::Node& layer, std::initializer_list<int> tags, F&& f) {
    layer.forEachChild([&](engine::Node& child) {
        for (int tag : tags) {
            if (child.tag() != tag) continue;
            if constexpr (std::is_same_v<std::invoke_result_t<F&, engine::Node&>, bool>) return f(child);
            else {
                f(child);
                return true;
            }
        }
        return true;
    });
}

// Live children with the tag (the dump's per-tag counts, tests).
inline int countTagged(engine::Node& layer, int tag) {
    int n = 0;
    layer.forEachChildWithTag(tag, [&](engine::Node&) { ++n; });
    return n;
}
