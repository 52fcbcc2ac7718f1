#include "engine/render/Letterbox.h"

#include <algorithm>

#include "engine/core/Screen.h"

namespace engine {

PixelRect pictureRect(int width, int height, bool integerScale) {
    const PixelRect fit = letterbox(width, height);
    const int w = int(kScreenSize.width), h = int(kScreenSize.height);
    const int scale = std::min(width / w, height / h);
    if (!integerScale || scale < 1) return fit;
    return {(width - w * scale) / 2, (height - h * scale) / 2, w * scale, h * scale};
}

}  // namespace engine
