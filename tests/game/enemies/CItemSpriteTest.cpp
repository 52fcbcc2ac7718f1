// Pickups: the random kind, the bounce under the HUD strip, shrinking and
// the ten-second life, collection by each kind.

#include <map>

#include "game/player/CItemSprite.h"
#include "game/rules/CAssess.h"
#include "tests/game/enemies/EnemyFixture.h"

// Checks how pickups are chosen, how they move and age, and what the plane gets from them. drop()
// makes an item of a given kind, so chance plays a part only in the test of ItemRandom(). The
// bounce test calls UpdateItem() itself with a chosen step; the others run whole frames, in which
// the item also looks for the plane. Effects are read from g and the plane, labels from the
// CAssess nodes on the layer.
class ItemTest : public EnemyTest {
protected:
    std::shared_ptr<CItemSprite> drop(ITEM_KINDS kind, engine::Vec2 at = {240.f, 400.f}) {
        auto item = CItemSprite::createItem(kind);
        item->setPosition(at);
        layer->addChild(item, ZOrder::Item);
        return item;
    }
};

TEST_F(ItemTest, RandomKindsFollowTheStockAndWingmanRules) {
    struct Case {
        int rockets;
        bool wingman;
        double hp;
    };
    // HP takes over the share of each kind that is ruled out. Its own 0.1 grows by 0.1 above 30
    // rockets and by 0.1 when the wingman is present, so 99 rockets with a wingman give 0.3.
    // Exactly 30 rockets still allow the rocket item.
    for (const Case c : {Case{0, false, 0.1}, Case{31, false, 0.2}, Case{30, true, 0.2}, Case{99, true, 0.3}}) {
        g->rockets = c.rockets;
        g->wingman = c.wingman;
        std::map<int, int> seen;
        constexpr int kDraws = 20000;
        for (int i = 0; i < kDraws; ++i) ++seen[CItemSprite::ItemRandom()];
        // A kind that was never drawn has no entry yet; operator[] creates it with 0, so the
        // comparison holds.
        EXPECT_EQ(seen[ITEM_LIFE], 0);
        EXPECT_EQ(seen[ITEM_NONE], 0);
        EXPECT_EQ(seen[ITEM_TRACKROCKET] == 0, c.rockets > 30) << c.rockets;
        EXPECT_EQ(seen[ITEM_WINGMAN] == 0, c.wingman);
        // With 20000 draws the standard deviation of a share is near 0.003, so 0.015 leaves more
        // than four of them to each side.
        EXPECT_NEAR(seen[ITEM_HP] / double(kDraws), c.hp, 0.015);
        EXPECT_NEAR(seen[ITEM_FIREDEFAULT] / double(kDraws), 0.2, 0.015);
    }
    EXPECT_EQ(CItemSprite::createItem(ITEM_LIFE)->kind(), ITEM_LIFE) << "a life only when asked for";
}

TEST_F(ItemTest, ItBouncesOffTheSidesAndBelowTheHudStrip) {
    auto item = drop(ITEM_HP);
    // A velocity of 0.75 moves the item 225 points a second, so this fraction of a second moves it
    // 10.
    const float step = 10.f / 225.f;  // a frame that carries it 10 points on each axis
    item->setPosition(475.f, 300.f);
    item->setVelocity({0.75f, 0.75f});
    item->UpdateItem(step);
    EXPECT_NEAR(item->position().x, 475.f, 1e-3) << "W + 5 becomes W - 5";
    // The item ends where it began, 475 to 485 and back to 475, so only the changed sign shows
    // that it moved and bounced at all.
    EXPECT_FLOAT_EQ(item->velocity().x, -0.75f);

    item->setPosition(300.f, 735.f);
    item->setVelocity({0.75f, 0.75f});
    item->UpdateItem(step);
    // The upper limit is y 740: 5 points beyond it are turned into 5 points below it.
    EXPECT_NEAR(item->position().y, 735.f, 1e-3) << "745 becomes 735, under the HUD strip";
    EXPECT_FLOAT_EQ(item->velocity().y, -0.75f);

    item->setPosition(5.f, 5.f);
    item->setVelocity({-0.75f, -0.75f});
    // Crosses the left and the bottom edge in the same step, so both axes must be reflected at
    // once.
    item->UpdateItem(step);
    EXPECT_NEAR(item->position().x, 5.f, 1e-3);
    EXPECT_NEAR(item->position().y, 5.f, 1e-3);
    EXPECT_EQ(item->velocity(), (engine::Vec2{0.75f, 0.75f}));
}

TEST_F(ItemTest, ItShrinksEveryTwoSecondsAndVanishesAfterTen) {
    auto item = drop(ITEM_FIREBALL);
    // This extra frame puts the checks just past each two-second mark, and at the end it gives the
    // removal the frame it needs.
    frames(1);
    EXPECT_FLOAT_EQ(item->scale(), 1.f);
    for (float s : {0.9f, 0.8f, 0.7f, 0.6f}) {
        seconds(2.f);
        EXPECT_FLOAT_EQ(item->scale(), s);
    }
    seconds(2.f);
    EXPECT_FALSE(item->parent()) << "hidden at 10 s and removed the frame after";
}

TEST_F(ItemTest, AnEnteringPlaneCollectsAnExplodingOneCannot) {
    // The pick-up effect is counted below, so sound has to be on.
    g->soundOn = true;
    auto plane = addPlayer({240.f, 400.f});
    // Already at the limit, so the life is used up without raising the number.
    g->lives = 9;
    auto life = drop(ITEM_LIFE, {240.f, 400.f});
    frames(1);
    EXPECT_EQ(life->state(), CItemSprite::kFinished);
    EXPECT_EQ(g->lives, 9) << "at most 9";
    ASSERT_EQ(ofClass<CAssess>().size(), 1u) << "the label still shows";
    EXPECT_EQ(ofClass<CAssess>()[0]->kind(), 6);
    EXPECT_EQ(effectCount("Item01"), 1);
    frames(1);
    EXPECT_FALSE(life->parent());

    // The first half needs the plane still entering, so it is made active only now, before the
    // fatal hit.
    plane->activatePlayer();
    plane->underAttack(100000);
    ASSERT_TRUE(plane->isDead());
    const std::size_t dropped = ofClass<CItemSprite>().size();  // the plane's own drops
    auto late = drop(ITEM_HP, {240.f, 400.f});
    frames(1);
    EXPECT_EQ(late->state(), CItemSprite::kActive);
    // Exactly one more than before: the new item is still there, although it lies on the dead
    // plane.
    EXPECT_EQ(ofClass<CItemSprite>().size(), dropped + 1);
}

TEST_F(ItemTest, EachKindHasItsEffectAndLabel) {
    auto plane = addPlayer({240.f, 400.f}, true);
    g->runOption = false;
    struct Case {
        ITEM_KINDS kind;
        int label;
    };
    for (const Case c : {Case{ITEM_HP, 5}, Case{ITEM_FIREDEFAULT, 4}, Case{ITEM_FIREBALL, 7}, Case{ITEM_IRONCURTAIN, 8},
                         Case{ITEM_SHIELDTAKEN, 9}, Case{ITEM_TRACKROCKET, 10}, Case{ITEM_SUPERGUN, 11},
                         Case{ITEM_LIFE, 6}, Case{ITEM_WINGMAN, 12}, Case{ITEM_SIDEBULLET, 13}}) {
        // Removes the label of the previous case, so the one found afterwards belongs to this
        // kind.
        for (const auto& a : ofClass<CAssess>()) a->removeFromParent();
        drop(c.kind, {240.f, 400.f});
        frames(1);
        const auto labels = ofClass<CAssess>();
        ASSERT_EQ(labels.size(), 1u) << c.kind;
        EXPECT_EQ(labels[0]->kind(), c.label) << c.kind;
    }
    // The order of the cases matters. Wingman is the last kind that goes to the slot; the side
    // bullet after it takes effect at once and leaves the slot alone.
    EXPECT_EQ(g->holdItem, ITEM_WINGMAN) << "with Run off the last holdable kind waits in the slot";
    EXPECT_EQ(g->lives, 4);
    EXPECT_TRUE(plane->isExistItem(ITEM_SIDEBULLET));
    EXPECT_FALSE(plane->isExistItem(ITEM_FIREBALL));
}
