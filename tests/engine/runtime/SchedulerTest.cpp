// Per-frame callbacks: order, removal while running, and when nodes are called.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/core/Node.h"
#include "tests/engine/core/SceneFixture.h"

using namespace engine;

namespace {
class Ticker : public Node {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void()> onTick;
    void update(float) override {
        log->push_back("u" + std::to_string(tag()));
        if (onTick) onTick();
    }
};

class Scheduling : public SceneFixture {
protected:
    std::shared_ptr<Ticker> ticker(int tag) {
        auto t = std::make_shared<Ticker>();
        t->setTag(tag);
        t->log = &log;
        scene->addChild(t);
        return t;
    }
    std::vector<std::string> log;
};
}  // namespace

TEST_F(Scheduling, RunsInSchedulingOrderWithKeysReplacingInPlace) {
    auto a = ticker(1), b = ticker(2);
    b->scheduleUpdate();
    a->schedule([&](float) { log.push_back("k-old"); }, "k");
    a->scheduleUpdate();
    a->schedule([&](float) { log.push_back("k-new"); }, "k");  // keeps its place
    b->scheduleUpdate();                                       // no second entry
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"u2", "k-new", "u1"}));
    EXPECT_TRUE(a->isScheduled("k"));
    a->unschedule("k");
    EXPECT_FALSE(a->isScheduled("k"));
}

TEST_F(Scheduling, NodeRemovedEarlierInTheFrameIsNotCalled) {
    auto a = ticker(1), b = ticker(2), c = ticker(3);
    std::weak_ptr<Node> watchB = b;
    std::weak_ptr<Node> weakB = b;
    Ticker* cRaw = c.get();
    a->onTick = [weakB] {
        if (auto p = weakB.lock()) p->removeFromParent();
    };
    c->onTick = [cRaw] { cRaw->removeFromParent(); };  // itself, the tree holding the last reference
    for (auto& t : {a, b, c}) t->scheduleUpdate();
    b.reset();
    std::weak_ptr<Node> watchC = c;
    c.reset();
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"u1", "u3", "u1"}));
    EXPECT_TRUE(watchB.expired());
    EXPECT_TRUE(watchC.expired());
    EXPECT_EQ(Director::shared().scheduler().size(), 1u);
}

TEST_F(Scheduling, OnlyRunningNodesAreCalledAndCleanupUnschedules) {
    auto t = std::make_shared<Ticker>();
    t->log = &log;
    t->setTag(9);
    t->scheduleUpdate();  // before it enters: waits
    frames(1);
    EXPECT_TRUE(log.empty());
    scene->addChild(t);
    frames(1);
    t->removeFromParent(false);  // no clean-up: stays scheduled, but is not called
    frames(1);
    EXPECT_EQ(log.size(), 1u);
    scene->addChild(t);
    frames(1);
    EXPECT_EQ(log.size(), 2u);
    t->removeFromParent();
    EXPECT_EQ(Director::shared().scheduler().size(), 0u);
}

TEST_F(Scheduling, CallbacksAddedDuringAFrameStartNextFrame) {
    auto a = ticker(1), b = ticker(2);
    a->onTick = [&] { b->scheduleUpdate(); };
    a->scheduleUpdate();
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"u1"});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"u1", "u1", "u2"}));
}

TEST_F(Scheduling, UpdatesRunBeforeActions) {
    auto a = ticker(1);
    a->runAction(MoveBy::create(1.f, {60, 0}));
    Vec2 seen{-1, -1};
    a->onTick = [&] { seen = a->position(); };
    a->scheduleUpdate();
    frames(1);
    EXPECT_EQ(seen, Vec2(0, 0));  // the action had not stepped yet
    EXPECT_NEAR(a->position().x, 1.f, 1e-4f);
}
