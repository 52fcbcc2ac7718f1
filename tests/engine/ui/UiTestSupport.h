#pragma once
// Shared by the input and widget tests: a tiny picture cut into named frames,
// a scene run by the director, and a Canvas that records what is drawn.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Director.h"

namespace uitest {

// A 100 x 40 picture; frames (pixel rectangles, top-left origin):
// "t_normal.png" 0,0 40x20 · "t_selected.png" 40,0 40x20 · "t_disabled.png" 0,20 40x20
// "t_small.png" 80,0 20x10 · "t_bar.png" 0,0 100x40 (the whole picture).
inline engine::TexturePtr registerFixtureFrames() {
    std::vector<uint32_t> px(100 * 40, 0xff00ff00u);
    auto tex = std::make_shared<engine::Texture>("t_fixture.png", 100, 40, std::move(px));
    auto add = [&](const char* name, int x, int y, int w, int h) {
        auto f = std::make_shared<engine::SpriteFrame>();
        f->name = name;
        f->texture = tex;
        f->x = x; f->y = y; f->width = w; f->height = h;
        engine::SpriteFrameCache::shared().addFrame(f);
    };
    add("t_normal.png", 0, 0, 40, 20);
    add("t_selected.png", 40, 0, 40, 20);
    add("t_disabled.png", 0, 20, 40, 20);
    add("t_small.png", 80, 0, 20, 10);
    add("t_bar.png", 0, 0, 100, 40);
    return tex;
}

// Runs a fresh scene with the director and forgets any touch in progress.
inline engine::ScenePtr runFreshScene() {
    engine::Director::shared().reset();
    engine::InputDispatcher::shared().reset();
    auto scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
    engine::Director::shared().drawFrame(1.f / 60.f);
    return scene;
}

inline void tap(engine::Vec2 p, int id = 1) {
    engine::InputDispatcher::shared().touchBegan(id, p);
    engine::InputDispatcher::shared().touchEnded(id, p);
}

struct DrawCall {
    const engine::Texture* texture;
    std::vector<engine::Vertex> vertices;
    engine::Color4B color;
};

class RecordingCanvas : public engine::Canvas {
public:
    std::vector<DrawCall> calls;
    void drawTriangles(const engine::Texture* t, const engine::Vertex* v, int n, engine::Color4B c) override {
        calls.push_back({t, std::vector<engine::Vertex>(v, v + n), c});
    }
    void fillRect(const engine::Rect&, engine::Color4B) override {}
    void setClip(const engine::Rect&) override {}
    void beginGroup() override {}
    void endGroup(const engine::Vertex*, int) override {}
};

// A layer that records what reaches it and claims touches when told to.
class RecordingLayer : public engine::Layer {
public:
    bool claim = true;
    std::vector<std::string> events;
    std::function<void()> onBegan;  // runs inside onTouchBegan
    bool onTouchBegan(const engine::Touch&) override {
        events.push_back("began");
        if (onBegan) onBegan();
        return claim;
    }
    void onTouchMoved(const engine::Touch&) override { events.push_back("moved"); }
    void onTouchEnded(const engine::Touch&) override { events.push_back("ended"); }
    void onTouchCancelled(const engine::Touch&) override { events.push_back("cancelled"); }
    void onAcceleration(const engine::Acceleration& a) override { events.push_back("tilt " + std::to_string(a.x)); }
    void onBackKey() override { events.push_back("back"); }
};

inline std::shared_ptr<RecordingLayer> touchLayer(int priority = 0, bool swallow = true) {
    auto l = std::make_shared<RecordingLayer>();
    l->setTouchEnabled(true);
    l->setTouchPriority(priority);
    l->setSwallowsTouches(swallow);
    return l;
}

}  // namespace uitest
