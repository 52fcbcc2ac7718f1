// The rasteriser's window on a real X server (Xvfb, started by the test;
// skipped where it is not installed): frames reach the window through the
// server's shared memory, in the window's byte order, between black bars.

#include "engine/render/ShmFramebuffer.h"

// GoogleTest before X11's headers (SDL_syswm.h brings them), whose macros clash with its names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/render/Renderer.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(SKYBOLT_HAVE_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
// SDL's X11 video starts D-Bus, which keeps a buffer for the life of the
// process; LeakSanitizer would report it at exit though none of it is ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

using namespace engine;

namespace {

// An X server of the test's own, on a display nobody holds.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const int first = 400 + int(getpid() % 100);
        for (int n = first; n < first + 20 && name_.empty(); ++n) {
            if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
            const std::string name = ":" + std::to_string(n);
            const char* argv[] = {"Xvfb", name.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            const bool spawned =
                posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ) == 0;
            posix_spawn_file_actions_destroy(&actions);
            if (!spawned) return;  // no Xvfb here
            // Ready once it takes a connection; gone if another server took the display first.
            for (int attempt = 0; attempt < 250 && name_.empty(); ++attempt) {
                if (Display* d = XOpenDisplay(name.c_str())) {
                    XCloseDisplay(d);
                    name_ = name;
                } else if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = 0;
                    break;
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
            if (name_.empty() && pid_ > 0) stop();
        }
    }
    ~VirtualDisplay() { stop(); }
    const std::string& name() const { return name_; }

private:
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    pid_t pid_ = 0;
    std::string name_;
};

// An environment variable set for one scope.
class Setting {
public:
    Setting(const char* name, const std::string& value) : name_(name) {
        if (const char* v = std::getenv(name)) before_ = v, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~Setting() {
        if (had_) setenv(name_, before_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string before_;
    bool had_ = false;
};

}  // namespace

TEST(ShmFramebuffer, FramesReachAnXWindowBetweenBarsInItsOwnOrder) {
    VirtualDisplay server;
    if (server.name().empty()) GTEST_SKIP() << "no Xvfb to be had";
    const Setting display("DISPLAY", server.name());
    const Setting driver("SDL_VIDEODRIVER", "x11");
    auto r = Renderer::createWindowed("test", 300, 200, false, Renderer::Drawing::Rasteriser);
    ASSERT_TRUE(r) << "display " << server.name();
    SDL_Window* window = SDL_GetWindowFromID(r->windowId());
    EXPECT_TRUE(ShmFramebuffer::create(window));
    EXPECT_EQ(pictureOrder(), PixelOrder::Bgra);  // what a 24-bit Xvfb holds
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    Display* x = XOpenDisplay(server.name().c_str());
    ASSERT_TRUE(x);
    r->setLetterbox(true);
    // The server shows it when it gets to it: read until it does (or give up).
    unsigned long seen[4] = {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        Canvas& c = r->beginFrame();
        c.fillRect(Rect(0, 0, 480, 800), Color4B{255, 255, 255, 255});
        c.fillRect(Rect(0, 0, 480, 400), Color4B{250, 20, 10, 255});  // the lower half red
        r->endFrame();
        r->onSurfaceExposed();  // the next round shows the held frame again
        XSync(x, False);
        // 200 high: a 120 x 200 picture from x = 90 to 209.
        if (XImage* image = XGetImage(x, info.info.x11.window, 0, 0, 300, 200, AllPlanes, ZPixmap)) {
            const int points[4][2] = {{89, 100}, {90, 50}, {209, 150}, {210, 100}};
            for (int i = 0; i < 4; ++i) seen[i] = XGetPixel(image, points[i][0], points[i][1]) & 0xffffff;
            XDestroyImage(image);
        }
        if (seen[1] == 0xffffff && seen[2] == 0xfa140a) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(x);
    EXPECT_EQ(seen[0], 0x000000u);
    EXPECT_EQ(seen[1], 0xffffffu);
    EXPECT_EQ(seen[2], 0xfa140au);  // red 250, green 20, blue 10
    EXPECT_EQ(seen[3], 0x000000u);
    r.reset();
    EXPECT_EQ(pictureOrder(), PixelOrder::Rgba);  // as it was before the window
}

#endif
