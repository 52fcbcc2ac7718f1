#pragma once
// Pictures of the bosses for a person to look at: a fixture over the boss
// fixture `Base` that runs only when SKYBOLT_SHOTS_DIR names a folder, lays the
// level's map under the boss with a plane to aim at, and writes what the
// scene shows as a PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Sprite.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/runtime/Director.h"
#include "game/rules/BattleZOrder.h"

template <class Base>
class BossShots : public Base {
protected:
    void SetUp() override {
        const char* dir = std::getenv("SKYBOLT_SHOTS_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "set SKYBOLT_SHOTS_DIR to write the pictures";
        out_ = dir;
        Base::SetUp();
    }
    void TearDown() override {
        plane_.reset();
        if (!out_.empty()) Base::TearDown();
    }
    // The level's map tile (levels 5-8 reuse the four maps) and a plane at `planeAt`.
    void map(int level, engine::Vec2 planeAt) {
        const int tile = (level - 1) % 4 + 1;
        const std::string sheet = "mylevel/MyLevel0" + std::to_string(tile) + ".plist";
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addFramesWithFile(sheet));
        auto ground = engine::Sprite::createWithFrameName("LevelMap0" + std::to_string(tile) + ".png");
        ground->setPosition(240.f, 400.f);
        this->layer_->addChild(ground, ZOrder::Map);
        plane_ = this->addPlane(planeAt);
    }
    void shoot(const std::string& name) {
        engine::SoftwareCanvas canvas;
        ASSERT_TRUE(canvas.valid());
        canvas.clear({30, 40, 30, 255});
        engine::Director::shared().drawScene(canvas);
        EXPECT_TRUE(canvas.savePng(out_ + "/" + name + ".png")) << name;
    }

    // The boss's end: steps until its last chain is over and it goes, then
    // pictures of the blast and flash, the shake and the fragments.
    void finale(const engine::Node& boss, const std::string& prefix) {
        for (int i = 0; i < 60 * 20 && boss.isVisible() && boss.hasParent(); ++i) this->frames(1);
        this->frames(2);
        shoot(prefix + "-12-finale-blast-flash");
        this->seconds(0.35f);
        shoot(prefix + "-13-finale-debris");
    }

    std::string out_;
    std::shared_ptr<engine::Node> plane_;
};
