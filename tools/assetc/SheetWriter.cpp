/*
 * Produces the two halves of a packed sheet from the same PlacedFrame list: the picture and the
 * text that locates each frame in it. The rectangles written to the text exclude the repeated edge
 * pixels.
 */
#include "tools/assetc/SheetWriter.h"

#include <algorithm>
#include <cstring>

#include "tools/assetc/Template.h"

namespace assetc {

// Each image must be at least as large as its rectangle, whose size sets which texels are read.
Image composeSheet(int width, int height, const std::vector<PlacedFrame>& frames) {
    Image sheet(width, height);
    for (const PlacedFrame& f : frames) {
        const Image& src = *f.image;
        const PackRect& r = f.rect;
        for (int y = -kExtrusion; y < r.h + kExtrusion; ++y) {
            // For height 10, y runs from -1 to 10 and reads rows 0 and 9 at the ends; x does
            // likewise, so corners are filled too.
            int sy = std::clamp(y, 0, r.h - 1);
            int dy = r.y + y;
            if (dy < 0 || dy >= height) continue;
            for (int x = -kExtrusion; x < r.w + kExtrusion; ++x) {
                int dx = r.x + x;
                if (dx < 0 || dx >= width) continue;
                std::memcpy(sheet.at(dx, dy), src.at(std::clamp(x, 0, r.w - 1), sy), 4);
            }
        }
    }
    return sheet;
}

std::string plistText(const std::string& texture, int width, int height, std::vector<PlacedFrame> frames) {
    // Sorts the function's own copy, leaving the caller's order alone.
    std::sort(frames.begin(), frames.end(),
              [](const PlacedFrame& a, const PlacedFrame& b) { return a.name < b.name; });
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<sheet texture=\"" + xmlEscape(texture) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\">\n";
    for (const PlacedFrame& f : frames) {
        out += "  <frame name=\"" + xmlEscape(f.name) + "\" x=\"" + std::to_string(f.rect.x) + "\" y=\"" +
               std::to_string(f.rect.y) + "\" w=\"" + std::to_string(f.rect.w) + "\" h=\"" +
               std::to_string(f.rect.h) + "\"/>\n";
    }
    out += "</sheet>";
    return out;
}

}  // namespace assetc
