/*
 * Support code for scene tests. The fixture gives each test a reset engine and a new running
 * scene, then checks for leftover nodes before resetting again. The canvas turns triangle, fill
 * and group calls into a list, so a test can compare order, vertices and colours without looking
 * at pixels.
 */
#pragma once
// A running scene on a fresh director, stepped in fixed 1/60 s frames.

#include "engine/runtime/EngineReset.h"
#include "tests/support/LiveNodes.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Director.h"

inline constexpr float kFrame = 1.f / 60.f;

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetEngine();
        liveNodes.start();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        // The fixture's own reference goes first, so this pointer cannot keep the scene alive
        // during the leak check.
        scene.reset();
        liveNodes.expectNoneLeaked();
        engine::resetEngine();
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().drawFrame(kFrame);
    }

    engine::ScenePtr scene;
    LiveNodes liveNodes;
};

// Records what is drawn, for order and vertex checks.
class RecordingCanvas : public engine::Canvas {
public:
    struct Call {
        std::string kind;  // "tris", "fill", "begin", "end"
        std::vector<engine::Vertex> vertices;
        engine::Color4B color;
        const engine::Texture* texture = nullptr;
    };
    // Copies the n vertices, so they stay readable after the caller's array is gone; the texture
    // is kept as a bare pointer and is valid only while its owner lives.
    void drawTriangles(const engine::Texture* t, const engine::Vertex* v, int n, engine::Color4B c) override {
        calls.push_back({"tris", {v, v + n}, c, t});
    }
    void fillRect(const engine::Rect&, engine::Color4B c) override { calls.push_back({"fill", {}, c, nullptr}); }
    // Clips leave no entry, so they never count in the call numbers that tests compare.
    void setClip(const engine::Rect&) override {}
    void beginGroup() override { calls.push_back({"begin", {}, {}, nullptr}); }
    void endGroup(const engine::Vertex* v, int n) override { calls.push_back({"end", {v, v + n}, {}, nullptr}); }

    std::vector<Call> calls;
};
