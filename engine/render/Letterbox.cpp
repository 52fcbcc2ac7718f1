/*
 * Places the logical screen in a surface and works out the bars left around it.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

#include "engine/core/Screen.h"

namespace engine {

PixelRect pictureRect(int width, int height, bool integerScale) {
    const PixelRect fit = letterbox(width, height);
    const int w = int(kScreenSize.width), h = int(kScreenSize.height);
    // A 1080 x 1920 surface gives min(2, 2) = 2, so a 960 x 1600 picture at (60, 160).
    const int scale = std::min(width / w, height / h);
    if (!integerScale || scale < 1) return fit;
    return {(width - w * scale) / 2, (height - h * scale) / 2, w * scale, h * scale};
}

Bars barsAround(const PixelRect& picture, int width, int height) {
    const int below = picture.y + picture.height, right = picture.x + picture.width;
    // The side bars span only the picture's height, so no corner is covered twice.
    return {{{0, 0, width, picture.y},
             {0, below, width, height - below},
             {0, picture.y, picture.x, picture.height},
             {right, picture.y, width - right, picture.height}}};
}

}  // namespace engine
