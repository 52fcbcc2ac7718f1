// The autopilot against stand-in targets on a real battle layer: it dodges
// falling shots, lines up under what it can hit, collects pickups, fires the
// super bomb only when the gauge is full and the screen dangerous, and flies
// the same course twice for the same picture.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Sprite.h"
#include "game/autopilot/CAutopilot.h"
#include "game/player/CItemSprite.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"
#include "game/rules/CHittable.h"
#include "tests/game/battle/BattleFixture.h"

namespace standin {

// An enemy shot falling straight down.
class Shot : public engine::Node {
public:
    explicit Shot(float speed) : speed_(speed) {
        setContentSize({10.f, 14.f});
        setAnchorPoint({0.5f, 0.5f});
    }
    void update(float dt) override { setPosition(position().x, position().y - speed_ * dt); }

private:
    float speed_;
};

// An enemy that holds still and may be hit.
class Target : public engine::Node, public CHittable {
public:
    Target() {
        setContentSize({60.f, 50.f});
        setAnchorPoint({0.5f, 0.5f});
    }
    bool isCheck() const override { return true; }
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    void underAttack(int) override {}
};

// A pickup that neither moves nor is collected: the game's class, never updated.
class Pickup : public ::CItemSprite {
public:
    Pickup() {
        setContentSize({30.f, 30.f});
        setAnchorPoint({0.5f, 0.5f});
    }
};

}  // namespace standin

class AutopilotTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        openBattle();
        // The plane's entry ends after 1 s.
        ASSERT_TRUE(stepUntil([&] { return plane() && plane()->state() == CPlayerSprite::kActive; }, 120));
    }
    void TearDown() override {
        pilot_.letGo();
        BattleTest::TearDown();
    }
    // One step flown by the pilot, on a battle that holds only the stand-ins:
    // whatever the level's script sends is taken away first.
    void fly(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            std::vector<engine::NodePtr> scripted;
            for (const engine::NodePtr& n : layer()->children()) {
                const bool standIn = dynamic_cast<standin::Shot*>(n.get()) || dynamic_cast<standin::Target*>(n.get());
                if (!standIn && n->tag() >= Tag::Enemy && n->tag() <= Tag::Drone) scripted.push_back(n);
                if (!standIn && n->tag() == Tag::EnemyBullet) scripted.push_back(n);
                if (dynamic_cast<::CItemSprite*>(n.get()) && !dynamic_cast<standin::Pickup*>(n.get())) scripted.push_back(n);
            }
            for (const engine::NodePtr& n : scripted) layer()->removeChild(n, true);
            pilot_.fly(*layer(), kFrame);
            step();
        }
    }
    template <class T, class... A>
    std::shared_ptr<T> add(int tag, engine::Vec2 at, A... args) {
        auto node = std::make_shared<T>(args...);
        node->setPosition(at);
        layer()->addChild(node, ZOrder::Enemy, tag);
        if constexpr (std::is_base_of_v<standin::Shot, T>) node->scheduleUpdate();
        return node;
    }
    bool planeTouches(int tag) const {
        const engine::Rect me = plane()->boundingBox();
        bool hit = false;
        for (const engine::NodePtr& n : childrenWithTag(tag)) hit = hit || me.intersectsRect(n->boundingBox());
        return hit;
    }

    CAutopilot pilot_;
};

TEST_F(AutopilotTest, DodgesARainOfShots) {
    // Eight seconds of columns of shots falling on and around the plane, a new row every 0.25 s.
    for (int frame = 0; frame < 480; ++frame) {
        if (frame % 15 == 0) {
            const float x0 = plane()->position().x;
            for (float dx : {-60.f, -20.f, 0.f, 25.f, 70.f}) add<standin::Shot>(Tag::EnemyBullet, {x0 + dx, 760.f}, 420.f);
        }
        fly();
        ASSERT_FALSE(planeTouches(Tag::EnemyBullet)) << "hit at frame " << frame;
    }
}

TEST_F(AutopilotTest, LinesUpUnderATargetAndStaysLow) {
    add<standin::Target>(Tag::Enemy, {400.f, 600.f});
    fly(180);
    EXPECT_NEAR(plane()->position().x, 400.f, 12.f);
    EXPECT_LT(plane()->position().y, 250.f);
    EXPECT_TRUE(pilot_.fingerDown());
    // Only the finger flies the plane: it is 75 points below the plane's target.
    EXPECT_NEAR(plane()->targetPoint().y - pilot_.finger().y, 75.f, 0.01f);
}

TEST_F(AutopilotTest, FliesByTiltWhenTiltSteers) {
    g()->gravityControl = true;
    add<standin::Target>(Tag::Enemy, {100.f, 600.f});
    fly(180);
    EXPECT_NEAR(plane()->position().x, 100.f, 12.f);
    EXPECT_LT(plane()->position().y, 250.f);
}

TEST_F(AutopilotTest, CollectsAPickupBeforeAiming) {
    add<standin::Target>(Tag::Enemy, {400.f, 600.f});
    auto pickup = std::make_shared<standin::Pickup>();
    pickup->setPosition(80.f, 300.f);
    layer()->addChild(pickup, ZOrder::Item);
    bool reached = false;
    for (int i = 0; i < 180 && !reached; ++i) {
        fly();
        reached = plane()->boundingBox().intersectsRect(pickup->boundingBox());
    }
    EXPECT_TRUE(reached);
}

TEST_F(AutopilotTest, FiresTheSuperBombOnlyWhenFullAndInDanger) {
    layer()->setBombGauge(100.f);
    fly(30);  // a calm screen: the bomb is kept
    EXPECT_EQ(layer()->superBombsFired(), 0);
    EXPECT_EQ(g()->bombGauge, 100.f);

    const float x0 = plane()->position().x;
    for (int i = 0; i < 12; ++i) add<standin::Shot>(Tag::EnemyBullet, {x0 - 110.f + 20.f * i, 330.f}, 60.f);
    fly(120);  // the salvo's ten bombs come 0.1 s apart
    EXPECT_EQ(layer()->superBombsFired(), 10);
    EXPECT_EQ(g()->bombGauge, 0.f);
}

TEST_F(AutopilotTest, UsesTheHeldItemByDoubleTapWhileABossIsUp) {
    g()->doubleOption = true;
    g()->holdItem = ITEM_FIREBALL;
    add<standin::Target>(Tag::Boss, {240.f, 650.f});
    fly(5);
    EXPECT_EQ(g()->holdItem, ITEM_NONE);
}

TEST_F(AutopilotTest, TheSamePictureGivesTheSameCourse) {
    const auto flight = [&] {
        std::vector<engine::Vec2> path;
        CAutopilot pilot;
        for (int i = 0; i < 20; ++i) {
            pilot.fly(*layer(), kFrame);
            path.push_back(pilot.lastPlan().destination);
        }
        pilot.letGo();
        return path;
    };
    add<standin::Target>(Tag::Enemy, {100.f, 500.f});
    add<standin::Shot>(Tag::EnemyBullet, {plane()->position().x + 5.f, 500.f}, 0.f);
    const std::vector<engine::Vec2> first = flight();
    const std::vector<engine::Vec2> second = flight();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
    }
}
