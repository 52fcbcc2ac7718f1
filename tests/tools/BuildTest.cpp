/*
 * Runs buildAssets on a small source tree and judges it by the files it leaves, the counts in its
 * report and the errors it throws. Each test works in a folder of its own that is emptied before
 * and after, and tests that change sources do so on a copy, leaving the shared fixture as it was.
 * Building twice into the same output folder shows what counts as up to date; building into
 * different folders gives trees to compare. Faulty sources must end in an AssetError that carries
 * a file and a line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <pugixml.hpp>

#include "tests/support/TextFile.h"
#include "tools/assetc/AssetError.h"
#include "tools/assetc/Build.h"
#include "tools/assetc/ImageFile.h"

using namespace assetc;
namespace fs = std::filesystem;

namespace {

const fs::path kFixture = fs::path(SKYBOLT_TEST_DATA) / "tools" / "basic";

// Every file under `dir` by relative path.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    // Keys are relative to `dir`, so trees under different roots compare equal when their files
    // and bytes match. A missing or extra file breaks the equality just as a changed byte does.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[fs::relative(e.path(), dir).generic_string()] = readFile(e.path());
    return files;
}

class BuildTest : public ::testing::Test {
protected:
    // The process id and the test name keep test programs running at the same time out of each
    // other's folders. The name is available here because gtest sets the current test before it
    // constructs the fixture.
    fs::path root = fs::temp_directory_path() /
                    ("skybolt-assetc-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing first clears what a crashed run with the same process id may have left; a folder
    // that does not exist is no error.
    void SetUp() override { fs::remove_all(root); fs::create_directories(root); }
    void TearDown() override { fs::remove_all(root); }

    BuildReport build(const fs::path& assets, const fs::path& out, int jobs = 2) {
        return buildAssets({assets.string(), out.string(), jobs, nullptr});
    }
    // A writable copy of the fixture sources.
    fs::path copyFixture() {
        fs::path assets = root / "assets";
        // Without an overwrite option this copy throws if a target file already exists, so it can
        // be used once per emptied root.
        fs::copy(kFixture, assets, fs::copy_options::recursive);
        return assets;
    }
};

TEST_F(BuildTest, SameSourcesGiveSameBytesAndASecondRunDoesNothing) {
    // One job here and four for "b": equal snapshots then show that the number of jobs does not
    // reach the output bytes.
    BuildReport first = build(kFixture, root / "a", 1);
    EXPECT_EQ(first.sheetsBuilt, 1);
    EXPECT_EQ(first.picturesBuilt, 1);
    // Six frames in the sheet and the one picture make seven.
    EXPECT_EQ(first.framesRasterised, 7);
    build(kFixture, root / "b", 4);
    auto a = snapshot(root / "a");
    EXPECT_EQ(a, snapshot(root / "b"));
    // Two empty trees would also compare equal, so the expected outputs are looked up by name.
    EXPECT_TRUE(a.count("fix/Fixture.png") && a.count("fix/Fixture.plist") && a.count("Back.jpg"));

    BuildReport again = build(kFixture, root / "a");
    EXPECT_EQ(again.sheetsBuilt + again.picturesBuilt, 0);
    EXPECT_EQ(again.framesRasterised, 0);
    // One sheet and one picture, both skipped this time; the snapshot below confirms that the
    // skipped outputs kept their bytes.
    EXPECT_EQ(again.sheetsUpToDate + again.picturesUpToDate, 2);
    EXPECT_EQ(a, snapshot(root / "a"));
}

TEST_F(BuildTest, SheetHoldsEveryFrameAtItsSize) {
    build(kFixture, root / "out");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((root / "out/fix/Fixture.plist").c_str()));
    pugi::xml_node sheet = doc.child("sheet");
    EXPECT_STREQ(sheet.attribute("texture").value(), "Fixture.png");
    Image png;
    std::string error;
    ASSERT_TRUE(readPng((root / "out/fix/Fixture.png").string(), png, error)) << error;
    // The size written in the plist must be that of the real image, since the frame rectangles
    // below are read against it.
    EXPECT_EQ(png.width, sheet.attribute("width").as_int());
    EXPECT_EQ(png.height, sheet.attribute("height").as_int());

    std::map<std::string, std::pair<int, int>> sizes;
    for (pugi::xml_node f : sheet.children("frame")) {
        sizes[f.attribute("name").value()] = {f.attribute("w").as_int(), f.attribute("h").as_int()};
        // Every frame has drawn pixels at its centre (the label's text may miss it).
        if (std::string(f.attribute("name").value()).find("Label") == std::string::npos) {
            // Index 3 is the alpha byte. For Bar_01.png, 14 by 4, the pixel tested lies 7 right
            // and 2 down from the frame's corner.
            EXPECT_GT(png.at(f.attribute("x").as_int() + f.attribute("w").as_int() / 2,
                             f.attribute("y").as_int() + f.attribute("h").as_int() / 2)[3], 0)
                << f.attribute("name").value();
        }
    }
    // Comparing whole maps also catches a missing or additional frame. The bars grow by 4 per
    // index: 14, 18, 22.
    std::map<std::string, std::pair<int, int>> expected{
        {"Bar_01.png", {14, 4}}, {"Bar_02.png", {18, 4}},    {"Bar_03.png", {22, 4}},
        {"Dot.png", {12, 12}},   {"EN_Label.png", {40, 20}}, {"CN_Label.png", {40, 20}}};
    EXPECT_EQ(sizes, expected);
}

TEST_F(BuildTest, RebuildsOnlyWhatChanged) {
    fs::path assets = copyFixture();
    build(assets, root / "out");
    std::string sheetBefore = readFile(root / "out/fix/Fixture.png");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next build reads it. Only the picture depends on this source, so the sheet has to stay
    // untouched.
    std::ofstream(assets / "shapes/back.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"40\"><rect width=\"24\" height=\"40\" "
           "fill=\"#642\"/></svg>\n";
    BuildReport r = build(assets, root / "out");
    EXPECT_EQ(r.picturesBuilt, 1);
    EXPECT_EQ(r.sheetsBuilt, 0);
    EXPECT_EQ(sheetBefore, readFile(root / "out/fix/Fixture.png"));

    // A changed include reaches the frames that use it; a deleted output is rebuilt.
    std::ofstream(assets / "parts/defs.svg") << "<defs/>\n";
    fs::remove(root / "out/Back.jpg");
    r = build(assets, root / "out");
    // The sheet is rebuilt although its own files and manifest are unchanged: the edited include
    // is enough.
    EXPECT_EQ(r.sheetsBuilt, 1);
    EXPECT_EQ(r.picturesBuilt, 1);
}

// A sheet's texels fainter than its `faintest` alpha become transparent; the rest stay as they were.
TEST_F(BuildTest, FaintestTexelsOfASheetAreMadeTransparent) {
    constexpr int kFaintest = 40;
    fs::path assets = copyFixture();
    // This first build brings the output up to date, so the single rebuilt sheet further down can
    // only come from the added attribute.
    build(assets, root / "out");
    std::string manifest = readFile(assets / "manifest/fixture.xml");
    const std::string sheet = "<sheet file=\"fix/Fixture.png\"";
    // The search text has to occur in the manifest exactly as written: if it is not found, replace
    // throws std::out_of_range and the test fails.
    manifest.replace(manifest.find(sheet), sheet.size(), sheet + " faintest=\"" + std::to_string(kFaintest) + "\"");
    std::ofstream(assets / "manifest/fixture.xml") << manifest;
    EXPECT_EQ(build(assets, root / "out").sheetsBuilt, 1);  // the threshold is part of the sheet's stamp
    // The untouched fixture gives the reference image without a threshold.
    build(kFixture, root / "before");
    Image before, after;
    std::string error;
    ASSERT_TRUE(readPng((root / "before/fix/Fixture.png").string(), before, error)) << error;
    ASSERT_TRUE(readPng((root / "out/fix/Fixture.png").string(), after, error)) << error;
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    int faint = 0;
    for (size_t i = 0; i < before.rgba.size(); i += 4) {
        const uint8_t a = before.rgba[i + 3];
        // Counts texels with alpha 1 to 39, those that the threshold really changes; fully
        // transparent ones do not count.
        faint += a > 0 && a < kFaintest;
        // The limit itself survives: alpha 39 is cleared, alpha 40 is kept. The four bytes joined
        // by OR are 0 only if colour and alpha are both gone, and i / 4 in the message is the
        // texel's index.
        if (a < kFaintest)
            EXPECT_EQ(after.rgba[i] | after.rgba[i + 1] | after.rgba[i + 2] | after.rgba[i + 3], 0) << i / 4;
        else
            EXPECT_TRUE(std::equal(&before.rgba[i], &before.rgba[i] + 4, &after.rgba[i])) << i / 4;
    }
    // Without a faint texel in the reference, the loop could pass with nothing ever cleared.
    EXPECT_GT(faint, 0) << "the fixture has faint edges to clear";
}

// An .svg picture is its template expanded, includes and parameters filled in:
// a stand-alone SVG that other programs can read.
TEST_F(BuildTest, SvgPictureIsTheExpandedTemplate) {
    fs::path assets = copyFixture();
    // A second manifest beside the fixture's own is picked up by the build without being named
    // anywhere.
    std::ofstream(assets / "manifest/more.xml")
        << "<manifest>\n<picture file=\"icon/Dot.svg\" src=\"shapes/dot.svg\" radius=\"5\"/>\n</manifest>\n";
    build(assets, root / "out");
    std::string svg = readFile(root / "out/icon/Dot.svg");
    EXPECT_EQ(svg.find("{{"), std::string::npos) << svg;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(svg.c_str())) << svg;
    // The manifest gives only radius 5; the width of 10 shows that the template's expression was
    // evaluated, not just pasted in.
    EXPECT_STREQ(doc.child("svg").attribute("width").value(), "10");
    EXPECT_STREQ(doc.child("svg").child("circle").attribute("r").value(), "5");
    EXPECT_TRUE(doc.child("svg").child("defs")) << "the include is inlined";
}

TEST_F(BuildTest, BrokenSourcesStopWithFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* where;  // file:line expected
        const char* contains;
    } cases[] = {
        {"shapes/bar.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">\n<g>\n</rect>\n</svg>\n",
         "shapes/bar.svg:3", "SVG rejected"},
        {"shapes/bar.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n</svg>\n", "shapes/bar.svg:1",
         "absolute width and height"},
        {"shapes/back.svg", "<svg width=\"{{wide}}\"/>\n", "shapes/back.svg:1", "unknown parameter 'wide'"},
        {"manifest/more.xml", "<manifest>\n<picture file=\"X.png\" src=\"shapes/gone.svg\"/>\n</manifest>\n",
         "manifest/more.xml:2", "missing source \"shapes/gone.svg\""},
        {"manifest/more.xml", "<manifest>\n<sheet file=\"fix/Other.png\">\n<frame name=\"Dot.png\" src=\"shapes/dot.svg\" "
         "radius=\"1\"/>\n</sheet></manifest>\n", "manifest/more.xml:3", "duplicate frame name"},
    };
    // Every case starts from a fresh copy, because a broken file left by the case before would be
    // reported instead, and copying over existing files throws.
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root);
        fs::path assets = copyFixture();
        // Replaces a fixture source or adds a second manifest, depending on the case. The last
        // case clashes with the Dot.png that the fixture's sheet already holds.
        std::ofstream(assets / c.file) << c.text;
        try {
            build(assets, root / "out");
            // Reached only when the build accepted the broken source.
            ADD_FAILURE() << c.where;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file() + ":" + std::to_string(e.line()), c.where) << e.describe();
            EXPECT_NE(std::string(e.what()).find(c.contains), std::string::npos) << e.describe();
        }
    }
}

TEST_F(BuildTest, OversizedSheetNamesItselfAndItsArea) {
    fs::path assets = root / "assets";
    fs::create_directories(assets / "manifest");
    std::ofstream(assets / "big.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1500\" height=\"1500\"/>";
    std::ofstream(assets / "manifest/big.xml")
        << "<manifest>\n<sheet file=\"big/Big.png\">\n"
           "<series name=\"Big%d.png\" first=\"1\" last=\"2\" src=\"big.svg\"/>\n</sheet>\n</manifest>";
    try {
        build(assets, root / "out");
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(std::string(e.what()).find("big/Big.png"), std::string::npos);
        // Each 1500-pixel frame counts as 1502 on a side, so two of them need 2 * 1502 * 1502 =
        // 4512008 pixels, and the message must contain that number.
        EXPECT_NE(std::string(e.what()).find(std::to_string(2LL * 1502 * 1502)), std::string::npos);
    }
}

}  // namespace
