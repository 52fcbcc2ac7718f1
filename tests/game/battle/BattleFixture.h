/*
 * Gives the battle tests one way to start a real level, drive it frame by frame and look inside
 * it. A test calls openBattle, which picks the level, lets the test alter the global state and
 * runs the scene; step then advances the director, while touch and tap feed the input dispatcher
 * between frames. The layer is held weakly, so the fixture does not keep it alive, and layer() and
 * plane() give null once it is gone.
 */
#pragma once
// A battle in a running scene, from nothing: every engine and game singleton
// reset, the settings store in its own temporary folder, every built sheet loaded as the start scene leaves them, a
// fixed seed, and frames of exactly 1/60 s. At the end every node made during
// the test must be gone again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/input/InputDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Device.h"
#include "engine/services/Notifications.h"
#include "engine/services/Store.h"
#include "game/app/BattleStart.h"
#include "game/app/GameReset.h"
#include "game/app/HostPaths.h"
#include "game/app/PilotSeat.h"
#include "game/app/Screens.h"
#include "game/battle/BattleAutomation.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/CGameScene.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/CDumpable.h"
#include "game/state/CGlobalData.h"
#include "game/state/SceneNames.h"
#include "game/state/ScreenFlow.h"
#include "tests/engine/support/TempDir.h"
#include "tests/support/LiveNodes.h"

// Lets gtest show a phase as its number when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, BattlePhase phase) { return out << int(phase); }

class BattleTest : public ::testing::Test {
protected:
    static constexpr long kSeed = 20261223;
    // Times in the tests are counted in these frames: step(70) is about 1.17 s.
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        // The reset runs before the store, language and resources are set, so nothing it clears
        // can undo them.
        skybolt::resetGame();
        // A fatal failure in SetUp makes gtest skip the test body, though TearDown still runs.
        ASSERT_FALSE(dir_.path().empty());
        engine::Store::shared().open(dir_.path());
        engine::Device::setLanguage(engine::Language::English);
        skybolt::useResources(SKYBOLT_BUILD_RESOURCES);
        // The sheet paths are relative, so the resource folder must be set before this call.
        loadSheets();
        CGlobalData::resetSingleton();
        skybolt::registerScreens();
        // Fixes the drand48 family of generators only; rand() has a seed of its own.
        srand48(kSeed);
        // Started last, so the watch covers the test body and not the set-up above.
        liveNodes_.start();
    }

    void TearDown() override {
        layer_.reset();
        liveNodes_.expectNoneLeaked();
        skybolt::resetGame();
        engine::Device::clearLanguage();
    }

    // Opens the battle of `level` with `plane`, as the mission screen would.
    // `prepare` changes the global state first (options, lives, ...).
    template <class F>
    void openBattle(int level, int plane, F&& prepare) {
        skybolt::selectBattle(level, plane);
        // Runs after the level is selected and before the scene is built, so the test's values win
        // over the selection and are in place when the scene first reads them.
        prepare(*g());
        engine::Director::shared().runWithScene(CGameScene::scene());
        layer_ = skybolt::runningBattleLayer();
        // Fatal assertions need a function returning void, which is why the layer is handed over
        // through layer_ and not returned.
        ASSERT_TRUE(layer_.lock()) << "no battle layer";
    }
    void openBattle(int level = 1, int plane = 0) {
        openBattle(level, plane, [](CGlobalData&) {});
    }

    void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().drawFrame(dt);
    }
    // Steps until `done()` holds, at most `limit` frames; false if it never did.
    template <class F>
    bool stepUntil(F&& done, int limit) {
        // The condition is checked before each step, so one that already holds costs no frame. The
        // check after the loop sees the result of the last step: a limit of 2 means check, step,
        // check, step, check.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    std::shared_ptr<CGameLayer> layer() const { return layer_.lock(); }
    std::shared_ptr<CPlayerSprite> plane() const { return layer() ? layer()->player() : nullptr; }
    static CGlobalData* g() { return CGlobalData::getSingleton(); }
    std::string scene() const { return skybolt::sceneName(engine::Director::shared().runningScene().get()); }

    // Looks at direct children only. The result owns its nodes, so a caller may step while going
    // through it, but nodes it keeps stay alive after the layer drops them.
    std::vector<engine::NodePtr> childrenWithTag(int tag) const {
        std::vector<engine::NodePtr> out;
        if (auto l = layer()) {
            for (const engine::NodePtr& c : l->children())
                if (c->tag() == tag) out.push_back(c);
        }
        return out;
    }

    // The node's own dumped fields ({"state":2,"hp":...}) and one integer of them.
    static std::string stateOf(const engine::Node& node) {
        std::string text;
        skybolt::JsonWriter out(text);
        out.beginObject();
        // A node that is not a CDumpable yields an empty object.
        if (auto* d = dynamic_cast<const CDumpable*>(&node)) d->dumpState(out);
        out.endObject();
        return text;
    }
    static int stateField(const engine::Node& node, const std::string& name) {
        std::smatch m;
        // The match refers into this string, so it must be a named variable that outlives the
        // search.
        const std::string text = stateOf(node);
        // The first match wins and -999999 means no such number. Only the whole part is read, so
        // 12.5 gives 12, and the name goes into the pattern as it is, with special characters
        // keeping their regex meaning.
        if (!std::regex_search(text, m, std::regex("\"" + name + "\":(-?[0-9]+)"))) return -999999;
        return std::stoi(m[1]);
    }
    // The layer's "battle" dump object.
    std::string battleDump() const {
        std::string text;
        skybolt::JsonWriter out(text);
        out.beginObject();
        if (auto l = layer()) l->dumpBattle(out);
        out.endObject();
        return text;
    }

    // Phase 0 presses, 1 moves and anything else lifts. All three use the same first argument, so
    // the calls form one finger's track.
    void touch(int phase, float x, float y) {
        engine::InputDispatcher& input = engine::InputDispatcher::shared();
        if (phase == 0) input.touchBegan(0, {x, y});
        else if (phase == 1) input.touchMoved(0, {x, y});
        else input.touchEnded(0, {x, y});
    }
    // No frame passes between press and release; a test that needs time between them calls touch
    // itself.
    void tap(float x, float y) {
        touch(0, x, y);
        touch(2, x, y);
    }

private:
    static void loadSheets() {
        for (const char* plist :
             {"myarmy/MyArmy.plist", "mybullet/MyBullet.plist", "mycloud/MyCloud.plist", "myeffect/MyEffect.plist",
              "myenemy/EnemyPlane.plist", "myitem/MyItem.plist", "mylevel/MyLevel01.plist", "mylevel/MyLevel02.plist",
              "mylevel/MyLevel03.plist", "mylevel/MyLevel04.plist", "myplayer/MyPlayer.plist", "MyUI/MyUI.plist",
              "MyUI/MyUI_2.plist", "MyUI/MyUI_3.plist"}) {
            engine::SpriteFrameCache::shared().addFramesWithFile(plist);
        }
    }

    // As a member the folder outlives TearDown, so it still exists while the game is reset there.
    TempDir dir_;
    LiveNodes liveNodes_;
    std::weak_ptr<CGameLayer> layer_;
};
