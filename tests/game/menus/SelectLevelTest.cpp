/*
 * Runs the plane and level selection screens and checks which buttons are locked, what a tap does
 * and where the back controls lead. Tests that need particular progress write it to the global
 * state before showing a scene, then read the lock marks or the scene and selection that follow a
 * tap. Picture names count from 1 while plane and level indexes count from 0, so index n appears
 * as number n + 1.
 */
#include <cstdio>
#include <cstdlib>
#include <set>

#include "MenuFixture.h"
#include "game/menus/CLevelLayer.h"
#include "game/app/CLevelScene.h"
#include "game/menus/CSelectLayer.h"
#include "game/app/CSelectScene.h"

namespace {

// Fills a number into a picture name: EN_Plane%02d.png with 3 gives EN_Plane03.png. The buffer
// holds 31 characters and the terminator, more than the names used here need.
std::string numbered(const char* pattern, int n) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Whether the lock mark on a button shows.
bool lockShown(const engine::NodePtr& button) {
    for (const engine::NodePtr& child : button->children()) {
        auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child);
        if (sprite && sprite->frameName() == "Lock.png") return sprite->isVisible();
    }
    // Records the failure and goes on, because the fatal ASSERT macros work only in functions
    // returning void.
    ADD_FAILURE() << "no lock on the button";
    return false;
}

}  // namespace

using SelectTest = MenuTest;
using LevelTest = MenuTest;

TEST_F(SelectTest, PlanesAreOpenUpToTheUnlockedIndex) {
    for (int unlocked : {0, 2, 5}) {
        // Set before the scene is built. With 2, indexes 0 to 2 are open and those from 3 up show
        // the lock.
        g->planeUnlock = unlocked;
        show(CSelectScene::scene());
        for (int n = 0; n < CSelectLayer::kPlaneCount; ++n)
            EXPECT_EQ(lockShown(findFrame(numbered("EN_Plane%02d.png", n + 1))), n > unlocked)
                << "plane " << n << " with " << unlocked;
    }
}

TEST_F(SelectTest, ALockedPlaneIgnoresTapsAndAnOpenOneLeadsToLevels) {
    g->planeUnlock = 1;
    // With sound on, a count of zero clicks means the locked button played nothing, not that sound
    // was off.
    g->soundOn = true;
    show(CSelectScene::scene());
    // Picture 03 is index 2, just past the unlocked index 1; picture 02 further down is index 1,
    // just within it.
    tap("EN_Plane03.png");
    frame();
    EXPECT_EQ(sceneClass(), "CSelectScene");
    EXPECT_EQ(clicks(), 0);  // silent
    EXPECT_EQ(g->selectedPlane, 0);

    tap("EN_Plane02.png");
    frame();
    EXPECT_EQ(sceneClass(), "CLevelScene");
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(g->selectedPlane, 1);
}

TEST_F(SelectTest, EachPlaneBanksToAndFroForever) {
    show(CSelectScene::scene());
    // The plane is the sprite on the button that shows PC_Plane01_ frames.
    engine::NodePtr plane = findFrame("PC_Plane01_0001.png");
    ASSERT_NE(plane, nullptr);
    auto sprite = std::static_pointer_cast<engine::Sprite>(plane);
    std::vector<std::string> shown;
    // Steps eight seconds and notes a name only when it changes, so a picture held over several
    // frames counts once.
    for (int i = 0; i < 60 * 8; ++i) {
        frame();
        if (shown.empty() || shown.back() != sprite->frameName()) shown.push_back(sprite->frameName());
    }
    // Forward to the last frame, then back down, then up again: frame numbers
    // rise and fall by one at a time and never skip.
    ASSERT_GT(shown.size(), 4u);
    int rises = 0, falls = 0;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        ASSERT_EQ(shown[i].rfind("PC_Plane01_", 0), 0u) << shown[i];
        // The prefix PC_Plane01_ is 11 characters long, so the next four are the frame number:
        // PC_Plane01_0003.png gives 3.
        const int step = std::stoi(shown[i].substr(11, 4)) - std::stoi(shown[i - 1].substr(11, 4));
        EXPECT_EQ(std::abs(step), 1) << shown[i - 1] << " -> " << shown[i];
        (step > 0 ? rises : falls)++;
    }
    EXPECT_GT(rises, 0);
    EXPECT_GT(falls, 0);
}

TEST_F(SelectTest, BackButtonAndBackKeyReturnToTheMainMenu) {
    show(CSelectScene::scene());
    tap("EN_Back.png");
    frame();
    EXPECT_EQ(sceneClass(), "CMainUIScene");
    show(CSelectScene::scene());
    backKey();
    frame();
    EXPECT_EQ(sceneClass(), "CMainUIScene");
}

TEST_F(LevelTest, LevelsAreOpenByTheSelectedPlanesProgressAndEndlessAlways) {
    // A level is open when its index is at most the selected plane's entry in unlocks; index 7 is
    // open whatever the entry.
    struct Case { int plane; std::array<int, 6> unlocks; std::set<int> open; };
    // The second case gives the selected plane 0 and the others 6, so reading another plane's
    // entry would open too many levels.
    const Case cases[] = {
        {0, {1, 1, 1, 1, 1, 1}, {0, 1, 7}},
        {0, {0, 6, 6, 6, 6, 6}, {0, 7}},
        {2, {0, 1, 4, 1, 1, 1}, {0, 1, 2, 3, 4, 7}},
        {5, {6, 6, 6, 6, 6, 6}, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        g->selectedPlane = c.plane;
        g->planeLevelUnlock = c.unlocks;
        show(CLevelScene::scene());
        for (int i = 0; i < kLevelCount; ++i) {
            const bool open = c.open.count(i) != 0;
            EXPECT_EQ(CLevelLayer::isLevelOpen(i), open) << "plane " << c.plane << " level " << i;
            // Checks the drawn lock as well as the rule, so the two cannot drift apart.
            EXPECT_EQ(lockShown(findFrame(numbered("EN_Level%02d.png", i + 1))), !open) << i;
        }
    }
}

TEST_F(LevelTest, ALockedLevelOnlyClicksAndAnOpenOneLeadsToItsMission) {
    g->selectedPlane = 0;
    g->soundOn = true;
    show(CLevelScene::scene());
    tap("EN_Level03.png");
    frame();
    EXPECT_EQ(sceneClass(), "CLevelScene");
    // Unlike a locked plane, which stays silent, a locked level still clicks.
    EXPECT_EQ(clicks(), 1);

    tap("EN_Level02.png");
    frame();
    EXPECT_EQ(sceneClass(), "CMissionScene");
    // levelNumber counts from 1, like the picture names.
    EXPECT_EQ(g->levelNumber, 2);
    EXPECT_NE(findFrame("EN_Mission02.png", true), nullptr);
}

TEST_F(LevelTest, TheEndlessLevelOpensWithNoProgress) {
    g->planeLevelUnlock = {0, 0, 0, 0, 0, 0};
    show(CLevelScene::scene());
    // Picture 08 is index 7, the one level besides the first that is open with zero progress.
    tap("EN_Level08.png");
    frame();
    EXPECT_EQ(sceneClass(), "CMissionScene");
    EXPECT_EQ(g->levelNumber, 8);
}

TEST_F(LevelTest, BackButtonAndBackKeyReturnToPlaneSelection) {
    show(CLevelScene::scene());
    tap("EN_Back.png");
    frame();
    EXPECT_EQ(sceneClass(), "CSelectScene");
    show(CLevelScene::scene());
    backKey();
    frame();
    EXPECT_EQ(sceneClass(), "CSelectScene");
}
