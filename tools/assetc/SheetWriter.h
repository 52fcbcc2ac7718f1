#pragma once
// Lays packed frames into one sheet picture and writes its property list.

#include <string>
#include <vector>

#include "tools/assetc/Image.h"
#include "tools/assetc/Packer.h"

namespace assetc {

struct PlacedFrame {
    std::string name;
    const Image* image = nullptr;
    PackRect rect;
};

// Copies each frame to its rectangle and repeats its edge pixels one pixel outwards.
Image composeSheet(int width, int height, const std::vector<PlacedFrame>& frames);

// The property list text; `texture` is the picture's file name relative to the
// plist's folder. Frames are written in name order.
std::string plistText(const std::string& texture, int width, int height, std::vector<PlacedFrame> frames);

}  // namespace assetc
