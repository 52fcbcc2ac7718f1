#pragma once
// Places a sheet's frames with stb_rect_pack. Each frame keeps a 1-pixel border
// (filled by edge extrusion, so filtering never picks up a neighbour) and frames
// stand at least kPadding pixels apart. The frames are packed into the smallest
// square or 2:1 size, in steps of 64, that holds them (at most kMaxSheetSide on
// a side); the sheet is then cut to the frames' extent.

#include <optional>
#include <vector>

namespace assetc {

constexpr int kPadding = 2;     // pixels between two frames' rectangles
constexpr int kExtrusion = 1;   // pixels of repeated edge around each frame
constexpr int kSizeStep = 64;
constexpr int kMaxSheetSide = 2048;

struct PackRect {
    int x = 0, y = 0, w = 0, h = 0;  // the frame's pixels inside the sheet
};

struct PackResult {
    int width = 0, height = 0;
    std::vector<PackRect> rects;  // in the order of the input sizes
};

struct FrameSize {
    int w = 0, h = 0;
};

// nullopt when the frames do not fit even the largest sheet.
std::optional<PackResult> packFrames(const std::vector<FrameSize>& sizes, int maxSide = kMaxSheetSide);

// The area the frames take with their padding, for messages.
long long paddedArea(const std::vector<FrameSize>& sizes);

}  // namespace assetc
