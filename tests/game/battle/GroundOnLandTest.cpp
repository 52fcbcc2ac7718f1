// Ground units roll with the ground: each one scrolls at the map's own speed,
// so it keeps one spot of the map tile for its whole life. Every such spot,
// with the unit's half size round it, must be land in the map picture; a tank
// on open water looks wrong. In the endless level the ground script restarts
// after every boss at whatever point the map has scrolled to, so there every
// column the script places units in must be land along the whole tile.
// A spot is written (x, row): x from the tile's left edge, the row counted down from
// the picture's top as in the source drawing, not up as the game's heights run.

#include <cmath>
#include <map>

#include "BattleFixture.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/render/SoftwareCanvas.h"
#include "game/enemies/CArmySprite.h"
#include "game/rules/BattleTags.h"

namespace {

constexpr int kTileW = 480;
constexpr int kTileH = 800;

// Water in the map pictures (sea, turquoise shallows, river, ice) has much more
// blue than red and about as much as green, or more; grass, sand, rock, snow and
// concrete do not.
bool isWater(uint32_t p) {
    const int r = int(p & 0xff), g = int((p >> 8) & 0xff), b = int((p >> 16) & 0xff);
    return b > r + 45 && b + 12 >= g;
}

// The desert map's canyon (its floor, walls and ledges) is a deep, red brown:
// darker than the sand and its mesas and with much less green for its red.
bool isCanyon(uint32_t p) {
    const int r = int(p & 0xff), g = int((p >> 8) & 0xff);
    return r < 165 && g * 100 < r * 63;
}

// Grey asphalt of the green map's roads: red, green and blue close together.
bool isRoad(uint32_t p) {
    const int r = int(p & 0xff), g = int((p >> 8) & 0xff), b = int((p >> 16) & 0xff);
    return r > 60 && r < 160 && std::abs(r - g) < 14 && g - b > 4 && g - b < 26;
}

class MapPicture {
public:
    explicit MapPicture(const std::string& frameName) {
        frame_ = engine::SpriteFrameCache::shared().frameByName(frameName);
        if (frame_ && frame_->width == kTileW && frame_->height == kTileH) pixels_ = &frame_->texture->pixels();
    }
    bool ok() const { return pixels_ && !pixels_->empty(); }
    uint32_t at(int x, int y) const {
        const int ty = ((y % kTileH) + kTileH) % kTileH;
        return (*pixels_)[std::size_t(frame_->y + ty) * std::size_t(frame_->texture->width()) + std::size_t(frame_->x + x)];
    }
    // Water pixels in the box of half size (hw, hh) round (x, y), tile
    // coordinates from the top left; y wraps round the tile.
    int waterIn(float x, float y, float hw, float hh) const { return countIn(isWater, x, y, hw, hh); }
    int countIn(bool (*is)(uint32_t), float x, float y, float hw, float hh) const {
        int water = 0;
        for (int py = int(std::floor(y - hh)); py < int(std::ceil(y + hh)); ++py) {
            const int ty = ((py % kTileH) + kTileH) % kTileH;
            for (int px = std::max(0, int(std::floor(x - hw))); px < std::min(kTileW, int(std::ceil(x + hw))); ++px)
                water += is((*pixels_)[std::size_t(frame_->y + ty) * std::size_t(frame_->texture->width()) +
                                            std::size_t(frame_->x + px)]);
        }
        return water;
    }

private:
    engine::SpriteFramePtr frame_;
    const std::vector<uint32_t>* pixels_ = nullptr;
};

// The map tiles as the screen shows them (no units or anything else over them).
std::unique_ptr<engine::SoftwareCanvas> drawnMap(const CGameLayer& layer) {
    auto canvas = std::make_unique<engine::SoftwareCanvas>(kTileW, kTileH);
    for (const auto& tile : layer.mapTiles()) tile.lock()->visit(*canvas, engine::Affine{});
    return canvas;
}

// Of the picture's pixels round a tile spot, the share that the screen shows round the
// screen point: nearly all when the spot is where the unit stands on the drawn map, few
// when it is shifted or upside down.
float shareShown(const MapPicture& map, float x, float y, const engine::SoftwareCanvas& screen, engine::Vec2 at) {
    int same = 0, all = 0;
    for (int dy = -80; dy <= 80; dy += 8)
        for (int dx = -40; dx <= 40; dx += 8) {
            const int px = int(std::lround(x)) + dx, sx = int(std::lround(at.x)) + dx;
            const int sy = int(std::lround(float(kTileH) - at.y)) + dy;
            if (px < 0 || px >= kTileW || sy < 0 || sy >= kTileH) continue;
            const uint32_t p = map.at(px, int(std::lround(y)) + dy);
            const engine::Color4B c = screen.pixel(sx, sy);
            const int diff = std::abs(int(p & 0xff) - c.r) + std::abs(int((p >> 8) & 0xff) - c.g) +
                             std::abs(int((p >> 16) & 0xff) - c.b);
            same += diff <= 24;
            ++all;
        }
    return all ? float(same) / float(all) : 0.f;
}

const float kHalfW = CArmySprite::kSize.width / 2;
const float kHalfH = CArmySprite::kSize.height / 2;
constexpr float kOneFrameOfScroll = 110.f / 60.f + 0.05f;

}  // namespace

class GroundOnLandTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BattleAutomation::setInvincible(true);
    }
    void TearDown() override {
        BattleAutomation::setInvincible(false);
        BattleTest::TearDown();
    }
};

// Every campaign level with ground units, flown until the boss: each unit's spot
// on the tile, sampled every frame of its life, stays put and lies on land, off
// the desert's canyon, and no emplacement stands on the green map's road.
TEST_F(GroundOnLandTest, EveryGroundUnitOfEveryLevelStaysOnLand) {
    for (int level : {1, 2, 3, 5, 6, 7}) {
        openBattle(level);
        auto l = layer();
        const std::string mapName = l->mapTiles()[0].lock()->frameName();
        const MapPicture map(mapName);
        ASSERT_TRUE(map.ok()) << mapName;
        struct Spot { float x, y, drift; int frames; int kind; };
        std::map<const engine::Node*, Spot> spots;
        std::vector<engine::NodePtr> seen;  // keeps the keys unique for the run
        for (int frame = 0; frame < 60 * 112; ++frame) {
            step();
            auto tile = l->mapTiles()[0].lock();
            for (const engine::NodePtr& unit : childrenWithTag(Tag::Army)) {
                // Tile coordinates, from the tile's top left (rows run down).
                const float x = unit->position().x - (tile->position().x - kTileW / 2.f);
                const float y = std::fmod(std::fmod(kTileH / 2.f - (unit->position().y - tile->position().y), kTileH) +
                                              kTileH, kTileH);
                auto [it, fresh] = spots.try_emplace(unit.get(), Spot{x, y, 0.f, 0, std::static_pointer_cast<CArmySprite>(unit)->kind()});
                if (fresh) {
                    seen.push_back(unit);
                    // The spot is where the drawn map puts the unit.
                    EXPECT_GT(shareShown(map, x, y, *drawnMap(*l), unit->position()), 0.98f)
                        << "level " << level << ": the spot (" << x << ", row " << y << ") is not what the screen shows under the unit";
                }
                Spot& s = it->second;
                const float dy = std::fabs(std::remainder(y - s.y, float(kTileH)));
                s.drift = std::max({s.drift, std::fabs(x - s.x), dy});
                ++s.frames;
            }
        }
        EXPECT_EQ(spots.size(), 16u) << "level " << level;
        for (const auto& [unit, s] : spots) {
            // A new unit may take its first step a frame apart from the ground's.
            EXPECT_LE(s.drift, kOneFrameOfScroll) << "level " << level << ": a unit slid over the map";
            EXPECT_GT(s.frames, 60 * 4) << "level " << level;  // the whole way down the screen
            EXPECT_EQ(map.waterIn(s.x, s.y, kHalfW, kHalfH), 0)
                << "level " << level << " (" << mapName << "): unit at (" << s.x << ", row " << s.y << ") on water";
            if (mapName == "LevelMap02.png") {
                EXPECT_EQ(map.countIn(isCanyon, s.x, s.y, kHalfW, kHalfH), 0)
                    << "level " << level << ": unit at (" << s.x << ", row " << s.y << ") over the canyon";
            }
            // Emplacements are built beside the roads, never on them (vehicles may drive on them).
            const bool emplacement = s.kind == ARMY_TANK_03 || s.kind == ARMY_TANK_04 || s.kind == ARMY_TANK_08;
            if (mapName == "LevelMap01.png" && emplacement) {
                EXPECT_EQ(map.countIn(isRoad, s.x, s.y, kHalfW, kHalfH), 0)
                    << "level " << level << ": emplacement at (" << s.x << ", row " << s.y << ") on the road";
            }
        }
        seen.clear();
        engine::Director::shared().reset();
    }
}

// The endless level draws any of the four maps and restarts its ground script
// at any scroll: every column of the script is land from the top of the tile
// to its bottom, on every map.
TEST_F(GroundOnLandTest, EndlessColumnsAreLandOnEveryMap) {
    std::set<float> columns;
    for (const LAND_DATA& d : g()->getLevelLandData(8)) columns.insert(d.point.x);
    ASSERT_FALSE(columns.empty());
    for (const char* name : {"LevelMap01.png", "LevelMap02.png", "LevelMap03.png", "LevelMap04.png"}) {
        const MapPicture map(name);
        ASSERT_TRUE(map.ok()) << name;
        for (float x : columns) {
            for (int y = 0; y < kTileH; y += 8) {
                const int water = map.waterIn(x, float(y), kHalfW, 4.f);
                EXPECT_EQ(water, 0) << name << ": water at column " << x << ", tile row " << y;
                if (water) break;
            }
        }
    }
}
