#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"

namespace engine {

PixelRect letterbox(int outputWidth, int outputHeight, bool integerScale) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    const float w = kScreenSize.width, h = kScreenSize.height;
    float scale = std::min(float(outputWidth) / w, float(outputHeight) / h);
    if (integerScale && scale >= 1.f) scale = std::floor(scale);
    PixelRect r;
    // Within a pixel of the output's own side, take all of it: no hairline bar.
    r.width = std::min(outputWidth, int(std::lround(w * scale)));
    r.height = std::min(outputHeight, int(std::lround(h * scale)));
    if (outputWidth - r.width <= 1) r.width = outputWidth;
    if (outputHeight - r.height <= 1) r.height = outputHeight;
    r.width = std::max(r.width, 1);
    r.height = std::max(r.height, 1);
    r.x = (outputWidth - r.width) / 2;
    r.y = (outputHeight - r.height) / 2;
    return r;
}

}  // namespace engine
