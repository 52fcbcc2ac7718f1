// End values and the exact frame each action finishes on, at 60 frames a second.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "tests/engine/core/SceneFixture.h"

using namespace engine;

namespace {
// Steps a running scene frame by frame and checks on which frame an action ends and what it has
// done to its node by then. A test takes a node already added to the scene, runs actions on it and
// advances time only through frames(n), so seconds turn into whole frames at 60 to the second:
// 0.25 s is 15 frames. Most timings are checked from both sides, unfinished one frame early and
// finished on the frame itself. Later tests stop, remove or restart actions from inside callbacks
// and look at what the shared action manager still holds.
class Actions : public SceneFixture {
protected:
    NodePtr node() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Frames until the action is done (cap 1000).
    static int framesUntilDone(const ActionPtr& a) {
        // The check comes after the step, so the finishing frame is counted and an action that was
        // already done still gives 1.
        for (int i = 1; i <= 1000; ++i) {
            frames(1);
            if (a->isDone()) return i;
        }
        // No expected count is negative, so an action that never ends fails the comparison instead
        // of hanging the test.
        return -1;
    }
};
}  // namespace

TEST_F(Actions, IntervalActionsEndOnTheirLastFrameWithExactValues) {
    auto n = node();
    n->setPosition(10, 10);
    n->setOpacity(200);
    auto move = n->runAction(MoveTo::create(1.f, {70, 130}));
    auto scale = n->runAction(ScaleTo::create(0.5f, 3.f, 0.25f));
    auto fade = n->runAction(FadeTo::create(0.25f, 7));
    // The fade takes 15 frames, the scale 30 and the move 60. The counts below add up to 14, 15,
    // 29, 30, 59 and 60, one frame before each end and the end itself.
    frames(14);
    EXPECT_FALSE(fade->isDone());
    frames(1);
    EXPECT_EQ(n->opacity(), 7);
    frames(14);
    EXPECT_FALSE(scale->isDone());
    frames(1);
    EXPECT_EQ(n->scaleX(), 3.f);
    EXPECT_EQ(n->scaleY(), 0.25f);
    frames(29);
    EXPECT_FALSE(move->isDone());
    EXPECT_NE(n->position(), Vec2(70, 130));
    frames(1);
    EXPECT_EQ(n->position(), Vec2(70, 130));
    // Finished actions must leave the node by themselves; nothing here stops them.
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(Actions, MoveByAndRepeatAccumulateFromWhereTheNodeIs) {
    auto n = node();
    // Three turns of 30 frames make 90. Each turn starts where the last one ended, so the offsets
    // add up to 3 * 10 = 30 and 3 * -4 = -12.
    auto a = n->runAction(Repeat::create(MoveBy::create(0.5f, {10, -4}), 3));
    EXPECT_EQ(framesUntilDone(a), 90);
    EXPECT_NEAR(n->position().x, 30, 1e-4f);
    EXPECT_NEAR(n->position().y, -12, 1e-4f);
}

TEST_F(Actions, SequenceCarriesLeftoverAndRunsZeroDurationPartsAtOnce) {
    auto n = node();
    std::vector<std::pair<std::string, uint64_t>> log;
    auto mark = [&](const char* what) {
        // The log is captured by reference and the text as a pointer, which is enough for string
        // literals. The frame numbers expected below need the director's counter to stand at zero
        // when the test begins.
        return CallFunc::create([&log, what] { log.emplace_back(what, Director::shared().frameCount()); });
    };
    auto seq = n->runAction(Sequence::create(mark("start"), DelayTime::create(0.f), mark("after-zero"),
                                             MoveBy::create(0.5f, {30, 0}), mark("after-move"),
                                             DelayTime::create(0.25f), mark("end")));
    // One frame runs the first callback, the zero delay and the second callback, and its time also
    // counts for the move. If the move began only on the next frame, it would end on frame 31
    // instead of 30.
    frames(1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], std::make_pair(std::string("after-zero"), uint64_t(1)));
    frames(29);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].second, 30u);
    EXPECT_NEAR(n->position().x, 30, 1e-4f);
    // The delay of 15 frames follows on from frame 30, and the last callback runs on the frame the
    // delay ends, 45.
    frames(15);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[3].second, 45u);
    EXPECT_TRUE(seq->isDone());
}

TEST_F(Actions, SpawnLastsAsLongAsItsLongestPart) {
    auto n = node();
    auto spawn = Spawn::create(MoveTo::create(1.0f, {240, 160}), Blink::create(1.1f, 5));
    EXPECT_FLOAT_EQ(spawn->duration(), 1.1f);
    n->runAction(Sequence::create(spawn, CallFunc::create([n] { n->setTag(42); })));
    // The move is over at frame 60 but the blink needs 66, so the callback behind the spawn must
    // still wait; -1 is the tag of a node that was not given one.
    frames(60);
    EXPECT_EQ(n->position(), Vec2(240, 160));
    EXPECT_EQ(n->tag(), -1);
    frames(6);
    EXPECT_EQ(n->tag(), 42);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(Actions, BlinkTogglesAndRestoresTheStartingVisibility) {
    for (bool startVisible : {true, false}) {
        auto n = node();
        n->setVisible(startVisible);
        auto blink = n->runAction(Blink::create(1.f, 2));
        int changes = 0;
        bool last = n->isVisible();
        // The last of the 60 frames is left out, since the return to the starting visibility may
        // come only there. The loop therefore asks for at least three changes, not an exact
        // number.
        for (int i = 0; i < 59; ++i) {
            frames(1);
            if (n->isVisible() != last) ++changes;
            last = n->isVisible();
        }
        EXPECT_GE(changes, 3);
        frames(1);
        EXPECT_TRUE(blink->isDone());
        EXPECT_EQ(n->isVisible(), startVisible);
    }
}

TEST_F(Actions, BlinkStoppedEarlyRestoresToo) {
    auto n = node();
    auto blink = n->runAction(Blink::create(1.f, 1));
    // Frame 10 of 60 falls in the hidden part of the single blink, so only the stop can make the
    // node visible again.
    frames(10);
    EXPECT_FALSE(n->isVisible());
    n->stopAction(blink);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(Actions, RotateToTakesTheShortWay) {
    // The end angle is not brought back into 0..360: from 350 to 10 is +20 and ends at 370, from
    // -170 to 170 is -20 and ends at -190. An exact half turn goes the positive way, so 0 to -180
    // ends at 180. From 90 to 810 is two whole turns, and the node stays at 90.
    struct Case {
        float from, to, end;
    } cases[] = {
        {350, 10, 370}, {10, 350, -10}, {0, 180, 180}, {0, -180, 180},
        {90, 810, 90},  {-170, 170, -190}, {0, 181, -179},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto n = node();
        n->setRotation(c.from);
        n->runAction(RotateTo::create(0.5f, c.to));
        frames(15);
        float mid = n->rotation();
        // Halfway from 350 to 370 is 360; a turn the long way round would pass through 180 here.
        EXPECT_NEAR(mid, (c.from + c.end) / 2, 1e-3f);
        frames(15);
        EXPECT_NEAR(n->rotation(), c.end, 1e-3f);
    }
}

TEST_F(Actions, RepeatForeverKeepsTurningAndZeroLengthInnerRunsOncePerFrame) {
    auto n = node();
    auto spin = std::static_pointer_cast<RepeatForever>(n->runAction(RepeatForever::create(RotateBy::create(0.5f, 90))));
    int calls = 0;
    n->runAction(RepeatForever::create(CallFunc::create([&calls] { ++calls; })));
    // 75 frames are two whole turns of 30 and half of a third: 90 + 90 + 45 = 225 degrees. The
    // callback takes no time, so its repeat must give way after one call a frame or the frame
    // would never end.
    frames(75);
    EXPECT_EQ(spin->completedTurns(), 2);
    EXPECT_NEAR(n->rotation(), 225, 1e-2f);
    EXPECT_EQ(calls, 75);
    EXPECT_FALSE(spin->isDone());
}

TEST_F(Actions, TagsLookupAndStopping) {
    auto n = node();
    auto a = MoveBy::create(1.f, {1, 0});
    a->setTag(5);
    n->runAction(a);
    n->runAction(DelayTime::create(1.f));
    EXPECT_EQ(n->numberOfRunningActions(), 2u);
    EXPECT_EQ(n->getActionByTag(5), a);
    EXPECT_EQ(n->getActionByTag(6), nullptr);
    n->stopActionByTag(5);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    // Stopping also clears the target, so an action kept by its owner does not point to a node it
    // no longer runs on.
    EXPECT_EQ(a->target(), nullptr);
    n->stopAllActions();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(Actions, CallbackThatRemovesItsNodeEndsTheSequenceSafely) {
    auto n = node();
    std::weak_ptr<Node> watch = n;
    bool laterRan = false;
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([](Node* self) {
                                      self->removeFromParent();
                                  }),
                                  CallFunc::create([&] { laterRan = true; })));
    // With the local pointer gone the scene keeps the node alive, so the callback's
    // removeFromParent on the sixth frame takes away that hold while the node's own sequence is
    // still being stepped.
    n.reset();
    frames(6);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(laterRan);
    EXPECT_EQ(Director::shared().actionManager().size(), 0u);
}

TEST_F(Actions, CallbackStoppingAnotherNodesActionsAndRunningNewOnes) {
    auto a = node(), b = node();
    a->runAction(CallFunc::create([&] {
        b->stopAllActions();
        b->runAction(MoveTo::create(0.f, {5, 5}));
    }));
    b->runAction(MoveBy::create(1.f, {100, 0}));  // stopped before its first step
    // The action of a steps first because it was added first. Had b's move stepped before it, b
    // would already stand at about x = 1.67.
    frames(1);
    // The new action first steps on the next frame.
    EXPECT_EQ(b->position(), Vec2(0, 0));
    frames(1);
    EXPECT_EQ(b->position(), Vec2(5, 5));
}

TEST_F(Actions, NodeOutsideARunningSceneDoesNotAdvance) {
    auto loose = Node::create();
    loose->runAction(MoveBy::create(0.1f, {10, 0}));
    // Ten frames are more than the six the move lasts, so any time counted outside the scene would
    // show as a shorter move after addChild.
    frames(10);
    EXPECT_EQ(loose->position(), Vec2(0, 0));
    scene->addChild(loose);
    frames(6);
    EXPECT_EQ(loose->position(), Vec2(10, 0));
}

TEST_F(Actions, NodeDestroyedWithActionsLeavesNothingDangling) {
    auto keep = MoveBy::create(1.f, {1, 0});
    {
        auto n = Node::create();
        n->runAction(keep);
        EXPECT_EQ(keep->target(), n.get());
    }
    EXPECT_EQ(keep->target(), nullptr);
    EXPECT_EQ(Director::shared().actionManager().size(), 0u);
    // Stepping on shows that the manager no longer reaches for the destroyed node.
    frames(2);
}

namespace {
// Logs when it steps and stops; may run another action on its node as it stops.
class Logged : public Action {
public:
    Logged(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void step(float) override { log_.push_back(name_); }
    void stop() override {
        log_.push_back("stop " + name_);
        // The target is read before Action::stop clears it; afterwards there would be no node to
        // run onStop on.
        Node* n = target();
        Action::stop();
        // The exchange empties onStop before the new action runs, so a second stop does not start
        // it again.
        if (onStop) n->runAction(std::exchange(onStop, nullptr));
    }
    ActionPtr clone() const override { return std::make_shared<Logged>(log_, name_); }
    ActionPtr onStop;

private:
    // Held by reference, so the log must outlive every action that can still step or stop.
    std::vector<std::string>& log_;
    std::string name_;
};
}  // namespace

// Two nodes' actions interleaved: stopping, looking up by tag and running an
// action again go by each node's own actions, oldest first, in and out of a frame.
TEST_F(Actions, EachNodesActionsOldestFirst) {
    std::vector<std::string> log;
    auto a = node(), b = node();
    auto make = [&](const char* name, int tag) {
        auto act = std::make_shared<Logged>(log, name);
        act->setTag(tag);
        return act;
    };
    auto a1 = make("a1", 7), b1 = make("b1", 7), a2 = make("a2", 7), a3 = make("a3", 1);
    for (auto [n, act] : {std::pair{a, a1}, {b, b1}, {a, a2}, {a, a3}}) n->runAction(act);
    EXPECT_EQ(a->getActionByTag(7), a1);
    a->runAction(a1);  // again: it restarts, last of a's
    EXPECT_EQ(a->getActionByTag(7), a2);
    a1->onStop = make("a4", 2);  // joins a's actions while they are being stopped
    // Drops whatever the restart of a1 has logged, so that the next check sees one frame's steps
    // only.
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "a2", "a3", "a1"}));
    log.clear();
    // The restart made a1 the youngest, so the oldest of a's actions with tag 7 is now a2.
    a->stopActionByTag(7);  // the oldest with the tag
    // Stopping a1 starts a4 in the middle of this call, and a4 must be stopped by the same call
    // without having stepped.
    a->stopAllActions();
    EXPECT_EQ(log, (std::vector<std::string>{"stop a2", "stop a3", "stop a1", "stop a4"}));
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
    EXPECT_EQ(b->getActionByTag(7), b1);
    log.clear();
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"b1"});
    b->stopAllActions();  // while the log lives
}
