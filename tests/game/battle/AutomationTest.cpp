/*
 * Drives a running battle through the calls meant for automation and for a desktop host: giving
 * items, setting the bomb gauge, invincibility and keyboard control. The tests open a battle and
 * step 70 frames first, so that the plane's entry of about one second is over before they act on
 * it.
 */
#include "BattleFixture.h"
#include "engine/runtime/Director.h"
#include "game/rules/CAssess.h"
#include "game/rules/CHostControls.h"
#include "game/state/ItemKinds.h"

namespace {

// Keeps the last match among the children, so the newest added pop-up wins when drawing order is
// equal; null if there is none.
std::shared_ptr<CAssess> lastPopUp(const std::shared_ptr<CGameLayer>& layer) {
    std::shared_ptr<CAssess> found;
    for (const engine::NodePtr& c : layer->children())
        if (auto a = std::dynamic_pointer_cast<CAssess>(c)) found = a;
    return found;
}

}  // namespace

TEST_F(BattleTest, GivenPickupsShowTheirLabelAsIfTouched) {
    openBattle(1);
    step(70);
    struct Case { int kind; int label; };
    const Case cases[] = {{ITEM_HP, 5},          {ITEM_FIREDEFAULT, 4}, {ITEM_FIREBALL, 7}, {ITEM_IRONCURTAIN, 8},
                          {ITEM_SHIELDTAKEN, 9}, {ITEM_TRACKROCKET, 10}, {ITEM_SUPERGUN, 11}, {ITEM_LIFE, 6},
                          {ITEM_WINGMAN, 12},    {ITEM_SIDEBULLET, 13}};
    for (const Case& c : cases) {
        layer()->giveItem(c.kind);
        auto pop = lastPopUp(layer());
        ASSERT_TRUE(pop) << c.kind;
        EXPECT_EQ(pop->kind(), c.label) << c.kind;
        EXPECT_EQ(pop->position(), plane()->position());
        // Without this wait the next lookup could find the old pop-up and hide a missing one.
        step(20);  // the pop-up has gone
    }
    EXPECT_FALSE(lastPopUp(layer()));
}

TEST_F(BattleTest, GivenLivesAndHealthKeepTheirLimits) {
    openBattle(1);
    step(70);
    plane()->underAttack(30);
    const float hurt = plane()->getHPPercentage();
    layer()->giveItem(ITEM_HP);
    EXPECT_GT(plane()->getHPPercentage(), hurt);
    // Twelve gifts are more than the limit of 9 can take, whatever the starting number.
    for (int i = 0; i < 12; ++i) layer()->giveItem(ITEM_LIFE);
    EXPECT_EQ(g()->lives, 9);
    layer()->setBombGauge(140.f);
    EXPECT_FLOAT_EQ(g()->bombGauge, 100.f);
}

TEST_F(BattleTest, AnInvinciblePlaneIsNeverDestroyedAndTheSwitchOutlivesTheBattle) {
    // Set before any battle is open, so the new battle has to take the switch over.
    BattleAutomation::setInvincible(true);
    openBattle(1);
    step(70);
    plane()->underAttack(1000000);
    EXPECT_FALSE(plane()->isDead());
    EXPECT_FLOAT_EQ(plane()->getHPPercentage(), 1.f);
    layer()->setInvincible(false);
    plane()->underAttack(1000000);
    EXPECT_TRUE(plane()->isDead());
}

TEST_F(BattleTest, KeyboardControlsFlyBombUseTheItemAndPauseOnFocusLoss) {
    openBattle(1);
    step(70);
    CHostControls* keys = CHostControls::current();
    // Both sides are compared as CHostControls pointers, since a base part may lie at another
    // address than the layer itself.
    ASSERT_EQ(keys, static_cast<CHostControls*>(layer().get())) << "the battle layer takes the host's controls itself";

    const engine::Vec2 start = plane()->position();
    for (int i = 0; i < 30; ++i) {
        keys->steer({1.f, 0.f});
        step();
    }
    EXPECT_GT(plane()->position().x, start.x + 10.f);
    EXPECT_NEAR(plane()->position().y, start.y, 0.5f);
    for (int i = 0; i < 120; ++i) {
        keys->steer({1.f, 0.f});
        step();
    }
    // The extra 120 steps push against the right edge, where the plane stops at 467.5.
    EXPECT_FLOAT_EQ(plane()->position().x, 480.f - 12.5f);  // wholly on the screen
    keys->steer({0.f, 0.f});
    const engine::Vec2 stopped = plane()->position();
    step(10);
    EXPECT_EQ(plane()->position(), stopped);

    g()->holdItem = ITEM_SUPERGUN;
    keys->useHoldItem();
    EXPECT_EQ(g()->holdItem, ITEM_NONE);

    g()->bombGauge = 100.f;
    // The gauge was written directly, so one step lets the layer see it full before the press.
    step();
    keys->pressBombButton();
    EXPECT_FLOAT_EQ(g()->bombGauge, 0.f);

    keys->focusLost();
    EXPECT_TRUE(engine::Director::shared().isPaused());
    g()->bombGauge = 100.f;
    keys->pressBombButton();  // the button is off while paused
    EXPECT_FLOAT_EQ(g()->bombGauge, 100.f);
    keys->focusLost();  // already paused: stays so
    EXPECT_TRUE(engine::Director::shared().isPaused());
}
