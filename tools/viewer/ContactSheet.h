#pragma once
// A contact sheet: every frame of one sheet in a grid, on a dark checkered
// background, each with its name under it.

#include <string>
#include <vector>

#include "tools/assetc/Image.h"
#include "tools/viewer/SheetIndex.h"

namespace viewer {

// Copies one frame's pixels out of its sheet picture (clipped to the picture).
assetc::Image cropFrame(const assetc::Image& sheet, const FrameEntry& frame);

// False with `error` set when the grid would be larger than kMaxContactSide
// on a side. The frames must lie inside the sheet (see frameProblem).
constexpr int kMaxContactSide = 16384;
bool contactSheet(const assetc::Image& sheet, const std::vector<FrameEntry>& frames, assetc::Image& out,
                  std::string& error);

}  // namespace viewer
