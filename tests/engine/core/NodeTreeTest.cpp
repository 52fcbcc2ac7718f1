// Children order, lookup, removal and walks that change the child list.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "engine/core/WeakCall.h"
#include "tests/engine/core/SceneFixture.h"

using engine::Node;
using engine::NodePtr;
using engine::Vec2;

namespace {
std::vector<int> tagsOf(const Node& n) {
    std::vector<int> out;
    for (const auto& c : n.children()) out.push_back(c->tag());
    return out;
}

// Writes its tag when it enters or leaves a running scene. The log has to be set before that
// happens, because both call-backs use it unchecked.
class Probe : public Node {
public:
    std::vector<std::string>* log = nullptr;
    void onEnter() override { log->push_back("enter " + std::to_string(tag())); }
    void onExit() override { log->push_back("exit " + std::to_string(tag())); }
};
}  // namespace

TEST(NodeTree, OrderedByZThenInsertionAndReorderGoesLast) {
    auto root = Node::create();
    const int zs[] = {5, -1, 5, 0, -1, 5};
    // Tags are the insertion indices. Z -1 holds 1 and 4, z 0 holds 3 and z 5 holds 0, 2 and 5,
    // each group in the order of insertion.
    for (int i = 0; i < 6; ++i) root->addChild(Node::create(), zs[i], i);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{1, 4, 3, 0, 2, 5}));

    // Node 1 was inserted before 2 and 5 but now comes after them: changing z counts as a new
    // arrival.
    root->reorderChild(root->getChildByTag(1).get(), 5);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{4, 3, 0, 2, 5, 1}));
    EXPECT_EQ(root->getChildByTag(1)->zOrder(), 5);
}

TEST(NodeTree, LookupAndRemovalReleaseTheChild) {
    auto root = Node::create();
    auto child = Node::create();
    std::weak_ptr<Node> watch = child;
    root->addChild(child, 0, 7);
    // From here on the parent holds the only lasting reference, so the weak pointer expires as
    // soon as the child is taken out.
    child.reset();

    EXPECT_EQ(root->getChildByTag(99), nullptr);
    ASSERT_NE(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->getChildByTag(7)->parent(), root);

    root->getChildByTag(7)->removeFromParent();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(root->childrenCount(), 0u);
}

// Every build the tests run in stops at the mistake (NDEBUG or not); the
// tree is left as it was.
TEST(NodeTree, MisusingTheTreeStopsTheProgram) {
    // EXPECT_DEATH runs its statement in a child process, so the tree in this process is untouched
    // and each line starts from the same state: c under a, and stranger without a parent.
    auto a = Node::create(), b = Node::create(), c = Node::create(), stranger = Node::create();
    a->addChild(c);
    EXPECT_DEATH(b->addChild(c), "already has a parent");
    EXPECT_DEATH(a->addChild(a), "its own child");
    EXPECT_DEATH(a->removeChild(stranger), "not a child");
    EXPECT_DEATH(b->removeChild(c), "not a child");
    EXPECT_DEATH(a->reorderChild(stranger.get(), 3), "not a child");
    EXPECT_EQ(a->childrenCount(), 1u);
    EXPECT_EQ(b->childrenCount(), 0u);
    EXPECT_EQ(c->parent(), a);
}

TEST(NodeTree, TaggedWalkVisitsOnlyItsTagInDrawingOrder) {
    auto root = Node::create();
    const int zs[] = {3, 1, 2, 1};
    const int tags[] = {7, 7, 8, 7};
    for (int i = 0; i < 4; ++i) root->addChild(Node::create(), zs[i], tags[i]);
    std::vector<int> zOfSevens;
    // Tag 7 sits at z 3, 1 and 1; the node at z 2 has tag 8 and is passed over. The call-back
    // returns nothing, so the walk goes on to the end.
    root->forEachChildWithTag(7, [&](Node& c) { zOfSevens.push_back(c.zOrder()); });
    EXPECT_EQ(zOfSevens, (std::vector<int>{1, 1, 3}));
}

TEST(NodeTree, DrawingOrderBetweenAnyTwoNodes) {
    // root: under (z -1) with its child, then root itself, then a (z 0) with a child
    // at z -1 (drawn before a) and one at z 2, then b (z 0, later).
    auto root = Node::create(), under = Node::create(), underKid = Node::create();
    auto a = Node::create(), aBack = Node::create(), aFront = Node::create(), b = Node::create();
    root->addChild(under, -1);
    under->addChild(underKid);
    root->addChild(a, 0);
    a->addChild(aBack, -1);
    a->addChild(aFront, 2);
    root->addChild(b, 0);
    const std::vector<Node*> order{under.get(), underKid.get(), root.get(), aBack.get(),
                                   a.get(), aFront.get(), b.get()};
    // All 49 ordered pairs are tried, among them each node with itself, which must give false: the
    // order is strict.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = 0; j < order.size(); ++j)
            EXPECT_EQ(Node::isDrawnBefore(*order[i], *order[j]), i < j) << i << " vs " << j;
}

TEST(NodeTree, WalkSurvivesRemovalsAndAdditions) {
    auto root = Node::create();
    for (int i = 0; i < 5; ++i) root->addChild(Node::create(), 0, i);
    std::weak_ptr<Node> removedSelf = root->getChildByTag(1);

    std::vector<int> visited;
    // Node 1 leaves while it is being visited, 3 is skipped because it goes before its turn, and
    // the newcomer is not visited although z -5 puts it first.
    root->forEachChild([&](Node& c) {
        visited.push_back(c.tag());
        if (c.tag() == 1) {
            c.removeFromParent();          // itself, while being visited
            root->removeChildByTag(3);      // a sibling not yet visited
            root->addChild(Node::create(), -5, 100);  // a newcomer
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_TRUE(removedSelf.expired());
    // Compacted and sorted once the walk is over.
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{100, 0, 2, 4}));
}

TEST(NodeTree, AConstWalkSurvivesRemovalsMadeThroughTheOwner) {
    auto root = Node::create();
    for (int i = 0; i < 5; ++i) root->addChild(Node::create(), 0, i);
    // A walk through a const reference needs the same protection, since the owner can still change
    // the list during it.
    const Node& reader = *root;
    std::vector<int> visited;
    reader.forEachChild([&](const Node& c) {
        visited.push_back(c.tag());
        if (c.tag() == 1) {
            root->removeChildByTag(1);
            root->removeChildByTag(3);
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{0, 2, 4}));
}

TEST(NodeTree, NestedWalksAndEarlyStop) {
    auto root = Node::create();
    for (int i = 0; i < 4; ++i) root->addChild(Node::create(), 0, i);
    int inner = 0;
    root->forEachChild([&](Node& c) {
        root->forEachChild([&](Node& d) {
            ++inner;
            // Fires once, in the first inner walk, which still sees 3 afterwards and so counts 4.
            // The outer walk then goes on to 1 and 3, whose inner walks count 3 each, making 10.
            if (d.tag() == 2 && c.tag() == 0) root->removeChild(&d);
        });
    });
    // 4 in the first inner walk, 3 in each later one.
    EXPECT_EQ(inner, 4 + 3 + 3);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{0, 1, 3}));

    int seen = 0;
    // A call-back that returns bool ends the walk with false: the first call gives 1 < 2 and goes
    // on, the second gives 2 < 2 and stops.
    root->forEachChild([&](Node&) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

TEST(NodeTree, RemoveAllChildrenFromInsideAWalk) {
    auto root = Node::create();
    for (int i = 0; i < 3; ++i) root->addChild(Node::create(), 0, i);
    std::vector<int> visited;
    root->forEachChild([&](Node& c) {
        visited.push_back(c.tag());
        // Removal during the first visit ends the walk there, as no remaining child is left to
        // visit.
        root->removeAllChildren();
    });
    EXPECT_EQ(visited, std::vector<int>{0});
    EXPECT_EQ(root->childrenCount(), 0u);
}

TEST_F(SceneFixture, EnterAndExitReachTheSubtree) {
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>();
    auto b = std::make_shared<Probe>();
    a->log = b->log = &log;
    a->setTag(1);
    b->setTag(2);
    a->addChild(b);
    EXPECT_FALSE(a->isRunning());

    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    // Children enter before their parent and leave after it, so a parent can count on running
    // children in both call-backs.
    EXPECT_EQ(log, (std::vector<std::string>{"enter 2", "enter 1"}));

    log.clear();
    a->removeFromParent(false);
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"exit 1", "exit 2"}));
}

TEST(NodeTree, CascadeOpacityMultipliesOnlyWhenOn) {
    auto parent = Node::create(), child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(255);
    // Cascading is off by default, so the parent's 128 does not touch the child. Once it is on,
    // 255 * 128 / 255 gives 128.
    EXPECT_EQ(child->displayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->displayedOpacity(), 128);
    parent->setVisible(false);
    // The child's own visible flag was never changed; the hidden parent alone decides.
    EXPECT_FALSE(child->isVisibleInTree());
}

namespace {
// Builds its child in the constructor, before any shared_ptr owns it.
class Composite : public Node {
public:
    // No shared_ptr owns the object yet, so shared_from_this cannot be used here; addChild must
    // record the parent in a way that does not need it.
    Composite() { addChild(Node::create(), 0, 5); }
};
}  // namespace

TEST(NodeTree, ChildrenAddedInAConstructorKnowTheirParent) {
    auto c = std::make_shared<Composite>();
    c->setPosition(10, 20);
    NodePtr kid = c->getChildByTag(5);
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(kid->parent(), c);
    // The child sits at its parent's origin, so (1, 1) is simply moved by (10, 20).
    EXPECT_EQ(kid->convertToWorldSpace({1, 1}), Vec2(11, 21));
    kid->removeFromParent();
    EXPECT_EQ(c->childrenCount(), 0u);
}

TEST(NodeTree, ParentDestroyedFirstLeavesTheChildWithoutOne) {
    NodePtr kid = Node::create();
    {
        auto p = Node::create();
        p->addChild(kid);
    }
    EXPECT_FALSE(kid->hasParent());
    EXPECT_EQ(kid->parent(), nullptr);
    // Removing a node that has no parent must return quietly, unlike the misuses above that stop
    // the program.
    kid->removeFromParent();
}

// A node whose own call-back holds its shared_ptr keeps itself alive once it
// is removed without clean-up; the fixture's leak check must see that, and
// the weak or member-function forms must not leak.
TEST_F(SceneFixture, SelfReferringCallBacksLeakUnlessBoundWeakly) {
    // Other nodes, such as the fixture's scene, are alive too, so only the difference from this
    // count says anything.
    const long before = Node::liveCount();
    {
        auto strong = Node::create();
        scene->addChild(strong);
        // The scheduler holds the call-back and the call-back holds the node, so the node stays
        // alive after the local pointer and the parent have let go.
        strong->schedule([strong](float) {}, "self");
        strong->removeFromParent(false);
    }
    frames(1);
    EXPECT_EQ(Node::liveCount(), before + 1) << "the strong capture should keep the node";
    // Dropping the call-back releases the last reference, and the count returns to where it began.
    engine::Director::shared().scheduler().clear();  // break the cycle by hand for this test
    EXPECT_EQ(Node::liveCount(), before);

    struct Ticker : Node {
        void tick(float) {}
    };
    {
        auto ticker = std::make_shared<Ticker>();
        scene->addChild(ticker);
        // Given as a member function, the call-back holds no shared_ptr of ours, and weakCall does
        // the same for the action below. The node can therefore die although its timer and its
        // endless action were never stopped.
        ticker->schedule(&Ticker::tick, "member");
        ticker->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::DelayTime::create(0.1f), engine::CallFunc::create(engine::weakCall(ticker.get(), [](Ticker&) {}))})));
        ticker->removeFromParent(false);
    }
    frames(1);
    EXPECT_EQ(Node::liveCount(), before);
}

// After a walk that added, reordered and removed children, the list is back in
// (z, arrival) order, whether few or many were out of place, and every child
// is still found for removal.
TEST(NodeTree, AfterAWalkTheListIsInDrawingOrderAgain) {
    for (int changes : {3, 100}) {
        auto root = Node::create();
        for (int i = 0; i < 50; ++i) root->addChild(Node::create(), i % 7, i);
        unsigned seed = 5;
        // A small generator of its own gives the same sequence in each run. Unsigned overflow
        // wraps by definition, and the shift drops the low bits, which are the least random ones
        // in this kind of generator.
        auto next = [&seed](int n) { return int((seed = seed * 1103515245u + 12345u) >> 16) % n; };
        root->forEachChild([&](Node&) {
            for (int i = 0; i < changes; ++i) {
                // A copy, because the changes below alter the list; its shared pointers also keep
                // the chosen child alive during the call.
                std::vector<NodePtr> kids = root->children();
                switch (next(3)) {
                case 0: root->addChild(Node::create(), next(7), 1000 + i); break;
                case 1: root->reorderChild(kids[std::size_t(next(int(kids.size())))].get(), next(7)); break;
                default: root->removeChild(kids[std::size_t(next(int(kids.size())))]);
                }
            }
            // Stops after the first child, so all the changes are made within one visit and the
            // list is put in order once, at the end of the walk.
            return false;
        });
        ASSERT_TRUE(root->childrenInOrder());
        std::vector<NodePtr> walked, sorted;
        root->forEachChild([&](Node& c) { walked.push_back(c.shared_from_this()); });
        sorted = walked;
        std::sort(sorted.begin(), sorted.end(), [](const NodePtr& a, const NodePtr& b) {
            // Arrival settles ties in z. It makes the expected order unique, so an unstable sort
            // is good enough here.
            return a->zOrder() != b->zOrder() ? a->zOrder() < b->zOrder() : a->arrival() < b->arrival();
        });
        EXPECT_EQ(walked, sorted) << changes << " changes";
        for (const NodePtr& c : root->children()) root->removeChild(c);
        EXPECT_EQ(root->childrenCount(), 0u);
    }
}

// Removals leave empty slots that later additions take: whatever the mix of
// changes in and out of walks, the walk is in drawing order, every child is
// found again by its key and the count is right.
TEST(NodeTree, EmptySlotsKeepTheDrawingOrder) {
    auto root = Node::create();
    unsigned seed = 11;
    auto next = [&seed](int n) { return int((seed = seed * 1103515245u + 12345u) >> 16) % n; };
    auto change = [&](int i) {
        std::vector<NodePtr> kids = root->children();
        // Of five values two add, one reorders and two remove, so the list stays short and slots
        // are freed and taken again and again. An empty list allows only an addition, and next(0)
        // would divide by zero.
        const int what = kids.empty() ? 0 : next(5);
        if (what <= 1) root->addChild(Node::create(), next(4), i);
        else if (what == 2) root->reorderChild(kids[std::size_t(next(int(kids.size())))].get(), next(4));
        else root->removeChild(kids[std::size_t(next(int(kids.size())))]);
    };
    for (int round = 0; round < 300; ++round) {
        // About two rounds in three change the tree directly, the others from inside a walk. If
        // the list is empty, the walk calls nothing and the round leaves the tree as it is.
        if (next(3)) {
            // Rounds are ten apart and i stays below five, so no tag is given out twice.
            for (int i = 0; i < 5; ++i) change(round * 10 + i);
        } else {
            root->forEachChild([&](Node&) {
                for (int i = 0; i < 5; ++i) change(round * 10 + i);
                return false;
            });
        }
        ASSERT_TRUE(root->childrenInOrder());
        std::vector<NodePtr> walked;
        root->forEachChild([&](Node& c) { walked.push_back(c.shared_from_this()); });
        std::vector<NodePtr> sorted = walked;
        std::sort(sorted.begin(), sorted.end(), [](const NodePtr& a, const NodePtr& b) {
            return a->zOrder() != b->zOrder() ? a->zOrder() < b->zOrder() : a->arrival() < b->arrival();
        });
        // Checked after each round, so a failure names the first round that broke the order and
        // not some later one.
        ASSERT_EQ(walked, sorted) << "round " << round;
        ASSERT_EQ(root->childrenCount(), walked.size());
        for (const NodePtr& c : walked) {
            c->setTag(c->tag());  // finds its slot by key
            ASSERT_TRUE(c->isChildOf(*root));
        }
    }
}
