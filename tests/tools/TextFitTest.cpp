// Every text of every picture, in both languages, stays inside its slot (data-slot="left
// right" on the <text>) or, without one, inside the picture; measured as librsvg lays it out.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/assetc/AssetError.h"
#include "tools/assetc/Manifest.h"
#include "tools/assetc/TextFit.h"

using namespace assetc;

namespace {

// Expands the text first, because the expanded form carries the line origins that let each extent
// name its template line.
std::vector<TextExtent> measure(const std::string& svg) {
    TemplateEngine engine(std::string(SKYBOLT_TEST_DATA) + "/tools/basic");
    return measureTexts(engine.expandText(svg, "t.svg", {}), "t");
}

std::string svgWith(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"40\">\n" + body + "\n</svg>\n";
}

TEST(TextFit, MeasuresInkAgainstTheSlotOrThePicture) {
    auto fits = measure(svgWith(
        "<text x=\"10\" y=\"30\" font-family=\"DejaVu Sans\" font-size=\"20\" data-slot=\"5 120\">HORNET</text>"));
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_TRUE(fits[0].fits()) << fits[0].left << " " << fits[0].right;
    EXPECT_GT(fits[0].right - fits[0].left, 60);
    EXPECT_EQ(fits[0].where.line, 2);

    // The same word was over 60 wide above, so it can't fit the 55 between 5 and 60.
    auto over = measure(svgWith(
        "<text x=\"10\" y=\"30\" font-family=\"DejaVu Sans\" font-size=\"20\" data-slot=\"5 60\">HORNET</text>"));
    ASSERT_EQ(over.size(), 1u);
    EXPECT_FALSE(over[0].fits());

    // no slot: the picture's width; anchored at the end, the text runs off the left edge
    auto off = measure(svgWith(
        "<text x=\"30\" y=\"30\" text-anchor=\"end\" font-family=\"DejaVu Sans\" font-size=\"20\">WIDE TEXT</text>"));
    ASSERT_EQ(off.size(), 1u);
    EXPECT_FALSE(off[0].fits());
    EXPECT_LT(off[0].left, 0);

    // Chinese text is measured in its own font too
    auto cn = measure(svgWith(
        "<text x=\"10\" y=\"30\" font-family=\"WenQuanYi Micro Hei\" font-size=\"20\" data-slot=\"10 50\">战机改装</text>"));
    // Four full-width characters at size 20 take about 80, twice the 40 of the slot; the lower
    // bound of 70 shows that all four were measured.
    ASSERT_EQ(cn.size(), 1u);
    EXPECT_FALSE(cn[0].fits());
    EXPECT_GT(cn[0].right - cn[0].left, 70);
}

// A slot needs two numbers, the left one smaller. Blank text leaves no ink and gives no extent,
// and the rectangle is not measured.
TEST(TextFit, BadSlotAndEmptyTexts) {
    EXPECT_THROW(measure(svgWith("<text x=\"1\" y=\"20\" data-slot=\"9\">A</text>")), AssetError);
    EXPECT_THROW(measure(svgWith("<text x=\"1\" y=\"20\" data-slot=\"9 3\">A</text>")), AssetError);
    EXPECT_TRUE(measure(svgWith("<text x=\"1\" y=\"20\"> </text><rect width=\"3\" height=\"3\"/>")).empty());
}

TEST(TextFit, EveryTextOfTheArtFitsInBothLanguages) {
    const std::string assets = SKYBOLT_ASSETS;
    ManifestReader reader;
    reader.addFolder(assets);
    Manifest manifest = reader.finish();
    TemplateEngine engine(assets);
    // Points into manifest, which must outlive this list and stay unchanged while it is used.
    std::vector<const FrameSpec*> frames;
    for (const SheetSpec& sheet : manifest.sheets)
        for (const FrameSpec& f : sheet.frames) frames.push_back(&f);
    for (const PictureSpec& p : manifest.pictures) frames.push_back(&p.frame);

    // Collects every misfit so that one run reports them all.
    std::ostringstream faults;
    int texts = 0;
    for (const FrameSpec* f : frames) {
        for (const TextExtent& e : measureTexts(engine.expandFile(f->src, f->params), f->name)) {
            ++texts;
            if (e.fits()) continue;
            faults << f->name << " (" << e.where.file << ":" << e.where.line << ") \"" << e.text << "\" spans "
                   << e.left << "-" << e.right << ", slot " << e.slotLeft << "-" << e.slotRight << "\n";
        }
    }
    // Guards against a pass with next to nothing measured, as when the manifest yields no frames.
    EXPECT_GT(texts, 100);
    EXPECT_TRUE(faults.str().empty()) << faults.str();
}

}  // namespace
