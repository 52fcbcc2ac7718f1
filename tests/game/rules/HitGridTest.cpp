// The hit grid against the plain walk: for any box, the children it gives
// are exactly those the plain walk over the same tags would find near the
// box (every boss and drone; of enemy shots only those a player's shot can
// hit), in the same order, while children move, resize, turn, change tag,
// arrive, leave and change order.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/Node.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitGrid.h"

namespace {

// The last two tags, PlayerBullet and -1, are not among those plainWalk asks for, so a child that
// changes to one of them must drop out of the grid's answer as well.
const int kTags[] = {Tag::Enemy, Tag::Army, Tag::Helicopter, Tag::Boss, Tag::Drone, Tag::EnemyBullet,
                     Tag::PlayerBullet, -1};

// A child that may be shot down when tagged as an enemy shot, or not.
class Shot : public engine::Node, public CHittable {
public:
    explicit Shot(bool shootable) : shootable_(shootable) {}
    bool isCheck() const override { return true; }
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    void underAttack(int) override {}
    bool shootableAsEnemyShot() const override { return shootable_; }

private:
    bool shootable_;
};

// Both walks pass their children through this one filter, so the grid may offer a child too many
// without failing the comparison, but never one too few. Bosses and drones pass wherever they are;
// an enemy shot must first be one that can be shot down, and then meet the box like the rest.
bool near(engine::Node& n, const engine::Rect& box) {
    if (n.tag() == Tag::EnemyBullet && !shootableShotOf(n)) return false;
    return n.tag() == Tag::Boss || n.tag() == Tag::Drone || HitGrid::mayMeet(n, box);
}

std::vector<const engine::Node*> plainWalk(engine::Node& layer, const engine::Rect& box, int stopAfter) {
    std::vector<const engine::Node*> seen;
    forEachTagged(layer, {Tag::Enemy, Tag::Army, Tag::Helicopter, Tag::Boss, Tag::Drone, Tag::EnemyBullet},
                  [&](engine::Node& n) {
        if (!near(n, box)) return true;
        seen.push_back(&n);
        // Only children that pass the filter count towards stopAfter. With stopAfter 2 the walk
        // ends as soon as the second one is recorded.
        return int(seen.size()) < stopAfter;
    });
    return seen;
}

std::vector<const engine::Node*> gridWalk(engine::Node& layer, const engine::Rect& box, int stopAfter) {
    std::vector<const engine::Node*> seen;
    // The grid can decline by returning false, as it does while the children are out of order.
    // Whatever was gathered is then dropped and the plain walk answers instead.
    const bool used = HitGrid::of(layer).forEachNear(box, [&](engine::Node& n) {
        if (!near(n, box)) return true;
        seen.push_back(&n);
        return int(seen.size()) < stopAfter;
    });
    return used ? seen : plainWalk(layer, box, stopAfter);
}

struct Shuffler {
    // The seed is fixed, so a failing round comes back on the next run with the same standard
    // library.
    std::mt19937 rng{20261225};
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Gives 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    float coordinate() {
        switch (pick(20)) {
        case 0: return uniform(-5000.f, 5000.f);  // far past the grid
        // NaN fails every ordered comparison, so a cell computed from it cannot be relied on to be
        // in range; the grid must still agree with the plain walk about such a child.
        case 1: return std::numeric_limits<float>::quiet_NaN();
        case 2: return std::numeric_limits<float>::infinity();
        default: return uniform(-100.f, 900.f);
        }
    }
    void reshape(engine::Node& n) {
        n.setContentSize({uniform(0.f, 120.f), uniform(0.f, 120.f)});
        // An anchor outside 0 to 1 puts the node's box wholly to one side of its position, so the
        // position alone does not tell where the child can be hit.
        n.setAnchorPoint({uniform(-0.5f, 1.5f), uniform(-0.5f, 1.5f)});
        // On average one axis in four gets a scale other than 1, which may be negative and so
        // mirror the node, or close to zero.
        n.setScale(pick(4) ? 1.f : uniform(-2.f, 2.f), pick(4) ? 1.f : uniform(-2.f, 2.f));
        n.setRotation(pick(3) ? 0.f : uniform(-360.f, 360.f));
    }
    engine::NodePtr child() {
        // About a third are plain nodes that are not CHittable, and half of the shots cannot be
        // shot down, so the EnemyBullet tag alone does not decide what is found.
        engine::NodePtr n = pick(3) ? std::make_shared<Shot>(pick(2) == 0) : engine::Node::create();
        reshape(*n);
        n->setPosition(uniform(-100.f, 600.f), uniform(-100.f, 900.f));
        return n;
    }
};

}  // namespace

TEST(HitGrid, GivesThePlainWalksChildrenInItsOrderWhateverTheyDo) {
    Shuffler s;
    auto layer = engine::Node::create();
    std::vector<engine::NodePtr> kids;
    for (int i = 0; i < 60; ++i) {  // some before the grid exists, some after
        kids.push_back(s.child());
        layer->addChild(kids.back(), s.pick(5), kTags[s.pick(8)]);
    }
    HitGrid::of(*layer);
    for (int round = 0; round < 400; ++round) {
        for (int change = 0; change < 8; ++change) {
            // The kids list shares ownership, so a child taken off the layer stays alive and can
            // be changed there and added again later.
            engine::Node& n = *kids[std::size_t(s.pick(int(kids.size())))];
            switch (s.pick(8)) {
            case 0: n.setPosition(s.coordinate(), s.coordinate()); break;
            case 1: s.reshape(n); break;
            case 2: n.setTag(kTags[s.pick(8)]); break;
            case 3:
                if (n.hasParent()) layer->reorderChild(&n, s.pick(5));
                break;
            case 4:
                if (n.hasParent()) n.removeFromParent();
                else layer->addChild(n.shared_from_this(), s.pick(5), kTags[s.pick(8)]);
                break;
            case 5: {  // during a walk: the grid's walk while the list is in order, the plain one when not
                engine::Node* changed = &n;
                // The callback returns false at its end, so it runs for the first child only,
                // while the layer is still in the middle of its own walk.
                layer->forEachChild([&](engine::Node&) {
                    if (changed->hasParent()) changed->removeFromParent();
                    else layer->addChild(changed->shared_from_this(), s.pick(5), Tag::Enemy);
                    const engine::Rect box{-100.f, -100.f, 700.f, 1000.f};
                    // The inner callback stops at once because only the return value matters here:
                    // the grid must be used exactly when the layer says its children are in order.
                    EXPECT_EQ(HitGrid::of(*layer).forEachNear(box, [](engine::Node&) { return false; }),
                              layer->childrenInOrder());
                    EXPECT_EQ(gridWalk(*layer, box, 1000), plainWalk(*layer, box, 1000));
                    return false;
                });
                break;
            }
            // Picks 6 and 7 both land here, so small steps, as in flight, are the most frequent
            // change.
            default: n.setPosition(n.position().x + s.uniform(-40.f, 40.f), n.position().y + s.uniform(-40.f, 40.f));
            }
        }
        const engine::Rect box{s.uniform(-200.f, 700.f), s.uniform(-200.f, 1000.f), s.uniform(0.f, 90.f),
                               s.uniform(0.f, 90.f)};
        // 1000 is more than the 60 children, so those walks never stop early. In about one round
        // of three the limit is 1, 2 or 3 instead.
        const int stopAfter = s.pick(3) ? 1000 : 1 + s.pick(3);
        ASSERT_EQ(gridWalk(*layer, box, stopAfter), plainWalk(*layer, box, stopAfter)) << "round " << round;
    }
}

TEST(HitGrid, FollowsAChildToAnotherLayerAndOutlivesNone) {
    auto enemy = engine::Node::create();
    enemy->setContentSize({20.f, 20.f});
    enemy->setPosition(100.f, 100.f);
    const engine::Rect box{95.f, 95.f, 4.f, 4.f};
    auto count = [&](engine::Node& layer) {
        int n = 0;
        // The comma expression counts the child and then returns true to go on. The grid must not
        // decline here, since no walk over the layer is under way.
        EXPECT_TRUE(HitGrid::of(layer).forEachNear(box, [&](engine::Node&) { return ++n, true; }));
        return n;
    };
    {
        auto first = engine::Node::create();
        first->addChild(enemy, 0, Tag::Enemy);
        EXPECT_EQ(count(*first), 1);
        auto second = engine::Node::create();
        enemy->removeFromParent();
        // Asked before the enemy joins the second layer, so the removal alone must have cleared it
        // from the first grid.
        EXPECT_EQ(count(*first), 0);
        second->addChild(enemy, 0, Tag::Enemy);
        EXPECT_EQ(count(*second), 1);
    }  // both layers and their grids are gone; the enemy is still alive
    auto third = engine::Node::create();
    EXPECT_EQ(count(*third), 0);
    // The enemy was still a child of the second layer when that layer and its grid went, so any
    // link it kept to them would dangle here.
    third->addChild(enemy, 0, Tag::Enemy);
    EXPECT_EQ(count(*third), 1);
    enemy->setPosition(300.f, 300.f);
    EXPECT_EQ(count(*third), 0);
}
