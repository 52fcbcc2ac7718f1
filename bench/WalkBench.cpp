// The battle's hot walk: every bullet walks the battle layer's children each
// frame and tests its box against the enemies among them.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/Allocations.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Director.h"

using namespace engine;

namespace {

constexpr int kEnemyTag = 10000;
constexpr int kBulletTag = 40000;

struct BattleLike {
    NodePtr layer;
    std::vector<Node*> bullets;
};

// 400 children: 40 enemies (84 x 67), 300 bullets (10 x 20), 60 others (map,
// clouds), spread over the screen in a fixed pattern.
BattleLike battleLike() {
    Director::shared().reset();
    auto scene = Scene::create();
    auto layer = Layer::create();
    scene->addChild(layer);
    Director::shared().runWithScene(scene);
    BattleLike b{layer, {}};
    unsigned seed = 12345;
    auto next = [&seed](float range) {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 10000) / 10000.f * range;
    };
    for (int i = 0; i < 400; ++i) {
        auto n = Node::create();
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(next(480.f), next(800.f));
        if (i % 10 == 3) {
            n->setContentSize({84.f, 67.f});
            layer->addChild(n, 31, kEnemyTag);
        } else if (i % 20 == 7 || i % 20 == 17 || i % 20 == 11) {
            n->setContentSize({240.f, 150.f});
            layer->addChild(n, 21);
        } else {
            n->setContentSize({10.f, 20.f});
            b.bullets.push_back(n.get());
            layer->addChild(n, 40, kBulletTag);
        }
    }
    return b;
}

template <class Walk>
void runFrames(benchmark::State& state, Walk walk) {
    BattleLike b = battleLike();
    long hits = 0;
    const long before = bench::allocations();
    for (auto _ : state) {
        for (Node* bullet : b.bullets) walk(*b.layer, bullet->boundingBox(), hits);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["bullets"] = double(b.bullets.size());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench::allocations() - before) / double(state.iterations()));
    Director::shared().reset();
}

}  // namespace

// Every child visited and its tag tested, as the battle's model describes it.
static void BM_BulletsWalkEveryChild(benchmark::State& state) {
    runFrames(state, [](Node& layer, const Rect& box, long& hits) {
        layer.forEachChild([&](Node& c) {
            if (c.tag() == kEnemyTag && c.boundingBox().intersectsRect(box)) ++hits;
        });
    });
}
BENCHMARK(BM_BulletsWalkEveryChild)->Unit(benchmark::kMicrosecond);

// The same results through the tagged walk that battle objects use.
static void BM_BulletsWalkEnemiesByTag(benchmark::State& state) {
    runFrames(state, [](Node& layer, const Rect& box, long& hits) {
        layer.forEachChildWithTag(kEnemyTag, [&](Node& c) {
            if (c.boundingBox().intersectsRect(box)) ++hits;
        });
    });
}
BENCHMARK(BM_BulletsWalkEnemiesByTag)->Unit(benchmark::kMicrosecond);
