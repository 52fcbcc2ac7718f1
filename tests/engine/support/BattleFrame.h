#pragma once
// A battle-like frame built from the real sheets: two scrolling map tiles,
// small and big clouds, 30 enemy planes (some turned) and 300 bullets (many
// aimed at angles). Shared by the drawing benchmark and the picture test.
// Null when the built resources are not there.

#include <cstdlib>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

namespace battleframe {

inline bool loadSheets(const std::string& resources) {
    engine::TextureCache::shared().setResourceRoot(resources);
    bool ok = true;
    for (const char* plist : {"mylevel/MyLevel01.plist", "mycloud/MyCloud.plist", "myenemy/EnemyPlane.plist",
                              "mybullet/MyBullet.plist", "myplayer/MyPlayer.plist"})
        ok = engine::SpriteFrameCache::shared().addFramesWithFile(plist) && ok;
    return ok;
}

inline engine::SpritePtr sprite(const engine::NodePtr& parent, const char* frame, float x, float y, int z) {
    auto s = engine::Sprite::createWithFrameName(frame);
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

// The frame's root node; `resources` is the built resources folder.
inline engine::NodePtr build(const std::string& resources) {
    if (!loadSheets(resources)) return nullptr;
    srand48(7);
    auto r = [] { return float(drand48()); };
    auto root = engine::Node::create();
    sprite(root, "LevelMap01.png", 240.f, 300.f, 0);
    sprite(root, "LevelMap01.png", 240.f, 1100.f, 0);  // the next tile, mostly above the screen
    for (int j = 0; j < 32; ++j) {
        const std::string name = "Cloud_0" + std::to_string(j % 4 + 1) + ".png";
        auto c = sprite(root, name.c_str(), 480.f * r(), 1600.f * r(), 21);
        c->setScale(0.25f + 0.25f * r());
        c->setRotation(float(int(r() * 4.f) * 90));
    }
    for (int i = 0; i < 30; ++i) {
        const char* kinds[] = {"NPC_Plane01_0001.png", "NPC_Plane02_0001.png", "NPC_Plane03_0004.png"};
        auto e = sprite(root, kinds[i % 3], 40.f + 400.f * r(), 100.f + 650.f * r(), 30);
        e->setRotation(i % 3 == 0 ? 180.f + 40.f * (r() - 0.5f) : 180.f);
    }
    sprite(root, "PC_Plane01_0004.png", 240.f, 120.f, 40);
    for (int b = 0; b < 300; ++b) {
        const bool aimed = b % 2 == 0;
        auto s = sprite(root, aimed ? "Bullet_02.png" : "Bullet_01.png", 480.f * r(), 800.f * r(), aimed ? 50 : 41);
        if (aimed) s->setRotation(360.f * r());
    }
    auto big = sprite(root, "Cloud_02.png", 260.f, 420.f, 51);
    big->setScale(1.5f + 1.5f * r());
    big->setRotation(90.f);
    big->setOpacity(170);
    return root;
}

}  // namespace battleframe
