// skybolt-compose: draws a battle frame for review from the built sheets with the
// engine's own sprites and software canvas, so what it shows is what the game draws.
//
// A scene file has one command a line ('#' starts a comment):
//   sheet PLIST                      load a sheet (relative to the resources folder)
//   sprite ID NAME X Y [key=value]   a sprite of frame NAME at (X, Y), points, y up
//   picture ID FILE X Y [key=value]  a sprite of a stand-alone picture (e.g. MainBG.jpg)
// Keys: z (z-order, default 0), scale, sx, sy, rot (degrees, clockwise), opacity (0-255),
// ax, ay (anchor point), parent (ID of an earlier sprite: X, Y are then in its
// content coordinates), tint (RRGGBB). ID "-" gives no name.
// The battle sheets are loaded by default.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/SoftwareCanvas.h"

namespace {

const char* const kBattleSheets[] = {
    "mylevel/MyLevel01.plist", "mylevel/MyLevel02.plist", "mylevel/MyLevel03.plist",
    "mylevel/MyLevel04.plist", "myenemy/EnemyPlane.plist", "myeffect/MyEffect.plist",
    "myarmy/MyArmy.plist",     "myitem/MyItem.plist",     "mybullet/MyBullet.plist",
    "mycloud/MyCloud.plist",   "myplayer/MyPlayer.plist", "MyUI/MyUI.plist",
    "MyUI/MyUI_2.plist",       "MyUI/MyUI_3.plist"};

int usage() {
    std::cerr << "usage: skybolt-compose [--resources DIR] [--scale F] SCENE.txt OUT.png\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = SKYBOLT_DEFAULT_RESOURCES;
    float pictureScale = 1.f;
    std::string scenePath, outPath;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--resources" && a + 1 < argc) resources = argv[++a];
        else if (arg == "--scale" && a + 1 < argc) pictureScale = std::stof(argv[++a]);
        else if (arg == "--help") return usage(), 0;
        else if (scenePath.empty()) scenePath = arg;
        else if (outPath.empty()) outPath = arg;
        else return usage();
    }
    if (outPath.empty()) return usage();

    engine::TextureCache::shared().setResourceRoot(resources);
    auto& frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : kBattleSheets) frames.addFramesWithFile(sheet);

    std::ifstream in(scenePath);
    if (!in) {
        std::cerr << "skybolt-compose: cannot read " << scenePath << "\n";
        return 1;
    }
    auto scene = engine::Scene::create();
    std::map<std::string, engine::SpritePtr> byId;
    std::string line;
    int lineNo = 0;
    int failures = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd)) continue;
        if (cmd == "sheet") {
            std::string plist;
            words >> plist;
            if (!frames.addFramesWithFile(plist)) {
                std::cerr << scenePath << ":" << lineNo << ": cannot load " << plist << "\n";
                ++failures;
            }
            continue;
        }
        std::string id, name;
        float x = 0, y = 0;
        if ((cmd != "sprite" && cmd != "picture") || !(words >> id >> name >> x >> y)) {
            std::cerr << scenePath << ":" << lineNo << ": bad line\n";
            return 3;
        }
        engine::SpritePtr sprite;
        if (cmd == "picture") {
            sprite = engine::Sprite::create(name);
        } else if (auto frame = frames.frameByName(name)) {
            sprite = engine::Sprite::createWithFrame(frame);
        }
        if (!sprite || sprite->contentSize().width <= 0) {
            std::cerr << scenePath << ":" << lineNo << ": no " << cmd << " " << name << "\n";
            ++failures;
            continue;
        }
        sprite->setPosition(x, y);
        int z = 0;
        engine::NodePtr parent = scene;
        engine::Vec2 anchor{0.5f, 0.5f};
        std::string kv;
        while (words >> kv) {
            const auto eq = kv.find('=');
            if (eq == std::string::npos) return std::cerr << scenePath << ":" << lineNo << ": bad " << kv << "\n", 3;
            const std::string key = kv.substr(0, eq), value = kv.substr(eq + 1);
            if (key == "parent") {
                auto it = byId.find(value);
                if (it == byId.end()) return std::cerr << scenePath << ":" << lineNo << ": no sprite " << value << "\n", 3;
                parent = it->second;
            } else if (key == "tint") {
                const unsigned long c = std::stoul(value, nullptr, 16);
                sprite->setColor({uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
            } else {
                const float v = std::stof(value);
                if (key == "z") z = int(v);
                else if (key == "scale") sprite->setScale(v);
                else if (key == "sx") sprite->setScaleX(v);
                else if (key == "sy") sprite->setScaleY(v);
                else if (key == "rot") sprite->setRotation(v);
                else if (key == "opacity") sprite->setOpacity(uint8_t(v));
                else if (key == "ax") anchor.x = v;
                else if (key == "ay") anchor.y = v;
                else return std::cerr << scenePath << ":" << lineNo << ": unknown key " << key << "\n", 3;
            }
        }
        sprite->setAnchorPoint(anchor);
        parent->addChild(sprite, z);
        if (id != "-") byId[id] = sprite;
    }

    engine::SoftwareCanvas canvas(int(480 * pictureScale), int(800 * pictureScale));
    if (!canvas.valid()) return std::cerr << "skybolt-compose: no canvas\n", 1;
    canvas.clear({0, 0, 0, 255});
    scene->visit(canvas, engine::Affine::identity());
    if (!canvas.savePng(outPath)) return std::cerr << "skybolt-compose: cannot write " << outPath << "\n", 1;
    return failures ? 1 : 0;
}
