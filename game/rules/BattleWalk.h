#pragma once
// The one way battle objects find each other: a walk over the battle layer's
// children that carry given tags, in drawing order. f(engine::Node&) may
// return false to stop (f(const engine::Node&) on a const layer). Children
// removed during the walk are skipped and stay alive until it ends; children
// added during it are not visited.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/core/Node.h"

template <class F>
void forEachTagged(engine::Node& layer, int tag, F&& f) {
    layer.forEachChildWithTag(tag, std::forward<F>(f));
}
template <class F>
void forEachTagged(const engine::Node& layer, int tag, F&& f) {
    layer.forEachChildWithTag(tag, std::forward<F>(f));
}

// A set of battle tags as one bit per thousand (the tags are whole thousands
// below 64000), so testing a child is a division by a constant and a shift.
class TagSet {
public:
    TagSet(std::initializer_list<int> tags) {
        for (int tag : tags)
            if (tag >= 0 && tag % 1000 == 0 && tag / 1000 < 64) bits_ |= uint64_t(1) << (tag / 1000);
    }
    bool contains(int tag) const {
        const unsigned thousands = unsigned(tag) / 1000u;
        return thousands < 64u && unsigned(tag) % 1000u == 0u && ((bits_ >> thousands) & 1u);
    }

private:
    uint64_t bits_ = 0;
};

template <class F>
void forEachTagged(engine::Node& layer, std::initializer_list<int> tags, F&& f) {
    const TagSet wanted(tags);
    layer.forEachChildWithTagWhere([wanted](int tag) { return wanted.contains(tag); }, std::forward<F>(f));
}
template <class F>
void forEachTagged(const engine::Node& layer, std::initializer_list<int> tags, F&& f) {
    const TagSet wanted(tags);
    layer.forEachChildWithTagWhere([wanted](int tag) { return wanted.contains(tag); }, std::forward<F>(f));
}

// Live children with the tag (the dump's per-tag counts, tests).
inline int countTagged(const engine::Node& layer, int tag) {
    int n = 0;
    layer.forEachChildWithTag(tag, [&](const engine::Node&) { ++n; });
    return n;
}
