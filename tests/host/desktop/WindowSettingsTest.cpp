// The window's size and full-screen choice survive a restart; damaged values fall back.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/TextureFile.h"
#include "engine/render/Renderer.h"
#include "host/desktop/WindowSettings.h"
#include "tests/engine/support/TempDir.h"
#include "tests/support/TextFile.h"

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

TEST_F(WindowSettingsTest, OnlyASmallRegularFileIsRead) {
    const std::string path = dir_.file(WindowSettings::kFileName);
    // A FIFO would wait for a writer forever; a device would never end.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(WindowSettings::load(dir_.path()), WindowSettings{});
    fs::remove(path);
    fs::create_symlink("/dev/zero", path);
    EXPECT_EQ(WindowSettings::load(dir_.path()), WindowSettings{});
    fs::remove(path);
    write("width=600\nheight=900\n" + std::string(8192, '#'));
    EXPECT_EQ(WindowSettings::load(dir_.path()), WindowSettings{});
}

TEST_F(WindowSettingsTest, SavingNeverWritesThroughAPlantedTemporaryName) {
    std::ofstream(dir_.file("victim")) << "precious";
    fs::create_symlink(dir_.file("victim"), dir_.file("window.ini.tmp"));
    WindowSettings s;
    s.width = 600;
    s.height = 900;
    ASSERT_TRUE(s.save(dir_.path()));
    EXPECT_EQ(readFile(dir_.file("victim")), "precious");
    EXPECT_FALSE(fs::is_symlink(dir_.file(WindowSettings::kFileName)));
    EXPECT_EQ(WindowSettings::load(dir_.path()), s);
    // A FIFO under the old fixed name, or a link in the file's own place, changes nothing either.
    fs::remove(dir_.file("window.ini.tmp"));
    ASSERT_EQ(::mkfifo(dir_.file("window.ini.tmp").c_str(), 0644), 0);
    fs::remove(dir_.file(WindowSettings::kFileName));
    fs::create_symlink(dir_.file("victim"), dir_.file(WindowSettings::kFileName));
    ASSERT_TRUE(s.save(dir_.path()));
    EXPECT_EQ(readFile(dir_.file("victim")), "precious");
    EXPECT_EQ(WindowSettings::load(dir_.path()), s);
}

TEST(WindowSize, FitsIntoTheDisplaysUsableArea) {
    struct Case { int w, h, usableW, usableH, wantW, wantH; };
    const Case cases[] = {
        {16384, 16384, 1280, 1024, 1280, 1024},
        {480, 800, 1280, 1024, 480, 800},
        {480, 800, 1024, 768, 480, 768},
        {480, 800, 0, 0, 480, 800},   // the display's size is unknown
        {480, 800, 20, 30, 48, 80},    // never below a playable size
    };
    for (const Case& c : cases) {
        WindowSettings s;
        s.width = c.w;
        s.height = c.h;
        s.fitInto(c.usableW, c.usableH);
        EXPECT_EQ(s.width, c.wantW) << c.w << "x" << c.h << " on " << c.usableW << "x" << c.usableH;
        EXPECT_EQ(s.height, c.wantH) << c.w << "x" << c.h << " on " << c.usableW << "x" << c.usableH;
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

// A desktop's window letterboxes: the mouse lands on the picture inside its bars.
TEST(SurfaceScale, TheMouseLandsOnThePictureInsideItsBars) {
    auto renderer = engine::Renderer::createHeadless();
    renderer->setLetterbox(true);
    struct Case {
        int windowW, windowH;
        bool integer;
        engine::PixelRect picture;
    };
    const Case cases[] = {
        {480, 800, false, {0, 0, 480, 800}},
        {1000, 600, false, {320, 0, 360, 600}},     // pillarbox
        {1280, 1024, false, {333, 0, 614, 1024}},   // full screen on a 5:4 monitor
        {1280, 1024, true, {400, 112, 480, 800}},   // whole scales only: 1x
        {600, 2000, false, {0, 500, 600, 1000}},    // letterbox
        {2000, 3600, true, {40, 200, 1920, 3200}},  // 4.17x rounded down to 4x
        {300, 400, true, {30, 0, 240, 400}},        // below 1x: not rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        renderer->setIntegerScale(c.integer);
        renderer->onSurfaceResized(c.windowW, c.windowH);
        EXPECT_EQ(renderer->viewport(), c.picture);
        const engine::Vec2 mid = renderer->toLogical(c.picture.x + c.picture.width / 2, c.picture.y + c.picture.height / 2);
        const engine::Vec2 corner = renderer->toLogical(c.picture.x, c.picture.y);
        EXPECT_NEAR(mid.x, 240.f, 1.f);
        EXPECT_NEAR(mid.y, 400.f, 1.f);
        EXPECT_NEAR(corner.x, 0.f, 1e-3f);
        EXPECT_NEAR(corner.y, 800.f, 1e-3f);
    }
}

}  // namespace

TEST(WindowIcon, TheBuiltResourcesHoldTheWindowsIcon) {
    // The window takes its title-bar icon from here.
    const std::optional<engine::DecodedImage> icon = engine::decodeImage(SKYBOLT_BUILD_RESOURCES "/icon/skybolt-192.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, icon->height);
    EXPECT_GE(icon->width, 32);
    EXPECT_EQ(icon->rgba.size(), std::size_t(icon->width) * std::size_t(icon->height));
}
