#pragma once
// The leak check of every fixture: the nodes alive when a test starts must be
// all that is left when it ends, once the running scene has been swapped for
// an empty one and a frame has run, as the game itself leaves a screen. A node
// that keeps itself alive (a call-back holding its own shared_ptr, a menu item
// calling the layer that owns it) shows up here.

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Director.h"

class LiveNodes {
public:
    void start() { start_ = engine::Node::liveCount(); }

    // Call after the test's own references are gone.
    void expectNoneLeaked() {
        engine::Director& director = engine::Director::shared();
        director.replaceScene(engine::Scene::create());
        director.drawFrame(1.f / 60.f);
        const long extra = director.runningScene() ? 1 : 0;  // the empty scene itself
        EXPECT_EQ(engine::Node::liveCount() - extra, start_) << "nodes outlived the test";
    }

private:
    long start_ = 0;
};
