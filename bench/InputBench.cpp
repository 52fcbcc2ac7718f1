// One touch and one tilt sample delivered into a scene of 1,000 nodes: the
// cost of an event, and its allocations, in the steady state.

#include <benchmark/benchmark.h>

#include "bench/support/Allocations.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/runtime/Director.h"

using namespace engine;

namespace {

class TouchLayer : public Layer {
public:
    TouchLayer() {
        setTouchEnabled(true);
        setAccelerometerEnabled(true);
    }
    bool onTouchBegan(const Touch&) override { return true; }
    void onAcceleration(const Acceleration& a) override { sum += a.x; }
    double sum = 0.0;
};

// A battle-sized scene: one touch and tilt layer with 1,000 children, some in groups.
std::shared_ptr<TouchLayer> thousandNodeScene() {
    Director::shared().reset();
    auto scene = Scene::create();
    auto layer = std::make_shared<TouchLayer>();
    scene->addChild(layer);
    for (int i = 0; i < 100; ++i) {
        auto group = Node::create();
        for (int j = 0; j < 9; ++j) group->addChild(Node::create(), j % 3);
        layer->addChild(group, i % 5);
    }
    Director::shared().runWithScene(scene);
    Director::shared().drawFrame(1.f / 60.f);
    return layer;
}

template <class Event>
void measure(benchmark::State& state, Event event) {
    auto layer = thousandNodeScene();
    event();  // warm the dispatcher's buffers
    const long before = bench::allocations();
    for (auto _ : state) event();
    state.counters["allocs_per_event"] =
        benchmark::Counter(double(bench::allocations() - before) / double(state.iterations()));
    InputDispatcher::shared().reset();
    Director::shared().reset();
}

}  // namespace

// A whole touch: began, moved, ended.
static void BM_TouchIntoThousandNodes(benchmark::State& state) {
    InputDispatcher& input = InputDispatcher::shared();
    measure(state, [&] {
        input.touchBegan(1, {100.f, 200.f});
        input.touchMoved(1, {110.f, 210.f});
        input.touchEnded(1, {110.f, 210.f});
    });
}
BENCHMARK(BM_TouchIntoThousandNodes)->Unit(benchmark::kMicrosecond);

static void BM_TiltIntoThousandNodes(benchmark::State& state) {
    InputDispatcher& input = InputDispatcher::shared();
    measure(state, [&] { input.acceleration({0.1, -0.2, -0.9, 0.0}); });
}
BENCHMARK(BM_TiltIntoThousandNodes)->Unit(benchmark::kMicrosecond);
