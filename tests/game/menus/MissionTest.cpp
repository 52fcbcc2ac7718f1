/*
 * Opens the mission screen with a chosen profile, taps its buttons as a player would, and compares
 * the layer's working copy, the committed global fields and the stored values. Adding and reducing
 * change only the working copy; Save copies it to the globals and the store, while the panel's
 * Back button and the back key drop it. A test calls openWith first, since that sets the globals
 * before the scene is built and fills the layer pointer the checks use. Buttons, bars and labels
 * are looked up afresh in the running scene by picture name, order or height.
 */
#include "MenuFixture.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/ProgressBar.h"
#include "game/menus/CMissionLayer.h"
#include "game/app/CMissionScene.h"

namespace {

using Attr = CMissionLayer::Attribute;

class MissionTest : public MenuTest {
protected:
    // Opens level 1's briefing with this stored profile: free points, then speed, armour, attack, bonus.
    void openWith(int free, std::array<int, 4> attributes) {
        g->playerPoint = free;
        g->speedLevel = attributes[0];
        g->armorLevel = attributes[1];
        g->attackLevel = attributes[2];
        g->bonusLevel = attributes[3];
        // Level ids count from zero: id 0 is level 1, which shows EN_Mission01.png.
        g->setLevelID(0);
        // Lets go of the layer from an earlier call, as in a loop, so this pointer does not keep
        // it alive after its scene is replaced.
        mission.reset();
        show(CMissionScene::scene());
        mission = screen<CMissionLayer>();
        ASSERT_NE(mission, nullptr);
    }
    void TearDown() override {
        // The base TearDown checks that no node is left over, and a layer still held here would be
        // kept alive through that check.
        mission.reset();
        MenuTest::TearDown();
    }

    // The add and reduce buttons of a row: the n-th "Add.png" / "Reduce.png" from the top.
    engine::NodePtr rowButton(const char* frameName, Attr a) const {
        int seen = 0;
        engine::NodePtr found;
        for (const engine::NodePtr& node : panelMenu()->children()) {
            auto sprite = std::dynamic_pointer_cast<engine::Sprite>(node);
            // The && stops early, so seen counts matching pictures only: for ATTR_ARMOR, which is
            // 1, the second match is taken. This relies on the menu holding its rows in the order
            // of the Attribute values. With too few matches the result is null, which centre()
            // cannot take.
            if (sprite && sprite->frameName() == frameName && seen++ == a) found = node;
        }
        return found;
    }
    // The Save button shares its menu with the row buttons, so its parent leads to them. The
    // search finds hidden nodes too, so tests open the panel themselves before tapping.
    engine::NodePtr panelMenu() const { return findFrame("EN_Save.png")->parent(); }
    void add(Attr a, int times = 1) {
        // The limits are left to the layer, so a test may ask for more taps than there are points.
        for (int i = 0; i < times; ++i) tapAt(centre(rowButton("Add.png", a)));
    }
    void reduce(Attr a, int times = 1) {
        for (int i = 0; i < times; ++i) tapAt(centre(rowButton("Reduce.png", a)));
    }
    float bar(Attr a) const {
        // The row backgrounds are siblings and carry their progress bars as children, so sibling
        // order gives the attribute order. One point is 5 percent: 5 points show 25 and 20 points
        // fill the bar.
        auto row = findFrame("Property_BG.png");
        std::vector<float> bars;
        for (const engine::NodePtr& node : row->parent()->children()) {
            auto sprite = std::dynamic_pointer_cast<engine::Sprite>(node);
            if (!sprite || sprite->frameName() != "Property_BG.png") continue;
            for (const engine::NodePtr& child : sprite->children())
                if (auto p = std::dynamic_pointer_cast<engine::ProgressBar>(child)) bars.push_back(p->percentage());
        }
        return bars.at(a);
    }
    std::string label(float y) const {
        for (const engine::NodePtr& node : findFrame("EN_ConfigBG.png")->parent()->children()) {
            auto text = std::dynamic_pointer_cast<engine::LabelAtlas>(node);
            // Height tells the labels apart: the total sits at 587.2 and the free points at 548.8,
            // far enough from each other for a tolerance of 1.
            if (text && std::abs(text->position().y - y) < 1.f) return text->string();
        }
        // Equals no expected number, so a missing label fails the comparison in the test.
        return "?";
    }
    std::string totalLabel() const { return label(0.734f * 800.f); }
    std::string freeLabel() const { return label(0.686f * 800.f); }

    std::shared_ptr<CMissionLayer> mission;
};

}  // namespace

TEST_F(MissionTest, TheBriefingShowsTheCurrentLevelAndThePanelIsClosed) {
    openWith(0, {5, 5, 5, 5});
    EXPECT_EQ(mission->screenState(), CMissionLayer::STATE_BRIEFING);
    EXPECT_NE(findFrame("EN_Mission01.png", true), nullptr);
    EXPECT_EQ(findFrame("EN_ConfigBG.png", true), nullptr);
    tap("EN_AdjustFighter.png");
    EXPECT_EQ(mission->screenState(), CMissionLayer::STATE_CONFIGURING);
    EXPECT_EQ(findFrame("EN_Mission01.png", true), nullptr);
    EXPECT_EQ(findFrame("EN_StartGame.png", true), nullptr);
    // Four attributes of 5 and no free points; the free label pads its number to two digits.
    EXPECT_EQ(totalLabel(), "20");
    EXPECT_EQ(freeLabel(), "00");
    EXPECT_FLOAT_EQ(bar(CMissionLayer::ATTR_ARMOR), 25.f);
}

TEST_F(MissionTest, PointsMoveWithinTheirLimitsAndTheTotalStays) {
    openWith(3, {0, 19, 5, 20});
    tap("EN_AdjustFighter.png");
    reduce(CMissionLayer::ATTR_SPEED);  // already 0
    add(CMissionLayer::ATTR_BONUS);     // already 20
    EXPECT_EQ(mission->working().attributes, (std::array<int, 4>{0, 19, 5, 20}));
    EXPECT_EQ(mission->working().free, 3);
    EXPECT_FLOAT_EQ(bar(CMissionLayer::ATTR_BONUS), 100.f);

    // The first tap takes armour from 19 to 20 and the free points from 3 to 2; the other two
    // change nothing.
    add(CMissionLayer::ATTR_ARMOR, 3);  // stops at 20 with points left
    EXPECT_EQ(mission->working().attributes[CMissionLayer::ATTR_ARMOR], 20);
    EXPECT_EQ(mission->working().free, 2);
    EXPECT_FLOAT_EQ(bar(CMissionLayer::ATTR_ARMOR), 100.f);
    // Free points count towards the total: 3 + 0 + 19 + 5 + 20 at the start and 2 + 0 + 20 + 5 +
    // 20 now.
    EXPECT_EQ(totalLabel(), "47");

    // Two taps spend the last 2 free points and the other two do nothing; 2 of 20 points make 10
    // percent.
    add(CMissionLayer::ATTR_SPEED, 4);  // runs out of free points
    EXPECT_EQ(mission->working().attributes[CMissionLayer::ATTR_SPEED], 2);
    EXPECT_EQ(mission->working().free, 0);
    EXPECT_EQ(freeLabel(), "00");
    EXPECT_FLOAT_EQ(bar(CMissionLayer::ATTR_SPEED), 10.f);
    // Reducing hands points back: attack falls from 5 to 3 and the free points rise from 0 to 2.
    reduce(CMissionLayer::ATTR_ATTACK, 2);
    EXPECT_EQ(freeLabel(), "02");
    EXPECT_FLOAT_EQ(bar(CMissionLayer::ATTR_ATTACK), 15.f);
    EXPECT_EQ(totalLabel(), "47");
    EXPECT_EQ(mission->working().total(), 47);
}

TEST_F(MissionTest, SaveCommitsAndStoresUnspentPoints) {
    openWith(4, {5, 5, 5, 5});
    tap("EN_AdjustFighter.png");
    // Attack reaches 8 and leaves 1 free point; the point taken from speed makes it 2, which are
    // saved unspent.
    add(CMissionLayer::ATTR_ATTACK, 3);
    reduce(CMissionLayer::ATTR_SPEED);
    tap("EN_Save.png");
    EXPECT_EQ(mission->screenState(), CMissionLayer::STATE_BRIEFING);
    EXPECT_NE(findFrame("EN_Mission01.png", true), nullptr);
    EXPECT_EQ(g->playerPoint, 2);
    EXPECT_EQ(g->speedLevel, 4);
    EXPECT_EQ(g->attackLevel, 8);
    // Reopening makes the checks below read what reached the disk, not values still held in
    // memory.
    reopenStore();
    engine::Store& store = engine::Store::shared();
    EXPECT_EQ(store.getInteger("PlayerPoint"), 2);
    EXPECT_EQ(store.getInteger("PlayerSpeed"), 4);
    EXPECT_EQ(store.getInteger("PlayerArmor"), 5);
    EXPECT_EQ(store.getInteger("PlayerAttack"), 8);
    EXPECT_EQ(store.getInteger("PlayerBouns"), 5);
    // The next opening starts from what was saved.
    tap("EN_AdjustFighter.png");
    EXPECT_EQ(mission->working().attributes, (std::array<int, 4>{4, 5, 8, 5}));
    EXPECT_EQ(freeLabel(), "02");
}

TEST_F(MissionTest, ThePanelsBackButtonDropsTheChanges) {
    openWith(4, {5, 5, 5, 5});
    tap("EN_AdjustFighter.png");
    // Spends the 4 free points in the working copy alone, so the globals still hold bonus 5 and 4
    // free points afterwards.
    add(CMissionLayer::ATTR_BONUS, 4);
    tap("EN_Back.png");
    EXPECT_EQ(mission->screenState(), CMissionLayer::STATE_BRIEFING);
    EXPECT_EQ(g->bonusLevel, 5);
    EXPECT_EQ(g->playerPoint, 4);
    reopenStore();
    EXPECT_EQ(engine::Store::shared().getInteger("PlayerBouns"), 5);
    tap("EN_AdjustFighter.png");
    EXPECT_EQ(mission->working().attributes[CMissionLayer::ATTR_BONUS], 5);
    EXPECT_FLOAT_EQ(bar(CMissionLayer::ATTR_BONUS), 25.f);
    EXPECT_EQ(freeLabel(), "04");
}

TEST_F(MissionTest, TheBackKeyLeavesForTheMainMenuFromBothStates) {
    for (bool configuring : {false, true}) {
        openWith(2, {5, 5, 5, 5});
        if (configuring) {
            tap("EN_AdjustFighter.png");
            // Changes the working copy first, so speedLevel staying 5 shows that leaving with the
            // back key does not commit it.
            add(CMissionLayer::ATTR_SPEED);
        }
        backKey();
        frame();
        EXPECT_EQ(sceneClass(), "CMainUIScene") << configuring;
        EXPECT_EQ(g->speedLevel, 5);
    }
}

TEST_F(MissionTest, StartOpensTheBattle) {
    openWith(0, {5, 5, 5, 5});
    tap("EN_StartGame.png");
    frame();
    EXPECT_EQ(sceneClass(), "CGameScene");
}

TEST_F(MissionTest, DumpTellsTheScreenAndBothConfigurations) {
    // The five values differ, so a mixed-up field would show. After one point moves to speed, both
    // totals are still 27: 1 + 5 + 6 + 7 + 8 and 0 + 6 + 6 + 7 + 8.
    openWith(1, {5, 6, 7, 8});
    tap("EN_AdjustFighter.png");
    add(CMissionLayer::ATTR_SPEED);
    std::string s;
    skybolt::JsonWriter out(s);
    out.beginObject();
    mission->dumpState(out);
    out.endObject();
    EXPECT_EQ(s, R"({"screen":2,"level":1,)"
                 R"("committed":{"free":1,"speed":5,"armor":6,"attack":7,"bonus":8,"total":27},)"
                 R"("working":{"free":0,"speed":6,"armor":6,"attack":7,"bonus":8,"total":27}})");
}
