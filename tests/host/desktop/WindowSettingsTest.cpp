// The window's size and full-screen choice survive a restart; damaged values fall back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Renderer.h"
#include "host/desktop/WindowSettings.h"
#include "tests/engine/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using skybolt::WindowSettings;

class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
    }
    void write(const std::string& text) { std::ofstream(dir_.file(WindowSettings::kFileName)) << text; }

    TempDir dir_;
};

TEST_F(WindowSettingsTest, WhatIsSavedIsLoaded) {
    EXPECT_EQ(WindowSettings::load(dir_.path()), WindowSettings{});  // no file yet
    WindowSettings s;
    s.width = 720;
    s.height = 1200;
    s.fullscreen = true;
    ASSERT_TRUE(s.save(dir_.path()));
    EXPECT_EQ(WindowSettings::load(dir_.path()), s);
    EXPECT_FALSE(fs::exists(dir_.file("window.ini.tmp")));
    // Into a data folder that does not exist yet.
    ASSERT_TRUE(s.save(dir_.path() + "/new/folder"));
    EXPECT_EQ(WindowSettings::load(dir_.path() + "/new/folder"), s);
}

TEST_F(WindowSettingsTest, ADamagedValueFallsBackToItsDefault) {
    struct Case {
        const char* text;
        int width, height;
        bool fullscreen;
    };
    const Case cases[] = {
        {"width=600\nheight=900\nfullscreen=1\n", 600, 900, true},
        {"width=600\r\nheight=900\r\nfullscreen=0\r\n", 600, 900, false},
        {"width=abc\nheight=900\nfullscreen=1\n", 480, 800, true},      // the size is one value
        {"width=600\nheight=9e9\n", 480, 800, false},
        {"width=10\nheight=20\n", 480, 800, false},                     // too small to play in
        {"width=-600\nheight=900\n", 480, 800, false},
        {"width=99999999999999999999\nheight=900\n", 480, 800, false},
        {"width=600\nheight=900\nfullscreen=yes\n", 600, 900, false},
        {"\x01\x02garbage\n\n=\nwidth\n", 480, 800, false},
        {"", 480, 800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write(c.text);
        const WindowSettings s = WindowSettings::load(dir_.path());
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.fullscreen, c.fullscreen);
    }
}

// The mouse is in window points, whatever the pixel density; the renderer
// maps them onto the logical screen by the window's size alone.
TEST(SurfaceScale, AMouseLandsOnTheSameLogicalPointAtAnyWindowSize) {
    auto renderer = engine::Renderer::createHeadless();
    struct Case {
        int windowW, windowH;
    };
    // The design size, larger, and a window stretched off the 3:5 shape.
    for (const Case c : {Case{480, 800}, Case{600, 1000}, Case{1000, 800}}) {
        renderer->onSurfaceResized(c.windowW, c.windowH);
        const engine::Vec2 centre = renderer->toLogical(c.windowW / 2, c.windowH / 2);
        const engine::Vec2 quarter = renderer->toLogical(c.windowW / 4, c.windowH * 3 / 4);
        EXPECT_NEAR(centre.x, 240.f, 1e-3f);
        EXPECT_NEAR(centre.y, 400.f, 1e-3f);
        EXPECT_NEAR(quarter.x, 120.f, 1e-3f);
        EXPECT_NEAR(quarter.y, 200.f, 1e-3f);
    }
}

}  // namespace
