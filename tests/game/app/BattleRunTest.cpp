#include <regex>

#include "AppFixture.h"
#include "game/app/BattleStart.h"
#include "game/battle/BattlePhase.h"

namespace {

int battleField(const std::string& dump, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex("\"battle\":\\{[^}]*\"" + name + "\":(-?[0-9.]+)"))) return -1;
    return int(std::stod(m[1]));
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

class BattleRunTest : public AppTest {
protected:
    void TearDown() override {
        AppTest::TearDown();
        EXPECT_FALSE(skybolt::startBattle()) << "shutdown forgets the battle to open";
    }
    // Frames until the battle runs; the start scene and its fade come first.
    void untilBattle() {
        for (int i = 0; i < 1000 && scene() != "CGameScene"; ++i) frames(1);
        ASSERT_EQ(scene(), "CGameScene");
        while (engine::Director::shared().isChangingScene()) frames(1);
    }
};

TEST_F(BattleRunTest, StartSceneOpensTheChosenBattleAndTheProfileStaysAsItWas) {
    skybolt::nativeStartBattle(3, 2);
    launch();
    untilBattle();
    const std::string d = skybolt::nativeDump();
    EXPECT_EQ(battleField(d, "level"), 3);
    EXPECT_EQ(battleField(d, "phase"), int(BattlePhase::Spawning));
    EXPECT_TRUE(has(d, R"("selectedPlane":2)"));
    EXPECT_TRUE(has(d, R"("LevelUnlock":0)"));  // nothing unlocked by opening it
}

TEST_F(BattleRunTest, LevelOneFliesToTheBossPhaseSteeredPausedAndResumed) {
    skybolt::nativeStartBattle(1, 0);
    launch();
    untilBattle();
    skybolt::nativeSetInvincible(true);
    frames(70);

    // Steer by a touch, in surface pixels (480 x 800 surface: y from the top).
    skybolt::nativeTouch(skybolt::TOUCH_BEGAN, 100.f, 800.f - 300.f);
    frames(60);
    skybolt::nativeTouch(skybolt::TOUCH_ENDED, 100.f, 800.f - 300.f);
    std::string d = skybolt::nativeDump();
    EXPECT_TRUE(has(d, R"("class":"CPlayerSprite","tag":20000,"z":42,"pos":[100,375])")) << d.substr(d.find("CPlayerSprite") - 20, 120);

    // The back key pauses and resumes.
    skybolt::nativeBackKey();
    frames(30);
    d = skybolt::nativeDump();
    EXPECT_TRUE(has(d, R"("paused":true)"));
    skybolt::nativeBackKey();
    frames(1);
    EXPECT_TRUE(has(skybolt::nativeDump(), R"("paused":false)"));

    skybolt::nativeSetBombGauge(55.f);
    skybolt::nativeGiveItem(8);  // an extra life
    frames(1);
    d = skybolt::nativeDump();
    EXPECT_TRUE(has(d, R"("bombGauge":55)"));
    EXPECT_TRUE(has(d, R"("lives":3)"));
    EXPECT_TRUE(has(d, R"("frame":"EN_Assess07.png")"));

    // Boss time: the first frame past 120 s of script clock.
    frames(60 * 115);
    float scriptClock = 0.f;
    for (int i = 0; i < 60 * 10; ++i) {
        d = skybolt::nativeDump();
        if (battleField(d, "phase") == int(BattlePhase::BossFight)) break;
        std::smatch m;
        std::regex_search(d, m, std::regex("\"scriptClock\":([0-9.e+-]+)"));
        scriptClock = std::stof(m[1]);
        frames(1);
    }
    EXPECT_EQ(battleField(d, "phase"), int(BattlePhase::BossFight));
    EXPECT_LE(scriptClock, 120.f);
    // Boss one, the commando wave, has come; the plane still flies.
    EXPECT_TRUE(std::regex_search(d, std::regex(R"("children":\{[^}]*"boss":1,[^}]*"player":1,)"))) << d.substr(0, 400);
}
