#pragma once
// Where the 480 x 800 picture goes on an output of another shape: as large as
// fits with its aspect ratio kept, centred, the rest left as bars (letterbox
// above and below, pillarbox left and right). With integer scaling the scale
// is rounded down to a whole number where at least 1x fits, so every logical
// pixel covers the same number of output pixels.

namespace engine {

struct PixelRect {
    int x = 0, y = 0;  // top-left corner, y down, in output pixels
    int width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

PixelRect letterbox(int outputWidth, int outputHeight, bool integerScale = false);

}  // namespace engine
