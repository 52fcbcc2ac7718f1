// The level maps are stacked vertically and scroll without end, so the top pixel
// row of every "LevelMapNN.png" frame must continue its bottom row. The seam is
// compared with the ordinary change between two adjacent rows inside the tile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include <pugixml.hpp>

#include "tools/assetc/Image.h"
#include "tools/assetc/ImageFile.h"

namespace fs = std::filesystem;

namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Mean absolute difference of the colour channels of rows ya and yb of the frame.
double rowDifference(const assetc::Image& img, const Rect& r, int ya, int yb) {
    double sum = 0;
    for (int x = r.x; x < r.x + r.w; ++x) {
        const uint8_t* a = img.at(x, r.y + ya);
        const uint8_t* b = img.at(x, r.y + yb);
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a[c]) - int(b[c]));
    }
    return sum / (3.0 * r.w);
}

TEST(MapSeam, TopRowContinuesBottomRow) {
    const fs::path resources(SKYBOLT_BUILD_RESOURCES);
    const std::regex mapName("LevelMap\\d\\d\\.png");
    int maps = 0;
    for (const auto& e : fs::recursive_directory_iterator(resources)) {
        if (e.path().extension() != ".plist") continue;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(e.path().c_str())) << e.path();
        pugi::xml_node sheet = doc.child("sheet");
        assetc::Image img;
        bool loaded = false;
        for (pugi::xml_node f : sheet.children("frame")) {
            const std::string name = f.attribute("name").value();
            if (!std::regex_match(name, mapName)) continue;
            if (!loaded) {
                std::string error;
                const fs::path png = e.path().parent_path() / sheet.attribute("texture").value();
                ASSERT_TRUE(assetc::readPng(png.string(), img, error)) << png << ": " << error;
                loaded = true;
            }
            const Rect r{f.attribute("x").as_int(), f.attribute("y").as_int(), f.attribute("w").as_int(),
                         f.attribute("h").as_int()};
            ASSERT_GT(r.h, 2) << name;
            ASSERT_LE(r.x + r.w, img.width) << name;
            ASSERT_LE(r.y + r.h, img.height) << name;
            double inner = 0;
            for (int y = 0; y + 1 < r.h; ++y) inner += rowDifference(img, r, y, y + 1);
            inner /= r.h - 1;
            const double seam = rowDifference(img, r, r.h - 1, 0);
            // A seam may be as rough as a busy stretch of the tile, not rougher.
            EXPECT_LE(seam, 1.5 * inner + 2.0) << name << ": seam " << seam << ", adjacent rows " << inner;
            std::printf("%s: seam %.2f, adjacent rows %.2f\n", name.c_str(), seam, inner);
            ++maps;
        }
    }
    EXPECT_GE(maps, 4) << "map frames found in " << resources;
}

}  // namespace
