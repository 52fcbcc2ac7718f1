#pragma once
// A contact sheet: every frame of one sheet in a grid, on a dark checkered
// background, each with its name under it.

#include <vector>

#include "tools/assetc/Image.h"
#include "tools/viewer/SheetIndex.h"

namespace viewer {

// Copies one frame's pixels out of its sheet picture (clipped to the picture).
assetc::Image cropFrame(const assetc::Image& sheet, const FrameEntry& frame);

assetc::Image contactSheet(const assetc::Image& sheet, const std::vector<FrameEntry>& frames);

}  // namespace viewer
