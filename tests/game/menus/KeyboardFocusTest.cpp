// The keyboard's and pad's focus on the real screens: where it starts, where
// the arrows take it, and that choosing presses the focused button.

#include "MenuFixture.h"
#include "engine/ui/MenuFocus.h"
#include "game/app/CLevelScene.h"
#include "game/app/CSelectScene.h"
#include "game/menus/CLevelLayer.h"
#include "game/menus/CSelectLayer.h"
#include "game/state/HostCapabilities.h"

using FocusTest = MenuTest;

TEST_F(FocusTest, ANewPlayerStartsOnLevelOneAndTheArrowsReachTheEndlessLevel) {
    show(CLevelScene::scene());
    auto levels = screen<CLevelLayer>();
    ASSERT_TRUE(levels->refreshFocus());
    // userData() counts from 0, so item 0 is level 1 and item 7 is level 8.
    EXPECT_EQ(levels->refreshFocus()->userData(), 0);
    levels->menuChoose();
    frame();
    EXPECT_EQ(sceneClass(), "CMissionScene");
    EXPECT_EQ(g->levelNumber, 1);

    // Choosing a level has left the screen, so both the scene and the layer pointer have to be
    // fetched anew.
    show(CLevelScene::scene());
    levels = screen<CLevelLayer>();
    for (int i = 0; i < 7; ++i) levels->menuDown();
    EXPECT_EQ(levels->refreshFocus()->userData(), 7);
    levels->menuChoose();
    frame();
    EXPECT_EQ(g->levelNumber, 8);
}

TEST_F(FocusTest, TheFocusStartsOnTheFirstOpenLevelWithoutStars) {
    g->levelStars[0] = 2;
    g->planeLevelUnlock[0] = 3;
    show(CLevelScene::scene());
    // An unlock value of 3 opens items 0 to 3. Item 0 has stars, so item 1 is the first without.
    EXPECT_EQ(screen<CLevelLayer>()->refreshFocus()->userData(), 1);
    g->levelStars = {3, 3, 1, 0, 0, 0, 0};  // every open level has stars: the furthest
    g->planeLevelUnlock[0] = 2;
    // Forgets the focus set by the first half, which would otherwise stay on item 1 instead of
    // being chosen again.
    engine::MenuFocus::shared().reset();
    EXPECT_EQ(screen<CLevelLayer>()->refreshFocus()->userData(), 2);
}

TEST_F(FocusTest, PlaneSelectionStartsOnTheFirstOpenPlane) {
    show(CSelectScene::scene());
    auto select = screen<CSelectLayer>();
    ASSERT_TRUE(select->refreshFocus());
    // Planes count from 0 as well.
    EXPECT_EQ(select->refreshFocus()->userData(), 0);
    select->menuChoose();
    frame();
    EXPECT_EQ(sceneClass(), "CLevelScene");
}

TEST_F(FocusTest, OnADesktopEachCampaignLevelShowsItsStarsAsMarks) {
    g->levelStars = {3, 1, 0, 0, 0, 0, 0};
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop);
        // Has to come before show(), as the marks depend on the capabilities when the level screen
        // is built.
        setHostCapabilities({.hasTiltSensor = !desktop, .isDesktop = desktop});
        show(CLevelScene::scene());
        const auto marks = findAllFramesUnder(engine::Director::shared().runningScene(), "ScoreStar.png");
        ASSERT_EQ(marks.size(), desktop ? 21u : 0u) << "three on each of the seven campaign levels";
        int earned = 0;
        // An earned star is drawn in plain white and the others are tinted: 3 + 1 stars give 4
        // white marks out of 21.
        for (const engine::NodePtr& m : marks) earned += std::static_pointer_cast<engine::Sprite>(m)->color() == engine::Color3B{255, 255, 255};
        EXPECT_EQ(earned, desktop ? 4 : 0);
    }
}
