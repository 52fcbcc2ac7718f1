#pragma once
// Measures the texts of an expanded SVG as librsvg lays them out, to check that
// each stays inside its slot. A <text> may name its slot with data-slot="x0 x1"
// (left and right edge, in picture points); a text without one must stay inside
// the picture.

#include <string>
#include <vector>

#include "tools/assetc/Template.h"

namespace assetc {

struct TextExtent {
    std::string text;           // the text's characters, for messages
    double left = 0, right = 0;  // measured ink, picture points
    double slotLeft = 0, slotRight = 0;
    Origin where;               // the template line of the <text> element
    bool fits(double tolerance = 0.5) const {
        return left >= slotLeft - tolerance && right <= slotRight + tolerance;
    }
};

// Every non-empty <text> of the picture. Throws AssetError for a bad data-slot or an SVG
// librsvg rejects.
std::vector<TextExtent> measureTexts(const Expanded& svg, const std::string& frameName);

}  // namespace assetc
