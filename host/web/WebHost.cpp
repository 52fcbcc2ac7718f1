#include "host/web/WebHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/MixerAudioBackend.h"
#include "engine/services/ResourceArrival.h"
#include "engine/services/Store.h"
#include "game/app/GameView.h"
#include "game/app/HostBridge.h"
#include "game/app/HostPaths.h"
#include "game/app/NativeEntry.h"
#include "host/desktop/Controls.h"
#include "host/desktop/KeyMap.h"

// The saves folder lives in IndexedDB: read into memory before the game
// starts, written back after each save. One write runs at a time; a save
// that comes during one is written when it ends.
EM_JS(void, skybolt_mount_saves, (const char* folder), {
    const path = UTF8ToString(folder);
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) {
        if (err) console.warn('skybolt: saved games could not be read', err);
        Module['_skybolt_saves_ready']();
    });
});

EM_JS(void, skybolt_store_saves, (), {
    if (Module.skyboltSaving) { Module.skyboltSaveAgain = true; return; }
    Module.skyboltSaving = true;
    const write = function() {
        FS.syncfs(false, function(err) {
            if (err) console.warn('skybolt: the game could not be saved', err);
            if (Module.skyboltSaveAgain) { Module.skyboltSaveAgain = false; write(); return; }
            Module.skyboltSaving = false;
        });
    };
    write();
});

// The rest of the resources, behind the start scene's: fetched now, without
// holding the game up.
EM_JS(void, skybolt_fetch_rest, (), {
    const script = document.createElement('script');
    script.src = 'skybolt-rest.js';
    document.body.appendChild(script);
});

// The browser's back gesture or button is the back key: the page keeps one
// history entry of its own to come back to.
// The page hidden or shown, at once: a hidden page gets no animation frames,
// so SDL's own events would only come when it is shown again.
EM_JS(void, skybolt_watch_visibility, (), {
    document.addEventListener('visibilitychange', function() {
        Module['_skybolt_visibility'](document.hidden ? 1 : 0);
    });
});

EM_JS(void, skybolt_watch_history_back, (), {
    history.pushState({skybolt: true}, "");
    window.addEventListener('popstate', function() {
        history.pushState({skybolt: true}, "");
        Module['_skybolt_command'](0);
    });
});

namespace skybolt {
namespace {

// First run only: afterwards the player's own music option holds.
class FirstRunMusicBridge : public HostBridge {
public:
    explicit FirstRunMusicBridge(bool firstRun) : firstRun_(firstRun) {}
    std::optional<int> isOpenMusic() override {
        if (!firstRun_) return std::nullopt;
        return 1;
    }

private:
    bool firstRun_;
};

int64_t nowNanos() { return int64_t(emscripten_get_now() * 1e6); }

constexpr float kStepSeconds = 1.f / 60.f;

}  // namespace

WebHost& WebHost::shared() {
    static WebHost host;
    return host;
}

void WebHost::NativeSink::hostAction(int action) { nativeHostAction(action); }
void WebHost::NativeSink::backKey() { nativeBackKey(); }
void WebHost::NativeSink::steer(engine::Vec2 d) { nativeSteer(d.x, d.y); }

void WebHost::start() { skybolt_mount_saves(kSavesFolder); }

void WebHost::savesReady() {
    if (started_) return;
    useResources(kResourcesFolder);
    engine::ResourceArrival::setArriving(!resourcesComplete());
    if (engine::ResourceArrival::arriving()) skybolt_fetch_rest();
    engine::Store& store = engine::Store::shared();
    store.open(kSavesFolder);
    store.setSavedHook([] { skybolt_store_saves(); });
    setHostBridge(std::make_shared<FirstRunMusicBridge>(store.entries().empty()));

    // Touches come as fingers only, not also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    renderer_ = engine::Renderer::createWindowed("Skybolt", 480, 800, false);
    if (!renderer_) {
        std::fprintf(stderr, "skybolt: the canvas cannot be drawn on\n");
        return;
    }
    renderer_->setLetterbox(true);
    nativeSetFrameTime(kStepSeconds);
    skybolt_watch_history_back();
    skybolt_watch_visibility();
    nativeInit(480, 800);
    started_ = true;
    // On the page's animation frames; the call returns and the page stays live.
    emscripten_set_main_loop(&WebHost::frameThunk, 0, 0);
}

const char* WebHost::drawing() const {
    if (!renderer_) return "";
    return renderer_->drawsWithRasteriser() ? "rasteriser" : "webgl";
}

void WebHost::frameThunk() { shared().frame(); }

bool WebHost::resourcesComplete() const {
    return ::access((std::string(kResourcesFolder) + "/.complete").c_str(), F_OK) == 0;
}

void WebHost::frame() {
    if (engine::ResourceArrival::arriving() && resourcesComplete()) engine::ResourceArrival::setArriving(false);
    pollEvents();
    if (hidden_) return;
    const double start = emscripten_get_now();
    const int steps = scheduler_.stepsFor(nowNanos());
    for (int i = 0; i < steps; ++i) step();
    draw();
    ++frames_;
    const double end = emscripten_get_now();
    lastFrameMillis_ = end - start;
    if (frames_ == 1) {
        firstFrameAt_ = end;
        // Sound after the first picture: opening it costs tens of ms, and the
        // start scene plays nothing (its sounds come with the second package).
        if (auto mixer = engine::createMixerAudioBackend()) engine::Audio::shared().setBackend(std::move(mixer));
    }
}

void WebHost::step() {
    if (tapUpPending_) {
        tapUpPending_ = false;
        touch(Kind::Up, tapAt_);
    }
    controls_.beforeStep();
    nativeStep();
}

void WebHost::draw() {
    engine::Canvas& canvas = renderer_->beginFrame();
    nativeDraw(canvas);
    renderer_->endFrame();
}

std::optional<engine::Vec2> WebHost::toLogical(float x, float y) const {
    SDL_Window* window = SDL_GetWindowFromID(renderer_->windowId());
    int w = 480, h = 800;
    if (window) SDL_GetWindowSize(window, &w, &h);
    const engine::PixelRect r = engine::letterbox(w, h);
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    const float lx = (x - float(r.x)) * 480.f / float(r.width);
    const float ly = 800.f - (y - float(r.y)) * 800.f / float(r.height);
    if (lx < 0.f || lx > 480.f || ly < 0.f || ly > 800.f) return std::nullopt;
    return engine::Vec2{lx, ly};
}

void WebHost::touch(Kind kind, engine::Vec2 p) {
    const engine::Vec2 s = GameView::shared().toSurface(p.x, p.y);
    const int phase = kind == Kind::Down ? TOUCH_BEGAN : kind == Kind::Move ? TOUCH_MOVED : TOUCH_ENDED;
    nativeTouch(phase, s.x, s.y);
}

void WebHost::back() { nativeBackKey(); }

void WebHost::tilt(float x, float y, float z) {
    nativeAccelerometer(x, y, z, engine::Director::shared().totalTime());
}

void WebHost::setHidden(bool hidden) {
    if (hidden == hidden_ || !started_) return;
    hidden_ = hidden;
    if (hidden) {
        // A battle opens its pause menu, as when the window loses focus.
        nativeHostAction(HOST_FOCUS_LOST);
        nativeOnPause();
    } else {
        scheduler_.restart();  // the time away is not played
        nativeOnResume();
    }
}

void WebHost::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(&e);
}

void WebHost::handleEvent(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int64_t id = int64_t(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN && finger_) break;
        if (e.type != SDL_FINGERDOWN && finger_ != id) break;
        SDL_Window* window = SDL_GetWindowFromID(renderer_->windowId());
        int w = 480, h = 800;
        if (window) SDL_GetWindowSize(window, &w, &h);
        const std::optional<engine::Vec2> p = toLogical(e.tfinger.x * float(w), e.tfinger.y * float(h));
        if (e.type == SDL_FINGERDOWN) {
            if (!p) break;
            finger_ = id;
            touch(Kind::Down, *p);
        } else if (e.type == SDL_FINGERMOTION) {
            if (p) touch(Kind::Move, *p);
        } else {
            finger_.reset();
            touch(Kind::Up, p.value_or(engine::Vec2{
                std::clamp(e.tfinger.x, 0.f, 1.f) * 480.f, 800.f - std::clamp(e.tfinger.y, 0.f, 1.f) * 800.f}));
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        const std::optional<engine::Vec2> p = toLogical(float(e.button.x), float(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            if (!p || mouseDown_) break;
            mouseDown_ = true;
            touch(Kind::Down, *p);
        } else if (mouseDown_) {
            mouseDown_ = false;
            if (p) touch(Kind::Up, *p);
            else touch(Kind::Up, {0.f, 0.f});
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
            if (const std::optional<engine::Vec2> p = toLogical(float(e.motion.x), float(e.motion.y)))
                touch(Kind::Move, *p);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;
        const KeyMeaning meaning = keyMeaning(e.key.keysym.sym, e.key.keysym.mod);
        if (e.type == SDL_KEYDOWN && meaning.toggleAutopilot) {
            nativeSetAutopilot(!nativeAutopilot());
        } else if (meaning.control) {
            if (e.type == SDL_KEYDOWN) controls_.press(*meaning.control);
            else controls_.release(*meaning.control);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        // Hidden and shown come from the page's own listener (skybolt_watch_visibility).
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys let go in another window never come back as releases; a battle pauses.
            for (int c = 0; c < kControlCount; ++c) controls_.release(Control(c));
            nativeHostAction(HOST_FOCUS_LOST);
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: nativeInit(480, 800); break;  // WebGL context lost: pictures again
    default: break;
    }
}

std::string WebHost::command(const std::string& line) {
    if (!started_) return "the game has not started";
    ScriptCommand c;
    std::string error;
    if (!parseScriptLine(line, c, error)) return error;
    return execute(c);
}

std::string WebHost::execute(const ScriptCommand& c) {
    switch (c.kind) {
    case Kind::None: break;
    case Kind::Wait:
    case Kind::Frames: {
        // Run at once, without drawing: tests skip ahead quickly.
        const long long n = c.kind == Kind::Wait ? (long long)std::llround(c.seconds * 60.0) : c.frames;
        for (long long i = 0; i < n; ++i) step();
        break;
    }
    case Kind::Tap:
        touch(Kind::Down, {c.x, c.y});
        tapUpPending_ = true;
        tapAt_ = {c.x, c.y};
        break;
    case Kind::Down:
    case Kind::Move:
    case Kind::Up: touch(c.kind, {c.x, c.y}); break;
    case Kind::Tilt: tilt(c.x, c.y, 0.f); break;
    case Kind::Back: back(); break;
    case Kind::Background: setHidden(true); break;
    case Kind::Foreground: setHidden(false); break;
    case Kind::Surface: nativeInit(480, 800); break;
    case Kind::Press:
    case Kind::Release:
        if (const std::optional<Control> control = controlFromName(c.name)) {
            if (c.kind == Kind::Press) controls_.press(*control);
            else controls_.release(*control);
        }
        break;
    case Kind::Stick: controls_.stick(c.x, c.y); break;
    case Kind::FocusLost: nativeHostAction(HOST_FOCUS_LOST); break;
    case Kind::Screenshot:
        if (!engine::Renderer::screenshot(c.path, [](engine::Canvas& canvas) {
                engine::Director::shared().drawScene(canvas);
            }))
            return "cannot write the screenshot '" + c.path + "'";
        break;
    case Kind::Dump: {
        FILE* f = std::fopen(c.path.c_str(), "wb");
        if (!f) return "cannot write the dump '" + c.path + "'";
        const std::string text = nativeDump() + "\n";
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        break;
    }
    case Kind::Invincible: nativeSetInvincible(c.on); break;
    case Kind::Give: nativeGiveItem(c.item); break;
    case Kind::Gauge: nativeSetBombGauge(c.percent); break;
    case Kind::Autopilot: nativeSetAutopilot(c.on); break;
    case Kind::Quit:
    case Kind::Checkpoint: return "not available in the browser";
    }
    return {};
}

}  // namespace skybolt
