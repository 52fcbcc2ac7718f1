// A player's way through the menus, through the automation interface only:
// every tap goes to a button found by its picture in the dump, at the middle
// of its on-screen box.

#include <algorithm>

#include "DumpNodes.h"
#include "engine/runtime/Director.h"
#include "game/menus/CMainUILayer.h"
#include "game/app/CMissionScene.h"
#include "tests/game/app/AppFixture.h"

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class MenuScenario : public AppTest {
protected:
    std::string dump() const { return skybolt::nativeDump(); }

    // Taps the one tappable node matching `pick`, as the player's finger would.
    template <class Pick>
    void tapWhere(Pick pick, const std::string& what) {
        const std::vector<DumpNode> nodes = dumpNodes(dump());
        std::vector<DumpNode> found;
        for (const DumpNode& n : nodes)
            if (n.tappable() && pick(n)) found.push_back(n);
        ASSERT_FALSE(found.empty()) << what << " is not tappable on " << scene();
        // Several rows share a picture: the top one first.
        std::stable_sort(found.begin(), found.end(), [](const DumpNode& a, const DumpNode& b) {
            return a.box.midY() > b.box.midY();
        });
        const engine::Vec2 p = found.front().centre();
        skybolt::nativeTouch(skybolt::TOUCH_BEGAN, p.x, 800.f - p.y);
        skybolt::nativeTouch(skybolt::TOUCH_ENDED, p.x, 800.f - p.y);
        frames(2);
    }
    void tap(const std::string& frame) {
        tapWhere([&](const DumpNode& n) { return n.frame == frame; }, frame);
    }
    void tapNth(const std::string& frame, int n) {
        int seen = 0;
        tapWhere([&](const DumpNode& d) { return d.frame == frame && seen++ == n; }, frame);
    }
    void tapToggle(int tag) {
        tapWhere([&](const DumpNode& n) { return n.cls == "MenuItemToggle" && n.tag == tag; }, "toggle");
    }
    std::string layerState() const {
        for (const DumpNode& n : dumpNodes(dump()))
            if (n.cls.rfind("C", 0) == 0 && n.cls.size() > 5 && n.cls.substr(n.cls.size() - 5) == "Layer") return n.state;
        return "";
    }
    bool showing(const std::string& frame) const {
        const auto nodes = dumpNodes(dump());
        return std::any_of(nodes.begin(), nodes.end(), [&](const DumpNode& n) { return n.visible && n.frame == frame; });
    }
};

}  // namespace

TEST_F(MenuScenario, FromTheMainMenuThroughEveryScreenToTheBattleAndBack) {
    launch();
    frames(9 * 60);
    ASSERT_EQ(scene(), "CMainUIScene");
    EXPECT_EQ(layerState(), R"({"carousel":0,"panel":"none"})");

    // Options: tilt steering and "Double", stored on leaving the panel.
    tap("RightArrow.png");
    tap("RightArrow.png");
    tap("EN_Options.png");
    EXPECT_EQ(layerState(), R"({"carousel":2,"panel":"options"})");
    tapToggle(CMainUILayer::TOGGLE_TILT);
    tapToggle(CMainUILayer::TOGGLE_DOUBLE);
    EXPECT_TRUE(has(dump(), R"("Gravity":false)"));
    tap("EN_TouchBack.png");
    EXPECT_TRUE(has(dump(), R"("Gravity":true)"));
    EXPECT_TRUE(has(dump(), R"("Double":true)"));

    // Round the carousel to new game, into plane selection and back out, and in again.
    tap("LeftArrow.png");
    tap("LeftArrow.png");
    tap("EN_NewGame.png");
    ASSERT_EQ(scene(), "CSelectScene");
    tap("EN_Back.png");
    ASSERT_EQ(scene(), "CMainUIScene");
    tap("EN_NewGame.png");
    ASSERT_EQ(scene(), "CSelectScene");
    tap("EN_Plane02.png");  // locked: nothing happens
    ASSERT_EQ(scene(), "CSelectScene");
    tap("EN_Plane01.png");
    ASSERT_EQ(scene(), "CLevelScene");
    skybolt::nativeBackKey();
    frames(2);
    ASSERT_EQ(scene(), "CSelectScene");
    tap("EN_Plane01.png");
    tap("EN_Level03.png");  // locked
    ASSERT_EQ(scene(), "CLevelScene");
    tap("EN_Level01.png");
    ASSERT_EQ(scene(), "CMissionScene");
    EXPECT_TRUE(showing("EN_Mission01.png"));

    // One point from speed to armour, saved.
    tap("EN_AdjustFighter.png");
    tapNth("Reduce.png", 0);
    tapNth("Add.png", 1);
    EXPECT_TRUE(has(layerState(), R"("working":{"free":0,"speed":4,"armor":6,"attack":5,"bonus":5,"total":20})")) << layerState();
    tap("EN_Save.png");
    EXPECT_TRUE(has(dump(), R"("PlayerSpeed":4)"));
    EXPECT_TRUE(has(dump(), R"("PlayerArmor":6)"));

    tap("EN_StartGame.png");
    ASSERT_EQ(scene(), "CGameScene");

    // A won level 1 comes back to the next mission (what the battle does on leaving).
    CGlobalData::getSingleton()->setLevelID(1);
    engine::Director::shared().replaceScene(CMissionScene::scene());
    frames(2);
    ASSERT_EQ(scene(), "CMissionScene");
    EXPECT_TRUE(showing("EN_Mission02.png"));
    EXPECT_TRUE(has(dump(), R"("LevelUnlock":1)")) << dump().substr(dump().find("\"store\""), 900);

    // The back key leads to the main menu, and twice more out of the program.
    skybolt::nativeBackKey();
    frames(2);
    ASSERT_EQ(scene(), "CMainUIScene");
    skybolt::nativeBackKey();
    frames(1);
    EXPECT_EQ(layerState(), R"({"carousel":0,"panel":"exitDialog"})");
    tap("EN_Yes.png");
    EXPECT_FALSE(engine::Director::shared().isRunning());
}
