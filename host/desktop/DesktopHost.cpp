#include "host/desktop/DesktopHost.h"

#include <SDL.h>

#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

// The host drives the game through NativeEntry.h. It reaches the engine (and
// game/app's set-up calls) directly only for what it owns or was given itself:
#include "engine/assets/TextureFile.h"     // the window's icon
#include "engine/render/Renderer.h"        // the window, and its mouse positions
#include "engine/services/AtomicFile.h"    // dumps written whole or not at all
#include "engine/runtime/Director.h"       // the frame count and the end: its scripts, recordings and exit follow them
#include "engine/services/Audio.h"          // the sound device it opens and closes
#include "engine/services/Device.h"         // the language of --lang
#include "engine/services/MixerAudioBackend.h"
#include "engine/services/Store.h"          // the data folder of --data-dir
#include "game/state/GameClock.h"           // the fixed clock of --seed
#include "game/state/HostCapabilities.h"    // what a desktop has and lacks
#include "game/app/HostBridge.h"            // its answer to "is_open_music"
#include "game/app/HostPaths.h"             // the folders it resolves
#include "game/app/NativeEntry.h"
#include "game/app/PilotSeat.h"
#include "host/desktop/Checkpoint.h"
#include "host/desktop/KeyMap.h"
#include "host/desktop/RecordingHeader.h"
#include "host/desktop/TextExcerpt.h"

#ifndef SKYBOLT_INSTALL_RESOURCES
#define SKYBOLT_INSTALL_RESOURCES ""
#endif

namespace skybolt {
namespace {

using Kind = ScriptCommand::Kind;

constexpr float kHeadlessFrameSeconds = 1.f / 60.f;
constexpr int64_t kNoVsyncNanos = 1'000'000;

// The answer given on the command line, else "yes" on a first run only: the
// question overrides the stored sound option, which must hold once the player
// has had a chance to set it.
class DesktopBridge : public HostBridge {
public:
    explicit DesktopBridge(std::optional<int> answer) : answer_(answer) {}
    std::optional<int> isOpenMusic() override { return answer_; }

private:
    std::optional<int> answer_;
};

// The settings of an earlier run are kept once the game state has saved itself.
bool isFirstRun() { return !engine::Store::shared().getBool("isExisted"); }

void makeParentFolder(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

// False with `why` when the text could not be written whole.
bool writeText(const std::string& path, const std::string& text, std::string& why) {
    if (path == "-") {
        const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
        if (!ok) why = std::strerror(errno);
        return ok;
    }
    makeParentFolder(path);
    int err = 0;
    if (engine::AtomicFile::replace(path, text, err) != engine::AtomicFile::Result::Failed) return true;
    why = std::strerror(err);
    return false;
}

ScriptCommand command(Kind kind, float x = 0.f, float y = 0.f) {
    ScriptCommand c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    return c;
}

ScriptCommand command(Kind kind, Control control) {
    ScriptCommand c;
    c.kind = kind;
    c.name = std::string(controlName(control));
    return c;
}

// Where the resources are when no option names them: beside the executable
// as installed (PREFIX/bin/../share/skybolt) or as built (build/bin/../resources),
// then the configured install location. Never the source or build tree of an
// installed copy, so an installed game finds its own resources from any folder.
std::vector<std::string> resourceFallbacks() {
    std::vector<std::string> dirs;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        const std::filesystem::path prefix = exe.parent_path().parent_path();
        dirs.push_back((prefix / "share" / "skybolt").string());
        dirs.push_back((prefix / "resources").string());
    }
    dirs.push_back(SKYBOLT_INSTALL_RESOURCES);
    return dirs;
}

// Stick readings in hundredths: finer changes are noise, and a recording
// holds one line per change.
float quantised(float v) { return std::round(v * 100.f) / 100.f; }

}  // namespace

DesktopHost::DesktopHost(HostOptions options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() { finishRecording(); }

void DesktopHost::NativeSink::hostAction(int action) { nativeHostAction(action); }

void DesktopHost::NativeSink::backKey() { nativeBackKey(); }

void DesktopHost::NativeSink::steer(engine::Vec2 d) { nativeSteer(d.x, d.y); }

bool DesktopHost::setUp(int& status) {
    // A recording's header names the options it was made with: read before they are used.
    if (!options_.scriptPath.empty()) {
        std::string why;
        if (!script_.open(options_.scriptPath, why)) {
            std::fprintf(stderr, "skybolt: cannot read the script '%s' (%s)\n", excerpt(options_.scriptPath).c_str(),
                         why.c_str());
            status = 2;
            return false;
        }
        if (!applyRecordingHeader(script_.leadingComments(), options_, recorded_, why)) {
            std::fprintf(stderr, "skybolt: the recording '%s' has a bad run line (%s)\n",
                         excerpt(options_.scriptPath).c_str(), why.c_str());
            status = 2;
            return false;
        }
        scriptRunning_ = true;
        scriptIsRecording_ = recorded_.isRecording;
    }
    if (options_.seed) setFixedTimeMillis(*options_.seed);
    if (options_.language == "zh") engine::Device::setLanguage(engine::Language::Chinese);
    if (options_.language == "en") engine::Device::setLanguage(engine::Language::English);
    resourcesDir_ = resolveResourcesDir(options_.resourcesDir, resourceFallbacks());
    useResources(resourcesDir_);
    dataDir_ = resolveDataDir(options_.dataDir);
    if (!dataDir_.empty()) {
        engine::Store::shared().open(dataDir_);
    } else {
        std::fprintf(stderr, "skybolt: no data folder (set SKYBOLT_DATA_DIR, XDG_DATA_HOME or HOME, or use "
                             "--data-dir); progress will not be saved\n");
    }
    useRecordedSettings();
    // The answer this run gives is the one a recording of it carries.
    if (!options_.hostMusicGiven && isFirstRun()) {
        options_.hostMusic = 1;
        options_.hostMusicGiven = true;
    }
    setHostBridge(std::make_shared<DesktopBridge>(options_.hostMusicGiven ? std::optional<int>(options_.hostMusic)
                                                                          : std::nullopt));
    setHostCapabilities({.hasTiltSensor = false, .isDesktop = true});

    if (!options_.recordPath.empty()) {
        std::string why;
        const std::string header = recordingHeader(options_, engine::Device::isChinese() ? "zh" : "en",
                                                   engine::Store::shared().entries());
        if (!recorder_.open(options_.recordPath, header, why)) {
            std::fprintf(stderr, "skybolt: cannot write the recording '%s' (%s)\n",
                         excerpt(options_.recordPath).c_str(), why.c_str());
            status = 2;
            return false;
        }
    }

    if (options_.headless) {
        renderer_ = engine::Renderer::createHeadless();
        surfaceWidth_ = options_.windowWidth;
        surfaceHeight_ = options_.windowHeight;
    } else if (!openWindow()) {
        status = 1;
        return false;
    }
    // Headless runs never touch a sound device: every sound is only counted.
    if (!options_.mute && !options_.headless) {
        if (auto mixer = engine::createMixerAudioBackend()) engine::Audio::shared().setBackend(std::move(mixer));
    }
    // Every step is exactly one 1/60 s, windowed or not.
    nativeSetFrameTime(kHeadlessFrameSeconds);
    if (options_.battleLevel > 0) nativeStartBattle(options_.battleLevel, options_.battlePlane);
    if (options_.autopilot) setAutopilot(true);
    if (options_.autopilot && options_.headless && !scriptRunning_) {
        playReport_ = std::make_unique<PlayReport>(options_.screenshotsDir);
    }
    return true;
}

// A replay starts from the settings the recording started from; the player's
// own file is never saved over with them.
void DesktopHost::useRecordedSettings() {
    if (!scriptIsRecording_) return;
    engine::Store& store = engine::Store::shared();
    if (settingsThatShapeARun(store.entries()) == recorded_.settings) return;
    engine::StoreValues values = recorded_.settings;
    for (const auto& [key, value] : store.entries()) {
        if (std::holds_alternative<std::string>(value)) values.emplace(key, value);
    }
    store.useWithoutSaving(std::move(values), "replaying with the recording's settings");
}

bool DesktopHost::openWindow() {
    window_ = WindowSettings::load(dataDir_);
    if (options_.windowGiven) {
        window_.width = options_.windowWidth;
        window_.height = options_.windowHeight;
    }
    if (options_.fullscreenGiven) window_.fullscreen = true;
    if (options_.integerScale) window_.integerScale = true;
    // Held across the window's creation, so the display is asked only once.
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_Rect usable{};
    if (video && SDL_GetDisplayUsableBounds(0, &usable) == 0) window_.fitInto(usable.w, usable.h);
    // Opened as a window, then made full screen the way F11 does it, which also
    // works where no window manager would act on a full-screen window.
    renderer_ = engine::Renderer::createWindowed("Skybolt", window_.width, window_.height, false);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!renderer_) {
        std::fprintf(stderr, "skybolt: no window could be opened; try --headless\n");
        return false;
    }
    // A desktop's window has any shape: the picture keeps its own, with bars.
    renderer_->setLetterbox(true);
    renderer_->setIntegerScale(window_.integerScale);
    setWindowIcon();
    placeWindow();
    if (window_.fullscreen) renderer_->toggleFullscreen();
    if (!renderer_->presentWaitsForDisplay()) pacer_.emplace(renderer_->displayHz());
    measureSurface();
    pad_.start();
    return true;
}

// Where the window was last time, if that is still on a display; else where SDL put it.
void DesktopHost::placeWindow() {
    SDL_Window* window = SDL_GetWindowFromID(renderer_->windowId());
    if (!window || !window_.x || !window_.y || renderer_->isFullscreen()) return;
    const SDL_Point corner{*window_.x, *window_.y};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
            SDL_SetWindowPosition(window, corner.x, corner.y);
            return;
        }
    }
}

void DesktopHost::rememberPosition() {
    SDL_Window* window = SDL_GetWindowFromID(renderer_ ? renderer_->windowId() : 0);
    if (!window || renderer_->isFullscreen()) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    window_.x = x;
    window_.y = y;
}

void DesktopHost::setWindowIcon() {
    SDL_Window* window = SDL_GetWindowFromID(renderer_->windowId());
    std::optional<engine::DecodedImage> icon = engine::decodeImage(resourcesDir_ + "/icon/skybolt-192.png");
    if (!window || !icon || icon->width <= 0) return;  // a missing icon is not worth a word
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height, 32,
                                                              icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

void DesktopHost::measureSurface() {
    SDL_Window* window = SDL_GetWindowFromID(renderer_->windowId());
    if (!window) return;
    SDL_GetWindowSize(window, &scale_.windowWidth, &scale_.windowHeight);
    scale_.pixelWidth = scale_.windowWidth;
    scale_.pixelHeight = scale_.windowHeight;
    if (SDL_Renderer* r = SDL_GetRenderer(window)) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(r, &w, &h) == 0 && w > 0 && h > 0) {
            scale_.pixelWidth = w;
            scale_.pixelHeight = h;
        }
    }
    // The game sees the surface in pixels, as a phone reports it.
    surfaceWidth_ = scale_.pixelWidth;
    surfaceHeight_ = scale_.pixelHeight;
    if (!renderer_->isFullscreen()) {
        window_.width = scale_.windowWidth;
        window_.height = scale_.windowHeight;
    }
    window_.fullscreen = renderer_->isFullscreen();
}

void DesktopHost::saveWindowSettings() {
    // A second game on the folder leaves the first game's window file alone too.
    if (!renderer_ || renderer_->isHeadless() || !engine::Store::shared().ownsFolder()) return;
    rememberPosition();
    window_.save(dataDir_);
}

bool DesktopHost::finishRecording() {
    if (!recorder_.isOpen()) return true;
    RecordingEnd end;
    end.frames = (long long)engine::Director::shared().frameCount();
    end.hash = nativeBattleChecksum();
    std::string why;
    if (recorder_.finish(formatRecordingEnd(end), why)) return true;
    std::fprintf(stderr, "skybolt: cannot write the recording '%s' (%s)\n", excerpt(options_.recordPath).c_str(),
                 why.c_str());
    return false;
}

int DesktopHost::run() {
    int status = 0;
    if (!setUp(status)) return status;
    nativeInit(surfaceWidth_, surfaceHeight_);

    while (!quit_ && engine::Director::shared().isRunning()) {
        if (!options_.headless) pollEvents();
        if (quit_) break;
        const int steps = stepsThisFrame();
        Step result = Step::Continue;
        for (int i = 0; i < steps && result == Step::Continue; ++i) result = step();
        if (result == Step::Fail) status = 3;
        if (result == Step::Unreadable) status = 2;
        if (result == Step::Desync) status = 4;
        if (result != Step::Continue) break;
        drawFrame();
    }
    saveWindowSettings();
    // The recording ends where the run ended, also when a script line failed.
    if (!finishRecording() && status == 0) status = 1;
    if (status != 0) return status;
    if (playReport_) {
        std::printf("%s\n", playReport_->summary((long long)engine::Director::shared().frameCount()).c_str());
        if (playReport_->screenshotFailed()) status = 1;
    }
    if (std::fflush(stdout) != 0 && status == 0) {
        std::fprintf(stderr, "skybolt: cannot write to standard output (%s)\n", std::strerror(errno));
        status = 1;
    }
    engine::Audio::shared().shutdown();
    return status;
}

int DesktopHost::stepsThisFrame() {
    if (options_.displayHz > 0) {
        // Frame k of the simulated display starts at exactly k / hz seconds.
        const int64_t now = int64_t(displayFrames_++) * 1'000'000'000 / options_.displayHz;
        return scheduler_.stepsFor(now);
    }
    if (options_.headless) return 1;
    const auto clock = [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    };
    if (pacer_) {
        // Presents come back at once: start frames at the display's rate
        // instead of drawing the same picture thousands of times a second.
        if (const int64_t wait = pacer_->waitBefore(clock()); wait > 0)
            std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    } else if (clock() - lastFrameNanos_ < kNoVsyncNanos) {
        SDL_Delay(1);  // vsync claimed but frames come back at once (some virtual displays)
    }
    lastFrameNanos_ = clock();
    return scheduler_.stepsFor(lastFrameNanos_);
}

DesktopHost::Step DesktopHost::step() {
    if (tapUpPending_ && framesToRun_ == 0) {
        tapUpPending_ = false;
        touch(Kind::Up, tapX_, tapY_);
    }
    if (scriptRunning_ && framesToRun_ == 0) {
        const Step result = runScript();
        if (result != Step::Continue) return result;
    }
    if (options_.headless && !scriptRunning_ && framesToRun_ == 0 && !tapUpPending_ && !playReport_) return Step::Done;
    controls_.beforeStep();
    nativeStep();
    recorder_.frame();
    if (const long battle = nativeBattleSerial(); battle != battleSerial_) {
        battleSerial_ = battle;
        // Recorded, so a replay lets go at the same step.
        if (autopilotForThisBattle_ && battle > autopilotBattle_) {
            autopilotForThisBattle_ = false;
            if (nativeAutopilot()) setAutopilot(false);
        }
    }
    if (framesToRun_ > 0) --framesToRun_;
    const long long frame = (long long)engine::Director::shared().frameCount();
    if (recorder_.isOpen()) {
        if (const std::optional<ScriptCommand> checkpoint = checkpointDue(frame)) recorder_.record(*checkpoint);
    }
    if (playReport_ && !scriptRunning_ && playReport_->afterStep(frame)) return Step::Done;
    return engine::Director::shared().isRunning() ? Step::Continue : Step::Done;
}

DesktopHost::Step DesktopHost::runScript() {
    std::string line;
    while (framesToRun_ == 0 && !tapUpPending_) {
        std::string why;
        switch (script_.next(line, why)) {
        case ScriptReader::Status::End:
            scriptRunning_ = false;  // headless runs end here; a window keeps playing
            if (scriptIsRecording_ && !recordingEndSeen_) {
                std::fprintf(stderr, "replay: the recording '%s' is cut short (no end line after line %lld)\n",
                             excerpt(options_.scriptPath).c_str(), script_.lineNumber());
                return Step::Unreadable;
            }
            return Step::Continue;
        case ScriptReader::Status::ReadFailed:
            std::fprintf(stderr, "skybolt: cannot read the script '%s' after line %lld (%s)\n",
                         excerpt(options_.scriptPath).c_str(), script_.lineNumber(), why.c_str());
            return Step::Unreadable;
        case ScriptReader::Status::TooLong:
            std::fprintf(stderr, "script:%lld: line longer than %zu bytes\n", script_.lineNumber(),
                         ScriptReader::kMaxLineBytes);
            return Step::Fail;
        case ScriptReader::Status::Line: break;
        }
        ScriptCommand c;
        std::string error;
        if (scriptIsRecording_ && isRecordingEndLine(line)) {
            const Step end = checkRecordingEnd(line);
            if (end != Step::Continue) return end;
            continue;
        }
        if (!parseScriptLine(line, c, error)) {
            std::fprintf(stderr, "script:%lld: %s\n", script_.lineNumber(), error.c_str());
            return Step::Fail;
        }
        const Step step = execute(c);
        if (step != Step::Continue) return step;
    }
    return Step::Continue;
}

DesktopHost::Step DesktopHost::checkRecordingEnd(const std::string& line) {
    std::string error;
    const std::optional<RecordingEnd> end = parseRecordingEnd(line, error);
    if (!end) {
        std::fprintf(stderr, "script:%lld: %s\n", script_.lineNumber(), error.c_str());
        return Step::Fail;
    }
    recordingEndSeen_ = true;
    const long long frame = (long long)engine::Director::shared().frameCount();
    if (frame != end->frames || nativeBattleChecksum() != end->hash) {
        std::fprintf(stderr, "replay: desync at the end (frame %lld, recorded %lld)\n", frame, end->frames);
        return Step::Desync;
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
    case Kind::Press:
    case Kind::Release:
        if (const std::optional<Control> control = controlFromName(c.name)) {
            if (c.kind == Kind::Press) press(*control);
            else release(*control);
        }
        break;
    case Kind::Stick: stick(c.x, c.y); break;
    case Kind::FocusLost: focusLost(); break;
    case Kind::Screenshot:
        makeParentFolder(c.path);
        if (!engine::Renderer::screenshot(c.path, [](engine::Canvas& canvas) { nativeDraw(canvas); })) {
            std::fprintf(stderr, "script:%lld: cannot write the screenshot '%s'\n", script_.lineNumber(),
                         excerpt(c.path).c_str());
            return Step::Fail;
        }
        break;
    case Kind::Dump: {
        std::string why;
        if (!writeText(c.path, nativeDump() + "\n", why)) {
            std::fprintf(stderr, "script:%lld: cannot write the dump '%s' (%s)\n", script_.lineNumber(),
                         excerpt(c.path).c_str(), why.c_str());
            return Step::Fail;
        }
        break;
    }
    case Kind::Quit: return Step::Quit;
    case Kind::Invincible: nativeSetInvincible(c.on); recorder_.record(c); break;
    case Kind::Give: nativeGiveItem(c.item); recorder_.record(c); break;
    case Kind::Gauge: nativeSetBombGauge(c.percent); recorder_.record(c); break;
    case Kind::Autopilot: setAutopilot(c.on); break;
    case Kind::Checkpoint:
        if (!checkpointHolds(c, (long long)engine::Director::shared().frameCount())) {
            std::fprintf(stderr, "replay: desync at frame %lld\n", (long long)engine::Director::shared().frameCount());
            return Step::Desync;
        }
        break;
    }
    return Step::Continue;
}

void DesktopHost::drawFrame() {
    if (renderer_->isHeadless()) return;
    if (!inBackground_) {
        engine::Canvas& canvas = renderer_->beginFrame();
        nativeDraw(canvas);
        renderer_->endFrame();
    } else {
        SDL_Delay(16);  // hidden or minimised: no vsync to pace the loop
    }
}

void DesktopHost::touch(Kind kind, float lx, float ly) {
    const int phase = kind == Kind::Down ? TOUCH_BEGAN : kind == Kind::Move ? TOUCH_MOVED : TOUCH_ENDED;
    nativeTouchPoint(phase, lx, ly);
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
    scheduler_.restart();  // the time away is not played
    nativeOnResume();
    recorder_.record(command(Kind::Foreground));
}

void DesktopHost::surfaceRecreated() {
    // The library's re-initialisation reloads every texture itself.
    nativeInit(surfaceWidth_, surfaceHeight_);
    recorder_.record(command(Kind::Surface));
}

void DesktopHost::press(Control control) {
    if (controls_.isHeld(control)) return;
    recorder_.record(command(Kind::Press, control));
    controls_.press(control);
}

void DesktopHost::release(Control control) {
    if (!controls_.isHeld(control)) return;
    recorder_.record(command(Kind::Release, control));
    controls_.release(control);
}

void DesktopHost::stick(float x, float y) {
    x = quantised(x);
    y = quantised(y);
    if (x == controls_.stickPosition().x && y == controls_.stickPosition().y) return;
    recorder_.record(command(Kind::Stick, x, y));
    controls_.stick(x, y);
}

void DesktopHost::releaseAll() {
    for (int c = 0; c < kControlCount; ++c) release(Control(c));
    stick(0.f, 0.f);
}

void DesktopHost::focusLost() {
    recorder_.record(command(Kind::FocusLost));
    nativeHostAction(HOST_FOCUS_LOST);
}

void DesktopHost::setAutopilot(bool on) {
    nativeSetAutopilot(on);
    ScriptCommand c = command(Kind::Autopilot);
    c.on = on;
    recorder_.record(c);
}

void DesktopHost::toggleFullscreen() {
    rememberPosition();
    renderer_->toggleFullscreen();
    // Without a window manager no size event may follow: measure now.
    resized();
    saveWindowSettings();
}

void DesktopHost::resized() {
    measureSurface();
    renderer_->onSurfaceResized(scale_.windowWidth, scale_.windowHeight);
    nativeResize(surfaceWidth_, surfaceHeight_);
}

void DesktopHost::handleKey(const void* event) {
    const SDL_KeyboardEvent& k = static_cast<const SDL_Event*>(event)->key;
    if (k.repeat) return;
    const KeyMeaning meaning = keyMeaning(k.keysym.sym, k.keysym.mod);
    if (k.type == SDL_KEYDOWN && meaning.toggleFullscreen) {
        toggleFullscreen();
    } else if (k.type == SDL_KEYDOWN && meaning.toggleAutopilot) {
        // F2 flies this battle only; --autopilot flies them all.
        setAutopilot(!nativeAutopilot());
        autopilotForThisBattle_ = nativeAutopilot() && !options_.autopilot;
        // Switched on between battles, it flies the next one.
        autopilotBattle_ = nativeBattleSerial() + (runningBattleLayer() ? 0 : 1);
    } else if (meaning.control) {
        if (k.type == SDL_KEYDOWN) press(*meaning.control);
        else release(*meaning.control);
    }
}

void DesktopHost::pollEvents() {
    const PadInput::Handlers pad{
        [this](Control c) { press(c); },
        [this](Control c) { release(c); },
        [this](float x, float y) { stick(x, y); },
        [this] {
            for (int c = 0; c < kControlCount; ++c) {
                if (isPadControl(Control(c))) release(Control(c));
            }
            stick(0.f, 0.f);
        },
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (pad_.handle(e, pad)) continue;
        switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT: handleWindowEvent(&e); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            surfaceRecreated();  // the GPU copies of the pictures are gone
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(&e); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (!down && !mouseDown_) break;
            mouseDown_ = down;
            // The renderer maps its own window's mouse positions: it alone knows the window's size.
            const engine::Vec2 p = renderer_->toLogical(e.button.x, e.button.y);
            touch(down ? Kind::Down : Kind::Up, p.x, p.y);
            break;
        }
        case SDL_MOUSEMOTION:
            if (mouseDown_) {
                const engine::Vec2 p = renderer_->toLogical(e.motion.x, e.motion.y);
                touch(Kind::Move, p.x, p.y);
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
        // Keys let go in another window never come back as releases here.
        releaseAll();
        focusLost();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        if (!inBackground_) background();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        if (inBackground_) foreground();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: resized(); break;
    case SDL_WINDOWEVENT_EXPOSED: renderer_->onSurfaceExposed(); break;
    default: break;
    }
}

}  // namespace skybolt
