/*
 * Feeds manifest XML held in strings to ManifestReader and checks the sheets, frames and pictures
 * that come out. A reader takes one or more texts through addText, and finish then hands over the
 * merged manifest. The tests cover the expansion of series and language pairs, the parameters
 * added to each frame, and the message and line reported for faulty input. Frame name patterns are
 * also tested directly through formatFrameName.
 */
#include <gtest/gtest.h>

#include "tools/assetc/AssetError.h"
#include "tools/assetc/Manifest.h"

using namespace assetc;

namespace {

// The name given here is what errors and the `where` of each frame report as their file, so the
// tests below expect "m.xml".
Manifest read(const std::string& xml) {
    ManifestReader r;
    r.addText(xml, "m.xml");
    return r.finish();
}

// Returns a reference into `m`, so the manifest must be kept in a variable that outlives it.
const FrameSpec& frame(const Manifest& m, const std::string& name) {
    for (const SheetSpec& s : m.sheets)
        for (const FrameSpec& f : s.frames)
            if (f.name == name) return f;
    // Throwing makes a missing frame fail the test at once, with its name in the message.
    throw std::runtime_error("no frame " + name);
}

TEST(Manifest, ExpandsSeriesWithBuiltIns) {
    Manifest m = read(R"(<manifest><sheet file="p/P.png">
        <series name="Plane_%04d.png" first="1" last="5" src="plane.svg" bank="(i-3)/2"/>
        <frame name="One.png" src="one.svg" size="4"/>
    </sheet></manifest>)");
    ASSERT_EQ(m.sheets.size(), 1u);
    // Five frames from the series and the single one.
    ASSERT_EQ(m.sheets[0].frames.size(), 6u);
    EXPECT_EQ(m.sheets[0].frames[0].name, "One.png");  // sorted by name
    const FrameSpec& f = frame(m, "Plane_0004.png");
    EXPECT_EQ(f.params.at("i"), "4");
    EXPECT_EQ(f.params.at("first"), "1");
    EXPECT_EQ(f.params.at("last"), "5");
    EXPECT_EQ(f.params.at("n"), "5");
    // The position within the series, from 0 to 1: (4 - 1) / (5 - 1) = 0.75.
    EXPECT_EQ(f.params.at("t"), "0.75");
    // Attributes are stored as written; the manifest does not evaluate the expression.
    EXPECT_EQ(f.params.at("bank"), "(i-3)/2");
    EXPECT_EQ(f.params.at("lang"), "EN");
    EXPECT_EQ(f.where.line, 2);
    // A lone frame counts as a series of one, where the position formula would divide by zero; it
    // gets 0.
    EXPECT_EQ(frame(m, "One.png").params.at("t"), "0");
    EXPECT_EQ(frame(m, "One.png").params.at("n"), "1");
}

TEST(Manifest, BuildsLanguagePairs) {
    Manifest m = read(R"(<manifest><sheet file="u/U.png">
        <frame name="%sStart.png" src="b.svg" label.EN="START" label.CN="开始" color="#fff"/>
        <series name="%s%02d.png" first="1" last="2" src="n.svg" label="x" label.CN="y"/>
    </sheet></manifest>)");
    // %s doubles each entry: two frames from the first element, and two numbers in two languages
    // from the series.
    EXPECT_EQ(m.sheets[0].frames.size(), 6u);
    const FrameSpec& en = frame(m, "EN_Start.png");
    const FrameSpec& cn = frame(m, "CN_Start.png");
    EXPECT_EQ(en.params.at("label"), "START");
    EXPECT_EQ(cn.params.at("label"), "开始");
    // The XML names no font, so each language brings its own default.
    EXPECT_EQ(en.params.at("font"), "DejaVu Sans");
    EXPECT_EQ(cn.params.at("font"), "WenQuanYi Micro Hei");
    EXPECT_EQ(cn.params.at("lang"), "CN");
    EXPECT_EQ(cn.params.at("color"), "#fff");
    // A plain label serves as the fallback: EN has no label of its own and takes "x", while
    // label.CN wins for CN.
    EXPECT_EQ(frame(m, "EN_02.png").params.at("label"), "x");
    EXPECT_EQ(frame(m, "CN_02.png").params.at("label"), "y");
}

TEST(Manifest, MergesSheetsAcrossFilesAndReadsPictures) {
    ManifestReader r;
    r.addText(R"(<manifest><sheet file="a/A.png"><frame name="X.png" src="x.svg"/></sheet>
        <picture file="%sTitle.jpg" src="t.svg" quality="70"/></manifest>)", "one.xml");
    r.addText(R"(<manifest><sheet file="a/A.png"><frame name="W.png" src="w.svg"/></sheet></manifest>)", "two.xml");
    Manifest m = r.finish();
    ASSERT_EQ(m.sheets.size(), 1u);
    EXPECT_EQ(m.sheets[0].frames.size(), 2u);
    // Frames are sorted by name after merging, so W.png from the second file comes before X.png
    // from the first.
    EXPECT_EQ(m.sheets[0].frames[0].where.file, "two.xml");
    ASSERT_EQ(m.pictures.size(), 2u);
    // Pictures are in name order too, which puts the CN picture before the EN one; the quality
    // applies to both of the pair.
    EXPECT_EQ(m.pictures[0].file, "CN_Title.jpg");
    EXPECT_EQ(m.pictures[1].quality, 70);
    EXPECT_EQ(plistPathFor("a/A.png"), "a/A.plist");
}

TEST(Manifest, RejectsFaultsWithTheirLine) {
    struct Case {
        const char* xml;
        int line;
        const char* message;
    } cases[] = {
        {"<manifest>\n<sheet file=\"a/A.png\">\n<frame name=\"X.png\" src=\"x.svg\"/>\n</sheet>\n"
         "<sheet file=\"b/B.png\">\n<frame name=\"X.png\" src=\"y.svg\"/></sheet></manifest>",
         6, "duplicate frame name \"X.png\" (first at m.xml:3)"},
        {"<manifest>\n<sheet file=\"a/A.png\">\n<frame src=\"x.svg\"/></sheet></manifest>", 3,
         "<frame> needs a name attribute"},
        {"<manifest><sheet file=\"a/A.png\">\n\n<series name=\"S%d.png\" first=\"3\" last=\"1\" src=\"s.svg\"/>"
         "</sheet></manifest>",
         3, "series last (1) is before first (3)"},
        {"<manifest><sheet file=\"a/A.png\"><series name=\"S.png\" first=\"1\" last=\"2\" src=\"s.svg\"/>"
         "</sheet></manifest>",
         1, "series name \"S.png\" has no number field"},
        {"<manifest><sheet file=\"a/A.png\"><frame name=\"S%02d.png\" src=\"s.svg\"/></sheet></manifest>", 1,
         "name \"S%02d.png\" has a number field; use <series>"},
        {"<manifest><sheet file=\"a/A.png\"><series name=\"S%d_%d.png\" first=\"1\" last=\"1\" src=\"s.svg\"/>"
         "</sheet></manifest>",
         1, "name \"S%d_%d.png\" has more than one number field"},
        {"<manifest>\n<image file=\"a.png\"/></manifest>", 2, "unknown element <image> in <manifest>"},
        {"<manifest><sheet file=\"a/A.jpg\"/></manifest>", 1, "a sheet file must end in .png"},
        {"<manifest>\n<picture file=\"a.png\" src=\"a.svg\" quality=\"101\"/></manifest>", 2,
         "quality must be 1 to 100"},
        {"<manifest>\n<sheet file=\"a/A.png\" faintest=\"256\"/></manifest>", 2, "faintest must be 0 to 255"},
        {"<manifest>\n<sheet file=\"a/A.png\">\n</manifest>", 3, ""},  // bad XML
    };
    for (const Case& c : cases) {
        try {
            read(c.xml);
            ADD_FAILURE() << c.xml;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), "m.xml");
            EXPECT_EQ(e.line(), c.line) << c.xml;
            // An empty message marks XML that the parser itself rejects; only its file and line
            // are checked, not the parser's wording.
            if (*c.message) {
                EXPECT_EQ(std::string(e.what()), c.message) << c.xml;
            }
        }
    }
}

TEST(Manifest, FormatsFrameNames) {
    struct Case {
        const char* pattern;
        const char* prefix;
        bool hasIndex;
        long index;
        // The width counts the minus sign, so %03d turns -2 into "-02". A width without 0 pads
        // with spaces, a number that is too long is never cut, and %% yields one percent sign.
        const char* expected;
    } cases[] = {
        {"Plane_%04d.png", "", true, 7, "Plane_0007.png"}, {"%sStart.png", "CN_", false, 0, "CN_Start.png"},
        {"%s%02d.png", "EN_", true, 3, "EN_03.png"},       {"A%3d", "", true, 5, "A  5"},
        {"100%%.png", "", false, 0, "100%.png"},           {"N%03d", "", true, -2, "N-02"},
        {"N%d", "", true, 12345, "N12345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFrameName(c.pattern, c.prefix, c.hasIndex, c.index), c.expected) << c.pattern;
    // A conversion other than the string and decimal ones is refused, and so is a percent sign at
    // the very end.
    EXPECT_THROW(formatFrameName("A%x", "", true, 1), ExprError);
    EXPECT_THROW(formatFrameName("A%", "", false, 1), ExprError);
}

}  // namespace
