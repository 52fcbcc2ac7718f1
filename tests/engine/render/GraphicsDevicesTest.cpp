// Finding a graphics card without loading OpenGL, and the window that draws
// with the rasteriser when none is found.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/Texture.h"
#include "engine/render/GraphicsDevices.h"
#include "engine/render/Renderer.h"
#include "tests/engine/support/TempDir.h"

using namespace engine;

namespace {

// Makes a one-byte file, and its parent folders first because an ofstream creates no directories:
// "dri/by-path/pci-0000" needs both folders in place.
void touchFile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path).put('\0');
}

}  // namespace

TEST(GraphicsDevices, ACardIsADrmNodeOrNvidiasControlNode) {
    struct Case {
        const char* files[2];
        bool card;
    } cases[] = {
        {{nullptr, nullptr}, false},                     // no dri folder at all
        {{"dri/by-path/pci-0000", nullptr}, false},      // links folder only
        {{"dri/renderD128", nullptr}, true},
        {{"dri/card0", nullptr}, true},
        {{"nvidiactl", nullptr}, true},
        {{"dri/controlD64x", "nvidia-modeset"}, false},  // neither a render nor a card node
    };
    for (const Case& c : cases) {
        // A directory for each case: a card0 left from an earlier row would turn the controlD64x
        // row true.
        TempDir dev;
        for (const char* f : c.files)
            if (f) touchFile(dev.file(f));
        EXPECT_EQ(graphicsCardReachable(dev.path()), c.card) << (c.files[0] ? c.files[0] : "(empty)");
    }
    // A directory that does not exist must give a plain false; an exception here would fail the
    // test.
    EXPECT_FALSE(graphicsCardReachable("/no/such/dev"));
}

TEST(GraphicsDevices, SoftwareOpenGlRequestedByTheEnvironment) {
    struct Case {
        const char* always;
        const char* gallium;
        bool software;
    } cases[] = {
        {nullptr, nullptr, false}, {"1", nullptr, true},        {"true", nullptr, true},
        {"0", nullptr, false},     {"false", nullptr, false},   {nullptr, "llvmpipe", true},
        {nullptr, "softpipe", true}, {nullptr, "radeonsi", false}, {"", "iris", false},
    };
    for (const Case& c : cases) {
        // A null column means the variable is unset, so a value from the shell or the row before
        // cannot decide this one; the last argument 1 overwrites what is there.
        c.always ? setenv("LIBGL_ALWAYS_SOFTWARE", c.always, 1) : unsetenv("LIBGL_ALWAYS_SOFTWARE");
        c.gallium ? setenv("GALLIUM_DRIVER", c.gallium, 1) : unsetenv("GALLIUM_DRIVER");
        EXPECT_EQ(softwareOpenGlRequested(), c.software)
            << (c.always ? c.always : "-") << " " << (c.gallium ? c.gallium : "-");
    }
    // The environment belongs to the whole process, so the last row's values would otherwise reach
    // tests run later.
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    unsetenv("GALLIUM_DRIVER");
}

TEST(GraphicsDevices, RasteriserWindowPresentsWithoutVsyncAndKeepsWhatItDecoded) {
    // Set before the window is created, since SDL reads it when video starts; the 0 keeps a driver
    // already chosen outside.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto r = Renderer::createWindowed("test", 240, 400, false, Renderer::Drawing::Rasteriser);
    if (!r) GTEST_SKIP() << "no video driver";
    EXPECT_TRUE(r->drawsWithRasteriser());
    EXPECT_FALSE(r->presentWaitsForDisplay());  // the caller paces the frames
    EXPECT_GE(r->displayHz(), 30);
    Texture t("t", 1, 1, {0xff0000ffu});
    // The second frame is drawn after onSurfaceRecreated, so the checks below cover a texture used
    // on both sides of that call.
    for (int frame = 0; frame < 2; ++frame) {
        Canvas& c = r->beginFrame();
        // Two triangles sharing the diagonal from (0, 0) to (100, 100); v falls from 1 to 0 as y,
        // which points up, grows.
        const Vertex quad[6] = {{{0, 0}, 0, 1}, {{100, 0}, 1, 1},   {{100, 100}, 1, 0},
                                {{0, 0}, 0, 1}, {{100, 100}, 1, 0}, {{0, 100}, 0, 0}};
        c.drawTriangles(&t, quad, 6, Color4B{255, 255, 255, 255});
        r->endFrame();
        r->onSurfaceRecreated();
    }
    EXPECT_TRUE(t.hasPixels());
    EXPECT_EQ(t.gpuHandle, nullptr);  // never uploaded
}
