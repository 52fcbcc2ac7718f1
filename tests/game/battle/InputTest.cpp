/*
 * Sends fingers, the back key and menu keys into a running battle and checks the plane, the pause
 * menu, the scene that follows and the scores that are kept. Tests that need the plane under
 * control first step 70 frames to get past its entry. After a button or key that leaves the battle
 * they step once more before asking for the new scene. Tests that play several battles reset the
 * director between them, and the last two add rating pop-ups straight to the layer.
 */
#include "BattleFixture.h"

#include <cmath>

#include "tests/support/FindFrame.h"
#include "engine/core/Screen.h"
#include "engine/runtime/Director.h"
#include "engine/services/Store.h"
#include "engine/ui/MenuFocus.h"
#include "game/rules/CHostControls.h"
#include "game/state/HostCapabilities.h"
#include "game/rules/CAssess.h"
#include "game/state/ItemKinds.h"

namespace {

// Converts the node's own centre to screen points, so its parents' offsets are included and the
// result can be passed to tap.
engine::Vec2 centreOf(const engine::NodePtr& node) {
    return node->convertToWorldSpace({node->contentSize().width / 2, node->contentSize().height / 2});
}

}  // namespace

TEST_F(BattleTest, TouchesSteerSeventyFivePointsAboveTheFingerBelowTheHudOnly) {
    openBattle(1);
    step(70);  // entered: the plane takes targets
    ASSERT_EQ(plane()->state(), CPlayerSprite::kActive);
    // The last point below the bar, which starts at 730. The target of 804 lies above the
    // 800-point screen, so the target is not clamped to it.
    touch(0, 100.f, 729.f);
    EXPECT_EQ(plane()->targetPoint(), engine::Vec2(100.f, 804.f));
    touch(1, 200.f, 300.f);
    EXPECT_EQ(plane()->targetPoint(), engine::Vec2(200.f, 375.f));
    touch(1, 50.f, 730.f);  // on the HUD bar: no steering
    EXPECT_EQ(plane()->targetPoint(), engine::Vec2(200.f, 375.f));
    touch(2, 50.f, 730.f);
    // A touch that begins on the bar must leave the target alone, just as a move onto it does.
    touch(0, 300.f, 780.f);
    EXPECT_EQ(plane()->targetPoint(), engine::Vec2(200.f, 375.f));
    touch(2, 300.f, 780.f);
}

TEST_F(BattleTest, ADoubleTapWithinHalfASecondUsesTheHeldItemWhenTheOptionIsOn) {
    struct Case { bool option; int framesApart; bool used; };
    // The limit of half a second is 30 frames: 24 frames are 0.4 s and count as a double tap, 36
    // are 0.6 s and do not. The third case is quick enough but has the option off.
    for (const Case& c : {Case{true, 24, true}, Case{true, 36, false}, Case{false, 24, false}}) {
        openBattle(1, 0, [&](CGlobalData& g) { g.doubleOption = c.option; });
        step(70);
        g()->holdItem = ITEM_FIREBALL;
        tap(240.f, 760.f);  // a tap on the HUD bar still counts for the timing
        step(c.framesApart);
        tap(240.f, 300.f);
        // An empty slot is the sign that the item was used.
        EXPECT_EQ(g()->holdItem == ITEM_NONE, c.used) << c.option << " " << c.framesApart;
        engine::Director::shared().reset();
    }
}

TEST_F(BattleTest, PauseButtonAndBackKeyStopAndResumeTheBattle) {
    openBattle(1);
    step(70);
    auto pause = findFrameUnder(layer(), "Pause.png");
    ASSERT_TRUE(pause);
    EXPECT_NEAR(centreOf(pause).x, 36.f, 0.01f);
    EXPECT_NEAR(centreOf(pause).y, 692.f, 0.01f);

    // By the button, then back by the continue button.
    tap(36.f, 692.f);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_TRUE(findFrameUnder(layer(), "PauseBG.png")->isVisible());
    // The script clock must stand still over the paused frames and move again with the first frame
    // after resuming.
    const float clock = layer()->scriptClock();
    step(30);
    EXPECT_FLOAT_EQ(layer()->scriptClock(), clock);
    step(60);  // still paused; the touch handler still runs
    touch(0, 300.f, 100.f);
    touch(2, 300.f, 100.f);
    EXPECT_EQ(layer()->player()->targetPoint(), engine::Vec2(300.f, 175.f)) << "a touch while paused still steers";
    auto resume = findFrameUnder(layer(), "EN_Continue.png");
    ASSERT_TRUE(resume && resume->isVisible());
    tap(centreOf(resume).x, centreOf(resume).y);
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_FALSE(findFrameUnder(layer(), "PauseBG.png")->isVisible());
    EXPECT_FALSE(resume->isVisible());
    step(1);
    EXPECT_GT(layer()->scriptClock(), clock);

    // By the back key, twice.
    engine::InputDispatcher::shared().backKey();
    EXPECT_TRUE(engine::Director::shared().isPaused());
    engine::InputDispatcher::shared().backKey();
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(scene(), "CGameScene");
}

TEST_F(BattleTest, LeavingFromThePauseMenuStoresNothingAndGoesToTheMenu) {
    openBattle(3);
    // A score above zero makes the last check mean something: had leaving stored it, level 3 would
    // read 5000.
    g()->score = 5000;
    engine::InputDispatcher::shared().backKey();
    auto back = findFrameUnder(layer(), "EN_BackMain.png");
    ASSERT_TRUE(back && back->isVisible());
    tap(centreOf(back).x, centreOf(back).y);
    // The pause must end with the tap itself, before the step that brings in the menu scene.
    EXPECT_FALSE(engine::Director::shared().isPaused());
    step();
    EXPECT_EQ(scene(), "CMainUIScene");
    EXPECT_EQ(g()->getScoreByLevel(3), 0);
}

TEST_F(BattleTest, TheKeyboardFocusAppearsOnlyOnThePauseMenuAndReachesMainMenu) {
    openBattle(3);
    step(70);
    CHostControls* controls = nullptr;
    // The controls are a child of the scene, not of the battle layer, so layer() cannot be used to
    // find them.
    for (const engine::NodePtr& child : engine::Director::shared().runningScene()->children())
        if (auto* c = dynamic_cast<CHostControls*>(child.get())) controls = c;
    ASSERT_TRUE(controls);
    EXPECT_FALSE(controls->refreshFocus()) << "in play the arrows fly the plane";
    // With nothing focused, choosing must do nothing; in particular it must not press the pause
    // button.
    controls->menuChoose();
    EXPECT_FALSE(engine::Director::shared().isPaused());

    engine::InputDispatcher::shared().backKey();
    const engine::MenuItemPtr resume = controls->refreshFocus();
    ASSERT_TRUE(resume);
    EXPECT_EQ(resume->isVisible(), true);
    EXPECT_EQ(engine::MenuFocus::pressableItems().size(), 2u) << "continue and main menu only";
    auto back = findFrameUnder(layer(), "EN_BackMain.png");
    ASSERT_TRUE(back);
    // Picks the arrow key from the larger part of the offset between the two buttons, so the test
    // works whether they lie side by side or one above the other. Heights grow upwards, so a
    // positive y means up.
    const engine::Vec2 d = centreOf(back) - centreOf(resume);
    if (std::fabs(d.x) > std::fabs(d.y)) d.x > 0 ? controls->menuRight() : controls->menuLeft();
    else d.y > 0 ? controls->menuUp() : controls->menuDown();
    // The focus must have left the continue button, or the choice below would resume the battle
    // instead of leaving it.
    ASSERT_NE(controls->refreshFocus(), resume);
    controls->menuChoose();
    step();
    EXPECT_EQ(scene(), "CMainUIScene");
}

TEST_F(BattleTest, LeavingAWonLevelDuringTheLandingOpensTheNextMission) {
    openBattle(1);
    g()->levelWon = true;
    step(2);
    ASSERT_EQ(layer()->phase(), BattlePhase::AirportApproach);
    engine::InputDispatcher::shared().backKey();
    // Calls the main menu button's handler directly, with the battle paused during the landing.
    layer()->backMainCallback();
    step();
    EXPECT_EQ(scene(), "CMissionScene");
    // The win counts although the landing was cut short: the next level is selected and the unlock
    // is stored.
    EXPECT_EQ(g()->levelNumber, 2);
    EXPECT_EQ(engine::Store::shared().getInteger("LevelUnlock"), 1);
    EXPECT_EQ(g()->getScoreByLevel(1), 0);  // the tally never ran: nothing stored
}

TEST_F(BattleTest, BackKeyOnTheResultScreenConvertsTheRestAndStores) {
    struct Case { int level; const char* next; };
    // The same key leads to different scenes: the mission screen after level 1, the main menu
    // after level 7.
    for (const Case& c : {Case{1, "CMissionScene"}, Case{7, "CMainUIScene"}}) {
        openBattle(c.level);
        g()->airAppeared[0] = g()->airDestroyed[0] = 30;
        g()->levelWon = true;
        g()->score = 1000;
        // The flight to the airport and the landing come first, so the limit is generous: 4000
        // frames are about 67 s.
        ASSERT_TRUE(stepUntil([&] { return layer()->phase() == BattlePhase::Tally; }, 4000));
        step(10);  // in the first second of the tally
        EXPECT_EQ(g()->score, 1000);
        engine::InputDispatcher::shared().backKey();
        // The key converts all that is left at once, with no frame in between: 1000 becomes 1300
        // and that total is what gets stored.
        EXPECT_EQ(g()->score, 1300);
        EXPECT_EQ(g()->getScoreByLevel(c.level), 1300);
        step();
        EXPECT_EQ(scene(), c.next);
        engine::Director::shared().reset();
        // Clears the scores and counts of the first case, which would otherwise carry over into
        // the second.
        CGlobalData::resetSingleton();
    }
}

TEST_F(BattleTest, GameOverScreenLeavesToTheMenuStoringABetterScoreOnly) {
    openBattle(2);
    // Set after the battle has opened, when the plane in play has already taken its life, so its
    // loss is the last one.
    g()->lives = 0;
    g()->score = 777;
    step(70);
    plane()->underAttack(1000000);
    ASSERT_TRUE(stepUntil([&] { return layer()->phase() == BattlePhase::Tally; }, 600));
    // The lost battle's tally holds the director paused, so the back key has to release it as well
    // as leave.
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_TRUE(findFrameUnder(layer(), "EN_FailScoreTitle.png"));
    EXPECT_FALSE(findFrameUnder(layer(), "EN_ScoreTitle.png"));
    EXPECT_FALSE(std::dynamic_pointer_cast<engine::MenuItem>(findFrameUnder(layer(), "Pause.png"))->isEnabled());
    engine::InputDispatcher::shared().backKey();
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(g()->getScoreByLevel(2), 777);
    EXPECT_EQ(engine::Store::shared().getInteger("Level02Point"), 0);
    step();
    EXPECT_EQ(scene(), "CMainUIScene");
}

TEST_F(BattleTest, OnADesktopALostMissionShowsNoGoldStars) {
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop);
        // Set before the battle opens, so the whole battle runs with these capabilities.
        setHostCapabilities({.hasTiltSensor = !desktop, .isDesktop = desktop});
        openBattle(2);
        g()->lives = 0;
        step(70);
        // Written after the entry and right before the fatal hit, so the tally works with these
        // numbers: 8 of 10 is 80 %, and 80 / 20 gives four stars.
        g()->airAppeared[0] = 10;  // 80 % destroyed: four stars by the percentage
        g()->airDestroyed[0] = 8;
        plane()->underAttack(1000000);
        ASSERT_TRUE(stepUntil([&] { return layer()->phase() == BattlePhase::Tally; }, 600));
        int gold = 0;
        // Star pictures may be present but hidden, so visibility is counted and not mere presence.
        for (const engine::NodePtr& star : findAllFramesUnder(layer(), "ScoreStar.png")) gold += star->isVisible();
        EXPECT_EQ(gold, desktop ? 0 : 4);
        engine::Director::shared().reset();
    }
}

TEST_F(BattleTest, ARatingPopUpShowsItsLanguagePictureAndGoesAfterAThirdOfASecond) {
    openBattle(1);
    struct Case { int kind; engine::Language lang; const char* frame; };
    // Kinds count from 0 and picture numbers from 1: kind 2 shows picture 03 and kind 13 picture
    // 14.
    for (const Case& c : {Case{2, engine::Language::English, "EN_Assess03.png"},
                          Case{13, engine::Language::Chinese, "CN_Assess14.png"}}) {
        engine::Device::setLanguage(c.lang);
        auto pop = CAssess::createAssess({c.kind, {100.f, 200.f}});
        EXPECT_EQ(pop->frameName(), c.frame);
        EXPECT_EQ(pop->position(), engine::Vec2(100.f, 200.f));
        layer()->addChild(pop, 58);
        std::weak_ptr<CAssess> weak = pop;
        // Leaves the layer as the owner. If the test kept its pointer, the weak one could not show
        // that the pop-up was removed.
        pop.reset();
        // Six frames are 0.1 s, by which time the label has grown to one and a half times its
        // size.
        step(6);
        ASSERT_TRUE(weak.lock());
        EXPECT_NEAR(weak.lock()->scale(), 1.5f, 0.01f);
        // Nineteen frames in all, about 0.317 s, just past the label's 0.3 s.
        step(13);
        EXPECT_FALSE(weak.lock()) << "removed after 0.3 s";
    }
}

// Every label, in both languages, from kill points anywhere on and just off
// the screen: the picture as drawn lies inside the play area (below the HUD
// bar) in every frame of its life, and a burst of kills shows only the newest.
TEST_F(BattleTest, PopUpLabelsStayInsideThePlayAreaAndOnlyTheNewestShow) {
    openBattle(1);
    const engine::Rect area = CAssess::playArea();
    EXPECT_EQ(area.maxY(), 740.f);
    // Two opposite corners, a point on the HUD bar, points beyond the left and right edges, some
    // close to an edge and one in the middle, where nothing needs moving.
    const engine::Vec2 points[] = {{0.f, 0.f}, {480.f, 800.f}, {240.f, 760.f}, {-40.f, 400.f}, {500.f, 10.f},
                                   {470.f, 735.f}, {240.f, 400.f}, {12.f, 700.f}};
    for (auto lang : {engine::Language::English, engine::Language::Chinese}) {
        engine::Device::setLanguage(lang);
        for (int kind = 0; kind <= 13; ++kind) {
            for (engine::Vec2 at : points) {
                auto pop = CAssess::createAssess({kind, at});
                EXPECT_EQ(pop->position(), at) << "the kill point itself is kept";
                layer()->addChild(pop, 58);
                std::weak_ptr<CAssess> weak = pop;
                pop.reset();
                // Twenty frames outlast a label's life, so each one is gone before the next is
                // added and they do not hide one another.
                for (int frame = 0; frame < 20 && weak.lock(); ++frame) {
                    auto p = weak.lock();
                    // The node's position stays at the kill point, while this is where the picture
                    // is drawn, moved inside the area where needed.
                    const engine::Vec2 c = p->drawnPosition();
                    // Half sizes include the current scale, since a label that fits at its normal
                    // size could cross the edge while it grows.
                    const float hw = p->contentSize().width * p->scale() / 2, hh = p->contentSize().height * p->scale() / 2;
                    ASSERT_TRUE(c.x - hw >= area.minX() && c.x + hw <= area.maxX() && c.y - hh >= area.minY() &&
                                c.y + hh <= area.maxY())
                        << p->frameName() << " from (" << at.x << ", " << at.y << ") frame " << frame;
                    step();
                }
            }
        }
    }
    // Owning pointers keep all eight at hand, so the hidden ones can still be asked.
    std::vector<std::shared_ptr<CAssess>> burst;
    for (int i = 0; i < 8; ++i) {
        burst.push_back(CAssess::createAssess({i % 2, {60.f * float(i), 300.f}}));
        layer()->addChild(burst.back(), 58);
    }
    // No frame is stepped after the burst, so the older labels must be hidden as newer ones are
    // added. With a limit of n, only indexes 8 - n to 7 stay visible.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(burst[i]->isVisible(), i >= 8 - CAssess::kMostShown) << i;
}
