/*
 * Checks the HUD and the result screen against the global state that feeds them. Most values are
 * written into CGlobalData and followed by one step, because the HUD takes them over in the game
 * loop and not at the moment of writing. Nodes are found by the name of their picture, then by
 * type and order among the children, so a change in the order the HUD is built changes what label
 * and holdIcon return.
 */
#include "BattleFixture.h"
#include "tests/support/FindFrame.h"
#include "engine/runtime/Director.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/ProgressBar.h"
#include "game/rules/BattleTags.h"
#include "game/state/ItemKinds.h"

namespace {

// Keeps the order of the children and goes one level deep. The cast also accepts classes derived
// from T, so asking for Sprite returns its subclasses too.
template <class T>
std::vector<std::shared_ptr<T>> childrenOf(const engine::NodePtr& node) {
    std::vector<std::shared_ptr<T>> out;
    for (const engine::NodePtr& c : node->children())
        if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(t);
    return out;
}

}  // namespace

class HudTest : public BattleTest {
protected:
    void open(int level = 1) {
        openBattle(level);
        weakBar_ = findFrameUnder(layer(), "GameBG.png");
        ASSERT_TRUE(weakBar_.lock());
    }
    engine::NodePtr bar() const { return weakBar_.lock(); }
    // Score, lives, rockets, in the order the HUD made them.
    std::string label(int i) const { return childrenOf<engine::LabelAtlas>(bar())[size_t(i)]->string(); }
    float hpPercent() const { return childrenOf<engine::ProgressBar>(bar())[0]->percentage(); }
    std::shared_ptr<engine::Sprite> holdIcon() const {
        return childrenOf<engine::Sprite>(bar())[0];
    }
    // Null when the picture is not found or its node is no menu item, so a test asserts it before
    // use.
    std::shared_ptr<engine::MenuItem> bombButton() const {
        return std::dynamic_pointer_cast<engine::MenuItem>(findFrameUnder(layer(), "SupperBomb.png"));
    }
    // This progress bar hangs under the button itself, not under the HUD bar that hpPercent
    // searches.
    float bombPercent() const { return childrenOf<engine::ProgressBar>(bombButton())[0]->percentage(); }

    // Weak, because the fixture object outlives TearDown: an owning pointer would keep the bar
    // alive during the check for leaked nodes.
    std::weak_ptr<engine::Node> weakBar_;
};

TEST_F(HudTest, LabelsShowTheirFormatsAndFollowTheStateEveryFrame) {
    open();
    EXPECT_EQ(label(0), "0000000");
    EXPECT_EQ(label(1), "3");   // the lives before the plane took one
    EXPECT_EQ(label(2), " 0");  // "%2d" at set-up
    g()->score = 1234;
    g()->rockets = 5;
    step();
    EXPECT_EQ(label(0), "0001234");
    EXPECT_EQ(label(1), "2");
    EXPECT_EQ(label(2), "05");  // "%02d" from the loop on
    EXPECT_FLOAT_EQ(hpPercent(), 100.f);
    // Gives the plane time to finish its entry before it is hit.
    step(70);
    plane()->underAttack(10);
    step();
    // The plane reports a fraction and the bar a percentage, hence the factor of 100.
    EXPECT_FLOAT_EQ(hpPercent(), plane()->getHPPercentage() * 100.f);
    EXPECT_LT(hpPercent(), 100.f);
}

TEST_F(HudTest, TheBombBarFollowsTheGaugeUntilTheLevelEnds) {
    open();
    g()->bombGauge = 40.f;
    step();
    EXPECT_FLOAT_EQ(bombPercent(), 40.f);
    // One step after the win the phase has changed and the bar is frozen: the gauge goes to 90 but
    // the bar keeps its 40.
    g()->levelWon = true;
    step();
    ASSERT_EQ(layer()->phase(), BattlePhase::AirportApproach);
    g()->bombGauge = 90.f;
    step();
    EXPECT_FLOAT_EQ(bombPercent(), 40.f);
}

TEST_F(HudTest, TheHoldIconShowsHoldableKindsAndHidesWhenTheSlotEmpties) {
    open();
    struct Case { int kind; const char* frame; };
    // All cases run in one battle, so each also shows the icon changing from the picture before
    // it. The wingman must stay last, since the check after the loop expects its picture to
    // remain.
    const Case cases[] = {
        {ITEM_FIREBALL, "Item_FireBall_01.png"},     {ITEM_IRONCURTAIN, "Item_IronCurtain_01.png"},
        {ITEM_SHIELDTAKEN, "Item_ShieldTaken_01.png"}, {ITEM_SUPERGUN, "Item_SuperGun_01.png"},
        {ITEM_WINGMAN, "Item_WingMan_01.png"},
    };
    for (const Case& c : cases) {
        g()->holdItem = c.kind;
        step();
        EXPECT_TRUE(holdIcon()->isVisible()) << c.frame;
        EXPECT_EQ(holdIcon()->frameName(), c.frame);
    }
    g()->holdItem = ITEM_HP;  // no picture: the icon stays as it was
    step();
    EXPECT_EQ(holdIcon()->frameName(), "Item_WingMan_01.png");
    g()->holdItem = ITEM_NONE;
    step();
    EXPECT_FALSE(holdIcon()->isVisible());
}

TEST_F(HudTest, TheSuperBombNeedsAFullBarAndFiresTenTimesATenthApart) {
    open();
    auto button = bombButton();
    ASSERT_TRUE(button);
    // The button's own centre in screen points serves both as the tap position and to show that
    // the button sits flush in the corner.
    const engine::Vec2 at = button->convertToWorldSpace({button->contentSize().width / 2, button->contentSize().height / 2});
    EXPECT_NEAR(at.x, 480.f - button->contentSize().width / 2, 0.01f);  // the lower-right corner
    EXPECT_NEAR(at.y, button->contentSize().height / 2, 0.01f);

    // Just short of full, the tap must neither fire nor spend the gauge. The 70 frames would hold
    // a whole salvo, so a delayed first bomb would be noticed too.
    g()->bombGauge = 99.f;
    step();
    tap(at.x, at.y);
    step(70);
    EXPECT_EQ(layer()->superBombsFired(), 0);
    EXPECT_FLOAT_EQ(g()->bombGauge, 99.f);

    g()->bombGauge = 100.f;
    step();
    tap(at.x, at.y);
    EXPECT_FLOAT_EQ(g()->bombGauge, 0.f);  // emptied at once
    std::vector<int> frames;
    // Stepping singly records the frame of each shot; two bombs in one frame would give one entry
    // and fail the count of ten.
    for (int f = 1; f <= 70; ++f) {
        const int before = layer()->superBombsFired();
        step();
        if (layer()->superBombsFired() != before) frames.push_back(f);
    }
    ASSERT_EQ(frames.size(), 10u);
    // Ten bombs have nine gaps of 0.1 s, which is 0.9 s or 54 frames; two frames either way are
    // allowed.
    EXPECT_NEAR((frames.back() - frames.front()) / 60.f, 0.9f, 2.f / 60.f);
}

TEST_F(HudTest, ResultScreenShowsCountsPercentageAndStars) {
    open();
    g()->airAppeared = {10, 0, 0, 0, 4, 0, 0, 0};
    g()->airDestroyed = {9, 0, 0, 0, 3, 0, 0, 0};
    g()->groundAppeared = {0, 6, 0, 0};
    g()->groundDestroyed = {0, 5, 0, 0};  // 17 of 20: 85 %
    layer()->scoreCurLevel();
    auto counts = findFrameUnder(layer(), "NPCScore.png");
    ASSERT_TRUE(counts);
    // Keyed by position in whole points, so the check does not depend on the order the labels were
    // made. A missing label reads as an empty string and fails its comparison.
    std::map<std::pair<int, int>, std::string> grid;
    for (const auto& l : childrenOf<engine::LabelAtlas>(counts)) grid[{int(l->position().x), int(l->position().y)}] = l->string();
    EXPECT_EQ(grid[std::make_pair(0, 225)], "009/010");  // fighter kind 0
    EXPECT_EQ(grid[std::make_pair(0, 100)], "003/004");  // helicopter kind 4
    EXPECT_EQ(grid[std::make_pair(110, 8)], "005/006");  // ground kinds 2-3
    EXPECT_EQ(grid[std::make_pair(330, 8)], "000/000");
    auto starPanel = findFrameUnder(layer(), "EN_LevelStar.png");
    ASSERT_TRUE(starPanel);
    int shown = 0;
    // Hidden stars are children as well, so only the visible ones are counted.
    for (const auto& s : childrenOf<engine::Sprite>(starPanel)) shown += s->isVisible();
    EXPECT_EQ(shown, 4);  // 85 / 20
    EXPECT_EQ(childrenOf<engine::LabelAtlas>(starPanel)[0]->string(), "085");
    EXPECT_TRUE(findFrameUnder(layer(), "EN_TouchBack.png")->isVisible());
    EXPECT_FALSE(findFrameUnder(layer(), "Pause.png")->isVisible());
    EXPECT_EQ(layer()->phase(), BattlePhase::Tally);
}
