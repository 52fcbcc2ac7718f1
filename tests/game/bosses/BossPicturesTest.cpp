// Pictures of every boss in every stage and of its explosion chain, for a
// person to look at: written only when SKYBOLT_SHOTS_DIR names a folder.

#include "tests/game/bosses/BossFixture.h"

#include <cstdlib>

#include "engine/core/Sprite.h"
#include "engine/render/SoftwareCanvas.h"
#include "game/bosses/BossRules.h"
#include "game/bosses/CBossFour.h"
#include "game/bosses/CBossThree.h"
#include "game/bosses/CBossTwo.h"

namespace {

class BossPictures : public BossTest {
protected:
    void SetUp() override {
        const char* dir = std::getenv("SKYBOLT_SHOTS_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "set SKYBOLT_SHOTS_DIR to write the pictures";
        out_ = dir;
        BossTest::SetUp();
    }
    void TearDown() override {
        if (!out_.empty()) BossTest::TearDown();
    }

    void map(int level) {
        const std::string sheet = "mylevel/MyLevel0" + std::to_string(level) + ".plist";
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addFramesWithFile(sheet));
        auto tile = engine::Sprite::createWithFrameName("LevelMap0" + std::to_string(level) + ".png");
        tile->setPosition(240.f, 400.f);
        layer_->addChild(tile, ZOrder::Map);
        addPlane({240.f, 120.f});
    }

    void shoot(const std::string& name) {
        engine::SoftwareCanvas canvas;
        ASSERT_TRUE(canvas.valid());
        canvas.clear({30, 40, 30, 255});
        engine::Director::shared().drawScene(canvas);
        EXPECT_TRUE(canvas.savePng(out_ + "/" + name + ".png")) << name;
    }

    // Steps until the stage, hitting whatever can be hit.
    template <class B>
    void reach(B& boss, int stage) {
        until([&] {
            if (boss.stage() == stage) return true;
            if (boss.isCheck()) boss.underAttack(boss.hitPoints());
            return false;
        });
    }

    std::string out_;
};

TEST_F(BossPictures, BossTwo) {
    map(2);
    auto boss = addBoss<CBossTwo>();
    seconds(7.f);
    shoot("boss2-1-entry");
    reach(*boss, BossStage::StageOne);
    seconds(5.6f);
    boss->underAttack(30);
    frames(1);
    shoot("boss2-2-stage-one-ring-and-flash");
    boss->underAttack(boss->hitPoints());
    seconds(1.3f);
    shoot("boss2-3-wings-break");
    seconds(2.9f);
    shoot("boss2-3-wings-launched");
    reach(*boss, BossStage::StageTwo);
    seconds(2.f);
    shoot("boss2-4-stage-two-spiral");
    boss->underAttack(boss->hitPoints());
    seconds(1.5f);
    shoot("boss2-11-death-chain");
}

TEST_F(BossPictures, BossThree) {
    map(3);
    auto boss = addBoss<CBossThree>();
    seconds(5.f);
    shoot("boss3-1-entry");
    reach(*boss, BossStage::StageOne);
    seconds(1.5f);
    shoot("boss3-2-stage-one");
    boss->underAttack(boss->hitPoints());
    seconds(1.2f);
    shoot("boss3-3-chain-on-prow");
    reach(*boss, BossStage::StageTwo);
    seconds(2.5f);
    shoot("boss3-4-stage-two");
    boss->underAttack(boss->hitPoints());
    seconds(3.f);
    shoot("boss3-5-chain-on-left-sponson");
    reach(*boss, BossStage::StageThree);
    seconds(2.5f);
    shoot("boss3-6-stage-three");
    boss->underAttack(boss->hitPoints());
    seconds(4.f);
    shoot("boss3-11-death-chain");
}

TEST_F(BossPictures, BossFour) {
    map(4);
    auto boss = addBoss<CBossFour>();
    seconds(6.f);
    shoot("boss4-1-entry");
    reach(*boss, BossStage::StageOne);
    seconds(2.1f);
    shoot("boss4-2-stage-one");
    boss->underAttack(boss->hitPoints());
    seconds(2.5f);
    shoot("boss4-3-chain-on-rear-hull");
    reach(*boss, BossStage::StageTwo);
    seconds(2.5f);
    shoot("boss4-4-stage-two");
    boss->underAttack(boss->hitPoints());
    seconds(5.f);
    shoot("boss4-11-death-chain");
}

}  // namespace
