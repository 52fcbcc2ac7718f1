#include "host/web/WebHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/MixerAudioBackend.h"
#include "engine/services/ResourceArrival.h"
#include "engine/services/Store.h"
#include "game/app/HostBridge.h"
#include "game/app/HostPaths.h"
#include "game/app/NativeEntry.h"
#include "game/state/HostCapabilities.h"
#include "game/state/GameClock.h"
#include "host/desktop/Checkpoint.h"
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

// Whether the page asked for the input to be recorded: Module.skyboltRecord,
// or "record" in the address's query.
EM_JS(int, skybolt_wants_recording, (), {
    return (Module['skyboltRecord'] || new URLSearchParams(location.search).has('record')) ? 1 : 0;
});

EM_JS(double, skybolt_clock_millis, (), { return Date.now(); });

// Whether the device is one that tilts: a touch screen with the motion event
// (phones and tablets). A computer's browser has the event but no sensor.
EM_JS(int, skybolt_has_motion_sensor, (), {
    const touch = navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
    return touch && typeof DeviceMotionEvent !== 'undefined' ? 1 : 0;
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

ScriptCommand scriptLine(ScriptCommand::Kind kind, float x = 0.f, float y = 0.f) {
    ScriptCommand c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    return c;
}

constexpr float kStepSeconds = 1.f / 60.f;

}  // namespace

WebHost& WebHost::shared() {
    static WebHost host;
    return host;
}

void WebHost::NativeSink::hostAction(int action) { nativeHostAction(action); }
void WebHost::NativeSink::backKey() { nativeBackKey(); }
void WebHost::NativeSink::steer(engine::Vec2 d) { nativeSteer(d.x, d.y); }

void WebHost::start() {
    // Everything that needs no saves happens while IndexedDB is read: the
    // rest of the resources start downloading and the canvas gets its context.
    useResources(kResourcesFolder);
    engine::ResourceArrival::setArriving(!resourcesComplete());
    if (engine::ResourceArrival::arriving()) skybolt_fetch_rest();
    skybolt_mount_saves(kSavesFolder);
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
}

void WebHost::savesReady() {
    // The store opens only now, from what IndexedDB held: opened earlier, its
    // first save would overwrite the player's.
    if (started_ || !renderer_) return;
    engine::Store& store = engine::Store::shared();
    store.open(kSavesFolder);
    store.setSavedHook([] { skybolt_store_saves(); });
    setHostBridge(std::make_shared<FirstRunMusicBridge>(store.entries().empty()));
    nativeSetFrameTime(kStepSeconds);
    // A phone's or a tablet's browser has a motion sensor, a computer's not:
    // there the finger (the mouse) steers whatever the control option says,
    // so a stored "Gravity" never leaves the plane still.
    setHostCapabilities({.hasTiltSensor = skybolt_has_motion_sensor() != 0, .isDesktop = false});
    if (skybolt_wants_recording()) startRecording();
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

void WebHost::startRecording() {
    // A fixed clock gives the run its seed, so that the desktop replays it.
    const long long seed = (long long)skybolt_clock_millis();
    setFixedTimeMillis(seed);
    // No "# run" line: what the page hands out is the recording so far, with no end line.
    std::string why;
    recorder_.open(kRecordingFile, "# recorded in the browser; replay with skybolt --headless --seed " +
                                       std::to_string(seed) + " --script FILE\n", why);
}

std::string WebHost::recording() {
    std::FILE* f = std::fopen(recorder_.inProgressPath().c_str(), "rb");
    if (!f) return {};
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    if (framesSinceInput_ > 0) {
        ScriptCommand wait;
        wait.kind = Kind::Frames;
        wait.frames = framesSinceInput_;
        text += formatScriptCommand(wait) + "\n";
    }
    return text;
}

void WebHost::record(const ScriptCommand& c) {
    if (!recorder_.isOpen()) return;
    recorder_.record(c);
    framesSinceInput_ = 0;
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
    if (frames_ == 1) firstFrameAt_ = end;
    // Sound on the second frame, once the first picture is on screen: opening it
    // costs about 100 ms, and the start scene plays nothing (its sounds come
    // with the second package).
    if (frames_ == 2) {
        if (auto mixer = engine::createMixerAudioBackend()) engine::Audio::shared().setBackend(std::move(mixer));
    }
}

void WebHost::step() {
    controls_.beforeStep();
    nativeStep();
    if (recorder_.isOpen()) {
        recorder_.frame();
        ++framesSinceInput_;
        if (const std::optional<ScriptCommand> checkpoint =
                checkpointDue((long long)engine::Director::shared().frameCount()))
            record(*checkpoint);
    }
    // A tap's finger lifts after the one step that saw it down, as in a script.
    if (tapUpPending_) {
        tapUpPending_ = false;
        touch(Kind::Up, tapAt_);
    }
}

void WebHost::draw() {
    engine::Canvas& canvas = renderer_->beginFrame();
    nativeDraw(canvas);
    renderer_->endFrame();
}

engine::Vec2 WebHost::toLogical(float x, float y) const {
    // The canvas follows the page's size without a window event reaching the
    // renderer, so its size is read afresh; the mapping is the renderer's own.
    SDL_Window* window = SDL_GetWindowFromID(renderer_->windowId());
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return {-1.f, -1.f};
    renderer_->onSurfaceResized(w, h);
    return renderer_->toLogical(x, y);
}

bool WebHost::inPicture(engine::Vec2 p) { return p.x >= 0.f && p.x <= 480.f && p.y >= 0.f && p.y <= 800.f; }

engine::Vec2 WebHost::clamped(engine::Vec2 p) { return {std::clamp(p.x, 0.f, 480.f), std::clamp(p.y, 0.f, 800.f)}; }

void WebHost::touch(Kind kind, engine::Vec2 p) {
    const int phase = kind == Kind::Down ? TOUCH_BEGAN : kind == Kind::Move ? TOUCH_MOVED : TOUCH_ENDED;
    nativeTouchPoint(phase, p.x, p.y);
    record(scriptLine(kind, p.x, p.y));
}

void WebHost::back() {
    nativeBackKey();
    record(scriptLine(Kind::Back));
}

void WebHost::tilt(float x, float y, float z) {
    nativeAccelerometer(x, y, z, engine::Director::shared().totalTime());
    record(scriptLine(Kind::Tilt, x, y));
}

void WebHost::press(Control control, bool down) {
    if (controls_.isHeld(control) == down) return;
    ScriptCommand c = scriptLine(down ? Kind::Press : Kind::Release);
    c.name = std::string(controlName(control));
    record(c);
    if (down) controls_.press(control);
    else controls_.release(control);
}

void WebHost::stick(float x, float y) {
    record(scriptLine(Kind::Stick, x, y));
    controls_.stick(x, y);
}

void WebHost::focusLost() {
    // Keys let go in another window never come back as releases; a battle pauses.
    for (int c = 0; c < kControlCount; ++c) press(Control(c), false);
    record(scriptLine(Kind::FocusLost));
    nativeHostAction(HOST_FOCUS_LOST);
}

void WebHost::setAutopilot(bool on) {
    nativeSetAutopilot(on);
    ScriptCommand c = scriptLine(Kind::Autopilot);
    c.on = on;
    record(c);
}

void WebHost::surfaceRecreated() {
    nativeInit(480, 800);  // the library's re-initialisation reloads every picture
    record(scriptLine(Kind::Surface));
}

void WebHost::setHidden(bool hidden) {
    if (hidden == hidden_ || !started_) return;
    hidden_ = hidden;
    if (hidden) {
        // A battle opens its pause menu, as when the window loses focus.
        nativeHostAction(HOST_FOCUS_LOST);
        nativeOnPause();
        record(scriptLine(Kind::Background));
    } else {
        scheduler_.restart();  // the time away is not played
        nativeOnResume();
        record(scriptLine(Kind::Foreground));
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
        // Fingers come in parts of the canvas; the picture may not fill it.
        const int64_t id = int64_t(e.tfinger.fingerId);
        SDL_Window* window = SDL_GetWindowFromID(renderer_->windowId());
        int w = 480, h = 800;
        if (window) SDL_GetWindowSize(window, &w, &h);
        const engine::Vec2 p = toLogical(e.tfinger.x * float(w), e.tfinger.y * float(h));
        if (e.type == SDL_FINGERDOWN) {
            if (finger_ || !inPicture(p)) break;
            finger_ = id;
            touch(Kind::Down, p);
        } else if (finger_ == id) {
            if (e.type == SDL_FINGERUP) finger_.reset();
            touch(e.type == SDL_FINGERUP ? Kind::Up : Kind::Move, clamped(p));
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        const engine::Vec2 p = toLogical(float(e.button.x), float(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            if (mouseDown_ || !inPicture(p)) break;
            mouseDown_ = true;
            touch(Kind::Down, p);
        } else if (mouseDown_) {
            mouseDown_ = false;
            touch(Kind::Up, clamped(p));
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
            touch(Kind::Move, clamped(toLogical(float(e.motion.x), float(e.motion.y))));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;
        const KeyMeaning meaning = keyMeaning(e.key.keysym.sym, e.key.keysym.mod);
        if (e.type == SDL_KEYDOWN && meaning.toggleAutopilot) {
            setAutopilot(!nativeAutopilot());
        } else if (meaning.control) {
            press(*meaning.control, e.type == SDL_KEYDOWN);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        // Hidden and shown come from the page's own listener (skybolt_watch_visibility).
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost();
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: surfaceRecreated(); break;  // WebGL context lost: pictures again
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
    case Kind::Surface: surfaceRecreated(); break;
    case Kind::Press:
    case Kind::Release:
        if (const std::optional<Control> control = controlFromName(c.name)) press(*control, c.kind == Kind::Press);
        break;
    case Kind::Stick: stick(c.x, c.y); break;
    case Kind::FocusLost: focusLost(); break;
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
    case Kind::Invincible: nativeSetInvincible(c.on); record(c); break;
    case Kind::Give: nativeGiveItem(c.item); record(c); break;
    case Kind::Gauge: nativeSetBombGauge(c.percent); record(c); break;
    case Kind::Autopilot: setAutopilot(c.on); break;
    case Kind::Quit:
    case Kind::Checkpoint: return "not available in the browser";
    }
    return {};
}

}  // namespace skybolt
