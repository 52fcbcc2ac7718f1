/*
 * Keeps the surface and design sizes and maps pixels to points. Both setters ignore sizes that
 * aren't positive, so toLogical never divides by zero.
 */
#include "game/app/GameView.h"

namespace skybolt {

GameView& GameView::shared() {
    static GameView view;
    return view;
}

void GameView::setFrameSize(float width, float height) {
    // A zero-sized surface (minimised window) keeps the last usable size.
    if (width > 0.f && height > 0.f) frame_ = {width, height};
}

void GameView::setDesignResolution(float width, float height) {
    if (width > 0.f && height > 0.f) design_ = {width, height};
}

engine::Vec2 GameView::toLogical(float px, float py) const {
    // On a 960 x 1600 surface, pixel (480, 400) becomes x = 480 * 480 / 960 = 240 and y = 800 -
    // 400 * 800 / 1600 = 600.
    return {px * design_.width / frame_.width, design_.height - py * design_.height / frame_.height};
}

void GameView::reset() { *this = GameView(); }

}  // namespace skybolt
