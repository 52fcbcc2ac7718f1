/*
 * Supplies the menu screens with their common parts: picture buttons, background, digit labels,
 * corner positions and the change of screen. The functions keep no state of their own.
 */
#include "game/menus/MenuArt.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Screen.h"
#include "engine/runtime/Director.h"

namespace menus {

void openScreen(skybolt::Screen screen) {
    if (engine::ScenePtr scene = skybolt::makeScreen(screen)) engine::Director::shared().replaceScene(std::move(scene));
}

// The one frame serves all three states, so the button does not change its look when pressed or
// disabled. An empty callback makes it a plain picture.
engine::MenuItemPtr pictureItem(const std::string& frameName, engine::MenuItem::Callback callback) {
    engine::SpriteFramePtr frame = engine::SpriteFrameCache::shared().frameByName(frameName);
    return engine::MenuItem::createWithFrames(frame, frame, frame, std::move(callback));
}

engine::SpritePtr menuBackground(bool dimmed) {
    auto background = engine::Sprite::createWithFrameName("MainBG.png");
    background->setPosition(engine::kScreenSize.width / 2, engine::kScreenSize.height / 2);
    if (dimmed) background->setColor(kDimmed);
    return background;
}

engine::LabelAtlasPtr numberLabel(const std::string& text) {
    return engine::LabelAtlas::create(text, "font/Number_32.png", 15, 19, 47);
}

// The factor 0.6 is half the item plus a margin of a tenth: an item of 100 x 50 keeps 10 from the
// side and 5 from the bottom.
engine::Vec2 lowerLeftOffset(engine::Size item) {
    const engine::Size win = engine::kScreenSize;
    return {-win.width / 2 + 0.6f * item.width, 0.6f * item.height - win.height / 2};
}

engine::Vec2 lowerRightOffset(engine::Size item) {
    const engine::Size win = engine::kScreenSize;
    return {win.width / 2 - 0.6f * item.width, 0.6f * item.height - win.height / 2};
}

// Both flags change together, so a hidden item does not go on taking taps.
void setItemShown(const std::weak_ptr<engine::MenuItem>& item, bool shown) {
    if (auto i = item.lock()) {
        i->setVisible(shown);
        i->setEnabled(shown);
    }
}

}  // namespace menus
