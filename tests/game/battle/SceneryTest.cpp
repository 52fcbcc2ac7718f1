#include "BattleFixture.h"
#include "engine/runtime/Director.h"
#include "engine/render/SoftwareCanvas.h"
#include "game/rules/BattleZOrder.h"

#include <cmath>

TEST_F(BattleTest, MapPictureByLevelAndARandomOneInTheEndlessLevel) {
    struct Case { int level; const char* frame; };
    for (const Case& c : {Case{1, "LevelMap01.png"}, Case{4, "LevelMap04.png"}, Case{5, "LevelMap01.png"},
                          Case{7, "LevelMap03.png"}}) {
        openBattle(c.level);
        auto tiles = layer()->mapTiles();
        ASSERT_EQ(tiles.size(), 2u);
        EXPECT_EQ(tiles[0].lock()->frameName(), c.frame) << c.level;
        EXPECT_FLOAT_EQ(tiles[0].lock()->position().y, 400.f);
        EXPECT_FLOAT_EQ(tiles[1].lock()->position().y, 1200.f);
        EXPECT_EQ(tiles[0].lock()->zOrder(), ZOrder::Map);
        engine::Director::shared().reset();
    }
    std::set<std::string> endless;
    for (int run = 0; run < 24; ++run) {
        openBattle(kEndlessLevel);
        endless.insert(layer()->mapTiles()[0].lock()->frameName());
        engine::Director::shared().reset();
    }
    EXPECT_EQ(endless.size(), 4u);
}

TEST_F(BattleTest, MapTilesScrollAndTheLowerOneGoesOnTopWithoutAGap) {
    openBattle(1);
    auto l = layer();
    auto first = l->mapTiles()[0].lock();
    step(60);
    EXPECT_NEAR(first->position().y, 400.f - 110.f, 0.1f);  // 110 points per second
    ASSERT_TRUE(stepUntil([&] { return l->mapTiles()[0].lock() != first; }, 60 * 10));
    auto now = l->mapTiles();
    EXPECT_EQ(now[1].lock(), first);
    EXPECT_NEAR(first->position().y - now[0].lock()->position().y, 800.f, 0.01f);
    EXPECT_GT(first->position().y, 800.f);
}

TEST_F(BattleTest, CloudLayersAreBuiltFromEveryCloudPictureAndRecycledOffScreen) {
    openBattle(1);
    auto l = layer();
    ASSERT_EQ(l->bigClouds().size(), 4u);  // Cloud_01 ... Cloud_04
    ASSERT_EQ(l->smallClouds().size(), 32u);
    int active = 0;
    for (const CLOUD_DATA& c : l->bigClouds()) {
        auto s = c.sprite.lock();
        active += c.active;
        EXPECT_EQ(s->zOrder(), ZOrder::BigCloud);
        EXPECT_EQ(s->opacity(), 170);
        EXPECT_GE(s->scale(), 1.5f);
        EXPECT_LT(s->scale(), 3.f);
        EXPECT_EQ(int(s->rotation()) % 90, 0);
        EXPECT_GE(s->boundingBox().minY(), 800.f);  // waits wholly above the screen
        EXPECT_GE(c.speed, 300.f);
        EXPECT_LT(c.speed, 600.f);
    }
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(l->bigClouds()[0].active);
    for (const CLOUD_DATA& c : l->smallClouds()) {
        EXPECT_TRUE(c.active);
        EXPECT_EQ(c.sprite.lock()->zOrder(), ZOrder::SmallCloud);
        EXPECT_LT(c.sprite.lock()->scale(), 0.5f);
        EXPECT_LT(c.sprite.lock()->opacity(), 128) << "see-through";
    }

    // The active big cloud leaves through the bottom only once wholly off the
    // screen, then waits above it again and hands over to the next one.
    auto big = l->bigClouds()[0].sprite.lock();
    float lowestTop = 1e9f;
    ASSERT_TRUE(stepUntil([&] {
        if (l->bigClouds()[0].active) lowestTop = std::min(lowestTop, big->boundingBox().maxY());
        return !l->bigClouds()[0].active;
    }, 60 * 10));
    EXPECT_LT(lowestTop, 30.f);
    EXPECT_TRUE(l->bigClouds()[1].active);
    EXPECT_GE(big->boundingBox().minY(), 800.f);

    // Small clouds come back above the screen.
    auto small = l->smallClouds()[0].sprite.lock();
    const float y0 = small->position().y;
    ASSERT_TRUE(stepUntil([&] { return small->position().y > y0 + 1.f; }, 60 * 30));
    EXPECT_GE(small->boundingBox().minY(), 800.f);
    EXPECT_LT(small->position().y, 1600.f + small->contentSize().height + 1.f);
}

// Every pixel row of the screen shows the map in every frame, drawn by the
// rasteriser and by SDL's window routes alike, also where rounding has moved
// the two tiles' positions a little apart (the drift of a long scroll), at
// every fraction of a point the scroll sweeps through.
TEST_F(BattleTest, TheMapTilesMeetWithoutAGapInEveryFrame) {
    constexpr engine::Color4B kGap{255, 0, 255, 255};
    const auto rowsWithGap = [&](engine::SoftwareCanvas::Route route) {
        engine::SoftwareCanvas canvas(480, 800, route);
        canvas.clear(kGap);
        for (const auto& tile : layer()->mapTiles()) tile.lock()->visit(canvas, engine::Affine{});
        std::vector<int> rows;
        for (int y = 0; y < 800; ++y) {
            for (int x : {0, 161, 333, 479}) {
                const engine::Color4B p = canvas.pixel(x, y);
                if (p.r == kGap.r && p.g == kGap.g && p.b == kGap.b) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    };
    for (int level = 1; level <= 4; ++level) {  // the four maps
        openBattle(level);
        for (int frame = 0; frame < 400; ++frame) {
            // A drift of either sign between the tiles, at the fraction of a
            // point the scroll has reached (it sweeps every fraction).
            constexpr float kDrift[] = {0.0005f, -0.0005f, 0.04f, -0.04f, 0.f};
            auto lower = layer()->mapTiles()[0].lock();
            auto upper = layer()->mapTiles()[1].lock();
            upper->setPosition(upper->position().x, lower->position().y + 800.f + kDrift[frame % 5]);
            step();
            for (auto route : {engine::SoftwareCanvas::Route::raster, engine::SoftwareCanvas::Route::sdl}) {
                const std::vector<int> gaps = rowsWithGap(route);
                ASSERT_TRUE(gaps.empty()) << "level " << level << " frame " << frame << " route " << int(route)
                                          << " row " << gaps.front();
            }
        }
        engine::Director::shared().reset();
    }
}
