#pragma once
// The largest rectangle of the logical screen's shape (480 x 800) centred in
// a surface of `width` x `height`, in the surface's own units (origin top
// left): the picture keeps its shape and bars fill the rest.

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

inline PixelRect letterbox(int width, int height, int logicalWidth = 480, int logicalHeight = 800) {
    if (width <= 0 || height <= 0) return {0, 0, 0, 0};
    PixelRect r;
    // Compare width/height with the logical shape in integers: no rounding decides the side.
    if ((long long)width * logicalHeight > (long long)height * logicalWidth) {
        r.height = height;
        r.width = int((long long)height * logicalWidth / logicalHeight);
    } else {
        r.width = width;
        r.height = int((long long)width * logicalHeight / logicalWidth);
    }
    r.x = (width - r.width) / 2;
    r.y = (height - r.height) / 2;
    return r;
}

// As letterbox(), or with `integerScale` the scale rounded down to a whole
// number where at least 1x fits, so every logical pixel covers the same
// number of output pixels.
PixelRect pictureRect(int width, int height, bool integerScale);

// The bars around `picture` in a surface of `width` x `height`: above, below,
// left and right of it (empty where the picture meets the edge).
struct Bars {
    PixelRect sides[4];
};
Bars barsAround(const PixelRect& picture, int width, int height);

}  // namespace engine
