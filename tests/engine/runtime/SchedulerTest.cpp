// Per-frame callbacks: order, removal while running, and when nodes are called.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/core/Node.h"
#include "tests/engine/core/SceneFixture.h"

using namespace engine;

namespace {
// Writes "u" and its tag to the shared log, then runs the test's hook. The log pointer must be set
// before the first tick, because update() uses it unchecked.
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
    // The scene holds the node as well as the caller, so a test that resets its pointer leaves the
    // node alive in the tree.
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

// Order follows the first scheduling of each entry: b's update, a's "k", a's update. Scheduling
// "k" again swaps the callback but not its position, so "k-new" runs between the two updates and
// "k-old" never runs.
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

// In the first frame a removes b before b's turn, and c removes itself from inside its own
// callback. That gives u1, u3, and then u1 alone in the second frame, with one entry left in the
// scheduler.
TEST_F(Scheduling, NodeRemovedEarlierInTheFrameIsNotCalled) {
    auto a = ticker(1), b = ticker(2), c = ticker(3);
    std::weak_ptr<Node> watchB = b;
    std::weak_ptr<Node> weakB = b;
    // A raw pointer, because a shared one stored in c's own hook would make c own itself, and
    // watchC would never expire.
    Ticker* cRaw = c.get();
    a->onTick = [weakB] {
        if (auto p = weakB.lock()) p->removeFromParent();
    };
    c->onTick = [cRaw] { cRaw->removeFromParent(); };  // itself, the tree holding the last reference
    for (auto& t : {a, b, c}) t->scheduleUpdate();
    // With the test's reference gone, the tree holds the node. Removal by a must then destroy it
    // even though the scheduler still had an entry for it.
    b.reset();
    std::weak_ptr<Node> watchC = c;
    c.reset();
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"u1", "u3", "u1"}));
    EXPECT_TRUE(watchB.expired());
    EXPECT_TRUE(watchC.expired());
    EXPECT_EQ(Director::shared().scheduler().size(), 1u);
}

// Being scheduled and being called are separate: an entry waits while its node is outside the
// running scene. Of the four frames only the second and the last find the node inside, hence the
// sizes 1 and 2.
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

// In the second frame a's hook schedules b again before b runs. As b already has an entry, nothing
// is added and u2 appears once.
TEST_F(Scheduling, CallbacksAddedDuringAFrameStartNextFrame) {
    auto a = ticker(1), b = ticker(2);
    a->onTick = [&] { b->scheduleUpdate(); };
    a->scheduleUpdate();
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"u1"});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"u1", "u1", "u2"}));
}

// The hook records the position during the update. Zero there and 60 / 60 = 1 point after the
// frame show that the move stepped later in the same frame.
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

// Each case changes the entries of nodes that hold several (keyed callbacks
// beside the update), in and out of a frame; the survivors run in the order
// they were scheduled and are still found by key.
TEST_F(Scheduling, OrderHoldsWhateverIsUnscheduledOrReleased) {
    // The change gets c as a reference to the test's own shared pointer, so that a case can
    // release the last owner. The other two nodes must outlive the case.
    struct Case {
        const char* name;
        std::function<void(Ticker& a, Ticker& b, std::shared_ptr<Ticker>& c)> change;
        std::vector<std::string> secondFrame;
    };
    const std::vector<Case> cases{
        {"nothing", [](Ticker&, Ticker&, std::shared_ptr<Ticker>&) {},
         {"u1", "a-k1", "u2", "b-k", "a-k2", "u3"}},
        {"the middle of a node's entries, outside a frame",
         [](Ticker& a, Ticker&, std::shared_ptr<Ticker>&) { a.unschedule("k1"); },
         {"u1", "u2", "b-k", "a-k2", "u3"}},
        {"a node's oldest entry, outside a frame",
         [](Ticker& a, Ticker&, std::shared_ptr<Ticker>&) { a.unscheduleUpdate(); },
         {"a-k1", "u2", "b-k", "a-k2", "u3"}},
        {"all of a node's entries, during its own update",
         [](Ticker& a, Ticker&, std::shared_ptr<Ticker>&) {
             // Only installs the hook; the removal happens in the second frame, during u1. Both of
             // a's later entries, a-k1 and a-k2, must then be skipped in that same frame.
             a.onTick = [&a] { a.unscheduleAllCallbacks(); };
         },
         {"u1", "u2", "b-k", "u3"}},
        {"a later node's entry, during an earlier update",
         [](Ticker& a, Ticker& b, std::shared_ptr<Ticker>&) {
             a.onTick = [&b] { b.unschedule("k"); };
         },
         {"u1", "a-k1", "u2", "a-k2", "u3"}},
        {"a node released while scheduled",
         [](Ticker&, Ticker&, std::shared_ptr<Ticker>& c) {
             c->removeFromParent(false);  // still scheduled, then gone with its last owner
             c.reset();
         },
         {"u1", "a-k1", "u2", "b-k", "a-k2"}},
    };
    // Every case starts from the same six entries and runs one full frame before its change. Only
    // the frame after the change is compared.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        log.clear();
        auto a = ticker(1), b = ticker(2), c = ticker(3);
        // The entries of a and b are interleaved on purpose: a-k2 comes after b's two, so removing
        // part of one node's entries would show any reordering of the other's.
        a->scheduleUpdate();
        a->schedule([this](float) { log.push_back("a-k1"); }, "k1");
        b->scheduleUpdate();
        b->schedule([this](float) { log.push_back("b-k"); }, "k");
        a->schedule([this](float) { log.push_back("a-k2"); }, "k2");
        c->scheduleUpdate();
        frames(1);
        test.change(*a, *b, c);
        log.clear();
        frames(1);
        EXPECT_EQ(log, test.secondFrame);
        // What ran is still found after the sweep, and what was dropped is not.
        auto ran = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) != log.end(); };
        EXPECT_EQ(a->isScheduled("k1"), ran("a-k1"));
        EXPECT_EQ(a->isScheduled("k2"), ran("a-k2"));
        EXPECT_EQ(b->isScheduled("k"), ran("b-k"));
        // The scheduler is shared by all cases, so each must leave it empty. The pointer c is
        // already null in the case that releases it.
        for (auto& t : {a, b}) t->removeFromParent();
        if (c) c->removeFromParent();
        EXPECT_EQ(Director::shared().scheduler().size(), 0u);
    }
}

// Multiples of 3 from 0 to 198 survive, which is 198 / 3 + 1 = 67 entries. The other 133 are
// dropped with no frame in between.
TEST_F(Scheduling, ManyUnschedulesOutsideAFrameKeepTheRestInOrder) {
    std::vector<std::shared_ptr<Ticker>> nodes;
    for (int i = 0; i < 200; ++i) {
        nodes.push_back(ticker(i));
        nodes.back()->scheduleUpdate();
    }
    for (int i = 0; i < 200; ++i)
        if (i % 3) nodes[std::size_t(i)]->unscheduleUpdate();  // sweeps part-way, outside a frame
    EXPECT_EQ(Director::shared().scheduler().size(), 67u);
    // Node 4 lost its entry above, as 4 % 3 is 1. It must run after node 198 and not return to its
    // old position.
    nodes[4]->scheduleUpdate();  // after the sweep: a new entry goes last
    frames(1);
    std::vector<std::string> expected;
    for (int i = 0; i < 200; i += 3) expected.push_back("u" + std::to_string(i));
    expected.push_back("u4");
    EXPECT_EQ(log, expected);
    // Looks up every node after the removals, so that an entry that moved is still found under its
    // own node and a dropped one is not.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Director::shared().scheduler().isUpdateScheduled(nodes[std::size_t(i)].get()), i % 3 == 0 || i == 4)
            << i;
}
