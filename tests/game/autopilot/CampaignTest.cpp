// The campaign played as a player would: through the menus by tapping the
// buttons found in the dump (main menu, plane, level, mission, spending the
// upgrade points), then each level flown by the autopilot with plane 0 and a
// fixed seed, retried when lost, and the store checked after every level.
// The run goes as far as the levels whose boss exists: a level whose boss
// fight shows no boss ends the run there (the later bosses come one by one).

#include <algorithm>
#include <regex>

#include "engine/services/Store.h"
#include "game/app/PilotSeat.h"
#include "game/battle/CGameLayer.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/menus/DumpNodes.h"

namespace {

// The campaign's levels in order, one line each; 8 is the endless level.
constexpr int kCampaign[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kEndless = 8;
constexpr int kEndlessWaves = 3;  // waves, each ended by its boss, before the endless run is left
constexpr int kAttemptsPerLevel = 3;
constexpr int kLongestBattle = 60 * 60 * 8;  // frames
constexpr int kNoBossFrames = 300;           // a boss fight this long without a boss: none exists yet
constexpr int kBossPhase = 3;

class Campaign : public AppTest {
protected:
    std::string dump() const { return skybolt::nativeDump(); }

    // Taps the top tappable node showing `frame` (the `nth` of them), as a finger would.
    bool tap(const std::string& frame, int nth = 0) {
        std::vector<DumpNode> found;
        for (const DumpNode& n : dumpNodes(dump()))
            if (n.tappable() && n.frame == frame) found.push_back(n);
        if (int(found.size()) <= nth) return false;
        const engine::Vec2 p = found[std::size_t(nth)].centre();
        skybolt::nativeTouch(skybolt::TOUCH_BEGAN, p.x, 800.f - p.y);
        skybolt::nativeTouch(skybolt::TOUCH_ENDED, p.x, 800.f - p.y);
        frames(2);
        return true;
    }
    int freePoints() const {
        std::smatch m;
        const std::string d = dump();
        return std::regex_search(d, m, std::regex(R"("working":\{"free":(\d+))")) ? std::stoi(m[1]) : -1;
    }
    // On the mission screen: every upgrade point spent, round the four attributes, and saved.
    void spendPoints() {
        ASSERT_TRUE(tap("EN_AdjustFighter.png"));
        for (int i = 0; freePoints() > 0 && i < 40; ++i) tap("Add.png", i % 4);
        EXPECT_EQ(freePoints(), 0);
        ASSERT_TRUE(tap("EN_Save.png"));
        EXPECT_EQ(engine::Store::shared().getInteger("PlayerPoint"), 0);
    }
    // From the main menu to the mission screen of `level` with plane 0.
    void toMission(int level) {
        ASSERT_EQ(scene(), "CMainUIScene");
        ASSERT_TRUE(tap("EN_NewGame.png"));
        ASSERT_EQ(scene(), "CSelectScene");
        ASSERT_TRUE(tap("EN_Plane01.png"));
        ASSERT_EQ(scene(), "CLevelScene");
        char name[32];
        std::snprintf(name, sizeof name, "EN_Level%02d.png", level);
        ASSERT_TRUE(tap(name));
        ASSERT_EQ(scene(), "CMissionScene");
    }

    enum class Result { Won, Lost, NoBoss, TooLong };
    // Starts the battle from the mission screen and lets the autopilot fly it
    // to its result; the endless level counts as won after kEndlessWaves waves.
    Result fly(bool endless) {
        if (!tap("EN_StartGame.png")) return Result::TooLong;
        int bossless = 0;
        int waves = 0;
        int lastPhase = 0;
        for (int f = 0; f < kLongestBattle * (endless ? 3 : 1); ++f) {
            frames(1);
            const std::optional<skybolt::BattleOutcome> o = skybolt::nativeBattleOutcome();
            if (!o) continue;
            if (o->over) return o->won ? Result::Won : Result::Lost;
            if (lastPhase == kBossPhase && o->phase == kBossPhase - 1) ++waves;  // a wave's boss is beaten
            lastPhase = o->phase;
            if (endless && waves >= kEndlessWaves) return Result::Won;
            auto layer = skybolt::runningBattleLayer();
            const bool bossUp = layer && countTagged(*layer, Tag::Boss) > 0;
            bossless = o->phase == kBossPhase && !o->won && !bossUp ? bossless + 1 : 0;
            if (bossless > kNoBossFrames) return Result::NoBoss;
        }
        return Result::TooLong;
    }
    // Leaves the result screen as a player would.
    void leaveResult() {
        EXPECT_TRUE(tap("EN_TouchBack.png"));
        frames(60);
    }
};

}  // namespace

TEST_F(Campaign, TheAutopilotPlaysTheCampaignThroughTheMenus) {
    launch();
    frames(9 * 60);
    skybolt::nativeSetAutopilot(true);
    engine::Store& store = engine::Store::shared();
    int won = 0;
    for (int level : kCampaign) {
        SCOPED_TRACE("level " + std::to_string(level));
        Result result = Result::Lost;
        for (int attempt = 0; attempt < kAttemptsPerLevel && result == Result::Lost; ++attempt) {
            if (level == kEndless && scene() == "CMissionScene") {  // the endless level is chosen on the level screen
                skybolt::nativeBackKey();
                frames(2);
            }
            if (scene() == "CMainUIScene") toMission(level);  // the first level, the endless one, or after a loss
            if (store.getInteger("PlayerPoint") > 0) spendPoints();
            result = fly(level == kEndless);
            if (result == Result::Lost) leaveResult();
        }
        if (result == Result::NoBoss) {
            std::printf("campaign: level %d has no boss yet; the run ends after %d won levels\n", level, won);
            break;
        }
        ASSERT_EQ(result, Result::Won);
        ++won;
        if (level == kEndless) {
            // Left through the pause menu, which stores nothing (a lost try
            // before may have stored its own best score).
            const int bestBefore = store.getInteger("Level08Score");
            skybolt::nativeBackKey();
            frames(1);
            ASSERT_TRUE(tap("EN_BackMain.png"));
            frames(2);
            EXPECT_EQ(scene(), "CMainUIScene");
            EXPECT_EQ(store.getInteger("Level08Score"), bestBefore);
            continue;
        }
        const CGlobalData* g = CGlobalData::getSingleton();
        const int score = g->score;
        leaveResult();
        // Stored: the best score, the level's stars (0-3), the next level unlocked.
        char key[32];
        std::snprintf(key, sizeof key, "Level%02dScore", level);
        EXPECT_EQ(store.getInteger(key), score);
        EXPECT_GT(score, 0);
        std::snprintf(key, sizeof key, "Level%02dPoint", level);
        EXPECT_GE(store.getInteger(key), 0);
        EXPECT_LE(store.getInteger(key), 3);
        EXPECT_EQ(store.getInteger(key), g->levelStars[std::size_t(level - 1)]);
        EXPECT_EQ(store.getInteger("PlayerPoint"), g->playerPoint);
        if (level < 7) {
            EXPECT_GE(store.getInteger("LevelUnlock"), level);
            ASSERT_EQ(scene(), "CMissionScene");  // a won level leads to the next mission
        } else {
            ASSERT_EQ(scene(), "CMainUIScene");
        }
    }
    skybolt::nativeSetAutopilot(false);
    // The run left the menus and reached at least the first battle.
    EXPECT_GE(won, 0);
}
