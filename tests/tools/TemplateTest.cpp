/*
 * Runs TemplateEngine on short texts and compares the expanded text, the errors it throws and the
 * line origins it records. Most tests go through expand, which builds a new engine on the fixture
 * folder for each call. The text itself is passed in memory under the name t.svg, which errors and
 * origins then report.
 */
#include <gtest/gtest.h>

#include "tools/assetc/AssetError.h"
#include "tools/assetc/Template.h"

using namespace assetc;

namespace {

const std::string kFixture = std::string(SKYBOLT_TEST_DATA) + "/tools/basic";

Expanded expand(const std::string& text, const Params& params = {}) {
    TemplateEngine engine(kFixture);
    return engine.expandText(text, "t.svg", params);
}

// A parameter may be an expression over others: w is 10*i = 20, and 20/3 is written with four
// decimals. A value that is no expression, such as the font name, passes through as text, escaped
// for XML.
TEST(Template, ReplacesTextAndNumbers) {
    Params p{{"i", "2"}, {"w", "10*i"}, {"label", "Tom & \"Jerry\" <3"}, {"font", "DejaVu Sans"}};
    EXPECT_EQ(expand("<a w=\"{{w}}\" h=\"{{ w / 3 }}\" f=\"{{font}}\">{{label}}</a>", p).text,
              "<a w=\"20\" h=\"6.6667\" f=\"DejaVu Sans\">Tom &amp; &quot;Jerry&quot; &lt;3</a>");
    EXPECT_EQ(expand("no tags { } }}").text, "no tags { } }}");
}

TEST(Template, ErrorsPointAtTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"a\nb\n<x y=\"{{nope}}\"/>", 3, "unknown parameter 'nope'"},
        {"a\n{{1 +}}", 2, "bad expression \"1 +\": unexpected end"},
        {"a\n\n{{ 2", 3, "'{{' without '}}'"},
        {"{{}}", 1, "empty '{{}}'"},
        {"x\n{{> parts/none.svg}}", 2, "missing include \"parts/none.svg\""},
        {"x\n{{> $nope}}", 2, "unknown parameter 'nope'"},
    };
    for (const Case& c : cases) {
        try {
            expand(c.text);
            ADD_FAILURE() << c.text;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), "t.svg") << c.text;
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST(Template, IncludesAndMapsLinesBack) {
    // parts/defs.svg has three lines; the include sits on line 2.
    Expanded out = expand("<svg>\n  {{> parts/defs.svg}} tail\n<after/>\n</svg>");
    EXPECT_NE(out.text.find("<radialGradient id=\"g\">"), std::string::npos);
    EXPECT_NE(out.text.find("</defs>\n tail\n<after/>"), std::string::npos);
    EXPECT_EQ(out.originOfLine(1).file, "t.svg");
    EXPECT_EQ(out.originOfLine(3).file, "parts/defs.svg");
    EXPECT_EQ(out.originOfLine(3).line, 2);
    Origin after = out.originOfLine(6);  // the part ends with a line break
    EXPECT_EQ(after.file, "t.svg");
    EXPECT_EQ(after.line, 3);
}

TEST(Template, IncludesTheFileAParameterNames) {
    const Params p{{"part", "parts/defs.svg"}};
    EXPECT_EQ(expand("{{> $part}}", p).text, expand("{{> parts/defs.svg}}").text);
}

TEST(Template, ErrorInsideAnIncludeNamesTheIncludedFile) {
    TemplateEngine engine(kFixture);
    try {
        engine.expandText("{{> shapes/dot.svg}}", "t.svg", {});  // dot.svg needs "radius"
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file(), "shapes/dot.svg");
        EXPECT_EQ(e.line(), 1);
    }
}

// A part that leads back to itself must end in an error, not in recursion without end.
TEST(Template, RejectsIncludeCycles) {
    TemplateEngine engine(kFixture);
    EXPECT_THROW(engine.expandText("{{> parts/loop.svg}}", "t.svg", {}), AssetError);
}

}  // namespace
