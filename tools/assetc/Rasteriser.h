#pragma once
// Turns an expanded SVG text into pixels with librsvg. The picture's size is the
// root <svg> element's width and height, one pixel per point.

#include <string>

#include "tools/assetc/Image.h"
#include "tools/assetc/Template.h"

namespace assetc {

// Throws AssetError pointing at the source line of the SVG when librsvg rejects it.
// Safe to call from several threads at once.
Image rasterise(const Expanded& svg, const std::string& frameName);

}  // namespace assetc
