/*
 * Keeps one factory per Screen value in a function-local table, so a caller builds a screen by its
 * enumerator and an empty slot gives a null scene.
 */
#include "game/state/ScreenFlow.h"

#include <array>

namespace skybolt {
namespace {

std::array<ScreenFactory, 5>& factories() {
    static std::array<ScreenFactory, 5> list;
    return list;
}

}  // namespace

void setScreenFactory(Screen screen, ScreenFactory factory) { factories()[size_t(screen)] = std::move(factory); }

engine::ScenePtr makeScreen(Screen screen) {
    const ScreenFactory& f = factories()[size_t(screen)];
    return f ? f() : nullptr;
}

void clearScreenFactories() {
    for (ScreenFactory& f : factories()) f = nullptr;
}

}  // namespace skybolt
