#include "game/battle/CGameLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Screen.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/LevelRules.h"
#include "game/state/Random.h"

// The scrolling ground and the two cloud layers.

namespace {

constexpr float W = engine::kScreenSize.width;
constexpr float H = engine::kScreenSize.height;
constexpr int kMaxCloudFrames = 32;
constexpr int kSmallCloudCount = 32;
constexpr int kSmallCloudPictures = 4;
constexpr uint8_t kBigCloudOpacity = 170;
// Small clouds are thin wisps: the ground, the shots and the pickups read through them.
constexpr uint8_t kSmallCloudOpacity = 96;

std::string cloudFrame(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Cloud_%02d.png", number);
    return name;
}

// Clouds are drawn scaled and turned: a cloud counts as gone, and enters,
// only once the whole picture is off the screen. For the small clouds (at
// most half size) this is the picture's own height; the big ones (up to three
// times) need their drawn size.
float cloudHalfExtent(const engine::Sprite& cloud) {
    return std::max(cloud.contentSize().height, cloud.boundingBox().size.height) * 0.5f;
}

// Height above the top edge at which a cloud (re)enters: its picture's height,
// or half its drawn height when that is more.
float cloudEntryHeight(const engine::Sprite& cloud) {
    return std::max(cloud.contentSize().height, cloud.boundingBox().size.height * 0.5f);
}

// A cloud's next pass: new speed, scale and turn, drawn in this order.
void redrawCloud(CLOUD_DATA& cloud, engine::Sprite& sprite, double speedBase, double scaleBase) {
    cloud.speed = float(speedBase + speedBase * randomUnit());
    sprite.setScale(float(scaleBase + scaleBase * randomUnit()));
    sprite.setRotation(float(randomInt(4) * 90));
}

// The tiles are drawn on whole points, the upper one exactly a screen above
// the lower: their positions drift apart by rounding as they scroll, and a
// shared edge that falls on different sides of a pixel row shows as a gap.
void alignMapTiles(const std::vector<std::weak_ptr<engine::Sprite>>& tiles) {
    auto lower = tiles.empty() ? nullptr : tiles.front().lock();
    if (!lower) return;
    const engine::Vec2 at{std::round(lower->position().x), std::round(lower->position().y)};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (auto tile = tiles[i].lock()) tile->setDrawnPosition({at.x, at.y + float(i) * H});
    }
}

void moveBy(engine::Node& node, engine::Vec2 direction, float distance) {
    node.setPosition(node.position().x + direction.x * distance, node.position().y + direction.y * distance);
}

}  // namespace

void CGameLayer::buildMap() {
    int map = campaignMap(levelNumber_);
    if (levelNumber_ == kEndlessLevel) map = randomInt(kMapCount) + 1;
    char name[32];
    std::snprintf(name, sizeof name, "LevelMap%02d.png", map);
    for (float y : {H / 2, H * 1.5f}) {
        auto tile = engine::Sprite::createWithFrameName(name);
        tile->setPosition(W / 2, y);
        addChild(tile, ZOrder::Map);
        mapTiles_.push_back(tile);
    }
    alignMapTiles(mapTiles_);
}

void CGameLayer::buildBigClouds() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (int i = 1; i <= kMaxCloudFrames; ++i) {
        engine::SpriteFramePtr frame = frames.frameByName(cloudFrame(i));
        if (!frame) break;
        CLOUD_DATA cloud;
        cloud.speed = float(300.0 + 300.0 * randomUnit());
        auto sprite = engine::Sprite::createWithFrame(frame);
        sprite->setScale(float(1.5 + 1.5 * randomUnit()));
        sprite->setRotation(float(randomInt(4) * 90));
        sprite->setOpacity(kBigCloudOpacity);
        const float x = float(W * randomUnit());
        sprite->setPosition(x, H + cloudEntryHeight(*sprite));
        addChild(sprite, ZOrder::BigCloud);
        cloud.sprite = sprite;
        bigClouds_.push_back(cloud);
    }
    if (!bigClouds_.empty()) bigClouds_.front().active = true;
}

void CGameLayer::buildSmallClouds() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (int j = 0; j < kSmallCloudCount; ++j) {
        engine::SpriteFramePtr frame = frames.frameByName(cloudFrame(j % kSmallCloudPictures + 1));
        if (!frame) break;
        CLOUD_DATA cloud;
        cloud.speed = float(100.0 + 100.0 * randomUnit());
        auto sprite = engine::Sprite::createWithFrame(frame);
        sprite->setScale(float(0.25 + 0.25 * randomUnit()));
        sprite->setRotation(float(randomInt(4) * 90));
        sprite->setOpacity(kSmallCloudOpacity);
        const float x = float(W * randomUnit());
        const float y = float(2.0 * H * randomUnit());
        sprite->setPosition(x, y);
        addChild(sprite, ZOrder::SmallCloud);
        cloud.sprite = sprite;
        cloud.active = true;
        smallClouds_.push_back(cloud);
    }
}

void CGameLayer::moveMap(float dt) {
    for (const auto& weak : mapTiles_) {
        if (auto tile = weak.lock()) moveBy(*tile, mapDirection_, dt * mapSpeed_);
    }
    if (mapTiles_.size() >= 2) {
        auto first = mapTiles_.front().lock();
        auto last = mapTiles_.back().lock();
        if (first && last && first->position().y < -H / 2) {
            first->setPosition(first->position().x, last->position().y + H);
            std::rotate(mapTiles_.begin(), mapTiles_.begin() + 1, mapTiles_.end());
        }
    }
    alignMapTiles(mapTiles_);
}

void CGameLayer::moveCloud(float dt) {
    for (std::size_t i = 0; i < bigClouds_.size(); ++i) {
        CLOUD_DATA& cloud = bigClouds_[i];
        if (!cloud.active) continue;
        if (auto sprite = cloud.sprite.lock()) {
            moveBy(*sprite, cloud.direction, dt * cloud.speed);
            if (sprite->position().y < -cloudHalfExtent(*sprite)) {
                redrawCloud(cloud, *sprite, 300.0, 1.5);
                const float x = float(W * randomUnit());
                sprite->setPosition(x, H + cloudEntryHeight(*sprite));
                cloud.active = false;
                bigClouds_[(i + 1) % bigClouds_.size()].active = true;
            }
        }
        break;  // one big cloud at a time
    }
    for (CLOUD_DATA& cloud : smallClouds_) {
        auto sprite = cloud.sprite.lock();
        if (!cloud.active || !sprite) continue;
        moveBy(*sprite, cloud.direction, dt * cloud.speed);
        if (sprite->position().y < -cloudHalfExtent(*sprite)) {
            redrawCloud(cloud, *sprite, 100.0, 0.25);
            const float x = float(W * randomUnit());
            const float y = float(H + H * randomUnit()) + cloudEntryHeight(*sprite);
            sprite->setPosition(x, y);
        }
    }
}
