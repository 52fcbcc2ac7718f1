#include "host/desktop/DesktopHost.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Device.h"
#include "engine/services/MixerAudioBackend.h"
#include "engine/services/Store.h"
#include "game/state/GameClock.h"
#include "game/app/GameView.h"
#include "game/app/HostBridge.h"
#include "game/app/HostPaths.h"
#include "game/app/NativeEntry.h"

#ifndef SKYBOLT_BUILD_RESOURCES
#define SKYBOLT_BUILD_RESOURCES ""
#endif
#ifndef SKYBOLT_INSTALL_RESOURCES
#define SKYBOLT_INSTALL_RESOURCES ""
#endif

namespace skybolt {
namespace {

using Kind = ScriptCommand::Kind;

constexpr float kHeadlessFrameSeconds = 1.f / 60.f;

// The answer the player gave on the command line.
class FixedAnswerBridge : public HostBridge {
public:
    explicit FixedAnswerBridge(int answer) : answer_(answer) {}
    std::optional<int> isOpenMusic() override { return answer_; }

private:
    int answer_;
};

void makeParentFolder(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

bool writeText(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    makeParentFolder(path);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out.flush());
}

ScriptCommand command(Kind kind, float x = 0.f, float y = 0.f) {
    ScriptCommand c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    return c;
}

}  // namespace

DesktopHost::DesktopHost(HostOptions options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() {
    engine::Director::shared().setCanvasProvider(nullptr);
    recorder_.finish();
}

bool DesktopHost::setUp(int& status) {
    if (options_.seed) setFixedTimeMillis(*options_.seed);
    if (options_.language == "zh") engine::Device::setLanguage(engine::Language::Chinese);
    if (options_.language == "en") engine::Device::setLanguage(engine::Language::English);
    useResources(resolveResourcesDir(options_.resourcesDir, {SKYBOLT_BUILD_RESOURCES, SKYBOLT_INSTALL_RESOURCES}));
    if (std::string dir = resolveDataDir(options_.dataDir); !dir.empty()) engine::Store::shared().open(dir);
    setHostBridge(std::make_shared<FixedAnswerBridge>(options_.hostMusic));

    if (!options_.scriptPath.empty()) {
        if (options_.scriptPath == "-") {
            script_ = &std::cin;
        } else {
            scriptFile_ = std::make_unique<std::ifstream>(options_.scriptPath);
            if (!*scriptFile_) {
                std::fprintf(stderr, "skybolt: cannot read the script '%s'\n", options_.scriptPath.c_str());
                status = 2;
                return false;
            }
            script_ = scriptFile_.get();
        }
    }
    std::string header = "recorded by skybolt --record";
    if (options_.seed) header += "; replay with --seed " + std::to_string(*options_.seed);
    if (!options_.recordPath.empty() && !recorder_.open(options_.recordPath, header)) {
        std::fprintf(stderr, "skybolt: cannot write the recording '%s'\n", options_.recordPath.c_str());
        status = 2;
        return false;
    }

    if (options_.headless) {
        renderer_ = engine::Renderer::createHeadless();
        surfaceWidth_ = options_.windowWidth;
        surfaceHeight_ = options_.windowHeight;
    } else {
        renderer_ = engine::Renderer::createWindowed("Skybolt", options_.windowWidth, options_.windowHeight,
                                                     options_.fullscreen);
        if (!renderer_) {
            std::fprintf(stderr, "skybolt: no window could be opened; try --headless\n");
            status = 1;
            return false;
        }
        surfaceWidth_ = renderer_->surfaceWidth();
        surfaceHeight_ = renderer_->surfaceHeight();
        engine::Director::shared().setCanvasProvider([this] { return canvas_; });
    }
    // Headless runs never touch a sound device: every sound is only counted.
    if (!options_.mute && !options_.headless) {
        if (auto mixer = engine::createMixerAudioBackend()) engine::Audio::shared().setBackend(std::move(mixer));
    }
    // A window steps by the measured time, except while recording: a recording
    // replays exactly only if every frame had the same length as in the replay.
    const bool fixedFrames = options_.headless || recorder_.isOpen();
    nativeSetFrameTime(fixedFrames ? kHeadlessFrameSeconds : 0.f);
    return true;
}

int DesktopHost::run() {
    int status = 0;
    if (!setUp(status)) return status;
    nativeInit(surfaceWidth_, surfaceHeight_);

    while (!quit_ && engine::Director::shared().isRunning()) {
        if (!options_.headless) pollEvents();
        if (quit_) break;
        if (tapUpPending_ && framesToRun_ == 0) {
            tapUpPending_ = false;
            touch(Kind::Up, tapX_, tapY_);
        }
        if (script_ && framesToRun_ == 0) {
            const Step step = runScript();
            if (step == Step::Fail) return 3;
            if (step == Step::Quit) break;
        }
        if (options_.headless && !script_ && framesToRun_ == 0 && !tapUpPending_) break;
        if (!options_.headless) sendTiltFromKeys();
        renderFrame();
        if (framesToRun_ > 0) --framesToRun_;
    }
    recorder_.finish();
    engine::Audio::shared().shutdown();
    return 0;
}

DesktopHost::Step DesktopHost::runScript() {
    std::string line;
    while (framesToRun_ == 0 && !tapUpPending_) {
        if (!std::getline(*script_, line)) {
            script_ = nullptr;  // headless runs end here; a window keeps playing
            return Step::Continue;
        }
        ++scriptLine_;
        ScriptCommand c;
        std::string error;
        if (!parseScriptLine(line, c, error)) {
            std::fprintf(stderr, "script:%lld: %s\n", scriptLine_, error.c_str());
            return Step::Fail;
        }
        const Step step = execute(c);
        if (step != Step::Continue) return step;
    }
    return Step::Continue;
}

DesktopHost::Step DesktopHost::execute(const ScriptCommand& c) {
    switch (c.kind) {
    case Kind::None: break;
    case Kind::Wait: framesToRun_ = (long long)std::llround(c.seconds * 60.0); break;
    case Kind::Frames: framesToRun_ = c.frames; break;
    case Kind::Tap:
        touch(Kind::Down, c.x, c.y);
        tapUpPending_ = true;
        tapX_ = c.x;
        tapY_ = c.y;
        framesToRun_ = 1;
        break;
    case Kind::Down:
    case Kind::Move:
    case Kind::Up: touch(c.kind, c.x, c.y); break;
    case Kind::Tilt: tilt(c.x, c.y); break;
    case Kind::Back: backKey(); break;
    case Kind::Background: background(); break;
    case Kind::Foreground: foreground(); break;
    case Kind::Surface: surfaceRecreated(); break;
    case Kind::Screenshot:
        makeParentFolder(c.path);
        if (!engine::Renderer::screenshot(c.path, [](engine::Canvas& canvas) {
                engine::Director::shared().drawScene(canvas);
            })) {
            std::fprintf(stderr, "script:%lld: cannot write the screenshot '%s'\n", scriptLine_, c.path.c_str());
            return Step::Fail;
        }
        break;
    case Kind::Dump:
        if (!writeText(c.path, nativeDump() + "\n")) {
            std::fprintf(stderr, "script:%lld: cannot write the dump '%s'\n", scriptLine_, c.path.c_str());
            return Step::Fail;
        }
        break;
    case Kind::Quit: return Step::Quit;
    }
    return Step::Continue;
}

void DesktopHost::renderFrame() {
    if (renderer_->isHeadless()) {
        nativeRender();
    } else {
        canvas_ = &renderer_->beginFrame();
        nativeRender();
        canvas_ = nullptr;
        renderer_->endFrame();
        // Hidden or minimised: no vsync to pace the loop.
        if (inBackground_) SDL_Delay(16);
    }
    recorder_.frame();
}

void DesktopHost::touch(Kind kind, float lx, float ly) {
    const engine::Vec2 p = GameView::shared().toSurface(lx, ly);
    const int phase = kind == Kind::Down ? TOUCH_BEGAN : kind == Kind::Move ? TOUCH_MOVED : TOUCH_ENDED;
    nativeTouch(phase, p.x, p.y);
    recorder_.record(command(kind, lx, ly));
}

void DesktopHost::tilt(float x, float y) {
    nativeAccelerometer(x, y, 0.f, engine::Director::shared().totalTime());
    recorder_.record(command(Kind::Tilt, x, y));
}

void DesktopHost::backKey() {
    nativeBackKey();
    recorder_.record(command(Kind::Back));
}

void DesktopHost::background() {
    inBackground_ = true;
    nativeOnPause();
    recorder_.record(command(Kind::Background));
}

void DesktopHost::foreground() {
    inBackground_ = false;
    nativeOnResume();
    recorder_.record(command(Kind::Foreground));
}

void DesktopHost::surfaceRecreated() {
    // The library's re-initialisation reloads every texture itself.
    nativeInit(surfaceWidth_, surfaceHeight_);
    recorder_.record(command(Kind::Surface));
}

void DesktopHost::sendTiltFromKeys() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const int right = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D];
    const int left = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A];
    const int up = keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W];
    const int down = keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S];
    const float x = float(right - left), y = float(up - down);
    const bool held = right || left || up || down;
    if (held) {
        tilt(x, y);  // one sample every frame while a key is held
    } else if (tilting_) {
        tilt(0.f, 0.f);  // and one level sample when the last is released
    }
    tilting_ = held;
}

void DesktopHost::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT: handleWindowEvent(&e); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            surfaceRecreated();  // the GPU copies of the pictures are gone
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
                renderer_->toggleFullscreen();
            } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
                       e.key.keysym.sym == SDLK_BACKSPACE) {
                backKey();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            {
                const engine::Vec2 p = GameView::shared().toLogical(float(e.button.x), float(e.button.y));
                touch(Kind::Down, p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) {
                const engine::Vec2 p = GameView::shared().toLogical(float(e.motion.x), float(e.motion.y));
                touch(Kind::Move, p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            {
                const engine::Vec2 p = GameView::shared().toLogical(float(e.button.x), float(e.button.y));
                touch(Kind::Up, p.x, p.y);
            }
            break;
        default: break;
        }
    }
}

void DesktopHost::handleWindowEvent(const void* event) {
    const SDL_WindowEvent& w = static_cast<const SDL_Event*>(event)->window;
    switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        if (!inBackground_) background();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        if (inBackground_) foreground();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        surfaceWidth_ = w.data1;
        surfaceHeight_ = w.data2;
        renderer_->onSurfaceResized(w.data1, w.data2);
        nativeResize(w.data1, w.data2);
        break;
    default: break;
    }
}

}  // namespace skybolt
