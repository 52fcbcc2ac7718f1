#include "game/app/NativeEntry.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/assets/TextureCache.h"
#include "engine/input/InputDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/services/Notifications.h"
#include "engine/ui/MenuFocus.h"
#include "game/app/BattleStart.h"
#include "game/app/CGameApp.h"
#include "game/app/AttractDemo.h"
#include "game/app/GameView.h"
#include "game/app/PilotSeat.h"
#include "game/app/StateDump.h"
#include "game/rules/CHostControls.h"
#include "game/battle/BattleAutomation.h"
#include "game/state/HostCapabilities.h"
#include "game/state/ScreenFlow.h"

namespace skybolt {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kMaxFrameSeconds = 0.1f;
constexpr int kTouchId = 0;

struct NativeState {
    // Never released while the process lives (only nativeShutdown drops it).
    std::unique_ptr<CGameApp> app;
    int created = 0;
    float fixedFrameTime = 0.f;
    bool haveLastFrame = false;
    Clock::time_point lastFrame;
};

NativeState& state() {
    static NativeState* s = new NativeState();
    return *s;
}

float measuredFrameTime() {
    NativeState& s = state();
    const Clock::time_point now = Clock::now();
    float dt = float(engine::Director::shared().animationInterval());
    if (s.haveLastFrame) dt = std::chrono::duration<float>(now - s.lastFrame).count();
    s.lastFrame = now;
    s.haveLastFrame = true;
    return std::clamp(dt, 0.f, kMaxFrameSeconds);
}

// Whether a render or step call advances the game: launched, animating and running.
bool canStep() {
    const engine::Director& director = engine::Director::shared();
    return state().app && director.isAnimating() && director.isRunning();
}

// One step of `dt` seconds: the pilot and the attract demo first, then the game.
void stepBy(float dt) {
    beforeNativeStep(dt);
    engine::Director::shared().drawFrame(dt);
}

// The running screen that takes keyboard and pad input, or null.
CHostControls* hostControls() { return state().app ? CHostControls::current() : nullptr; }

// Over the scene on a desktop: the keyboard's focus where the running screen
// takes it, and the autopilot's badge.
void drawDesktopOverlay(engine::Canvas& canvas) {
    CHostControls* controls = hostControls();
    if (controls && controls->refreshFocus()) engine::MenuFocus::shared().draw(canvas);
    drawAutopilotBadge(canvas);
}

}  // namespace

void nativeInit(int width, int height) {
    NativeState& s = state();
    GameView& view = GameView::shared();
    if (view.isAttached()) {
        // The surface was re-created: every GPU copy is gone.
        engine::TextureCache::shared().reloadAll();
        engine::Notifications::shared().post("event_come_to_foreground");
        return;
    }
    view.setFrameSize(float(width), float(height));
    s.app = std::make_unique<CGameApp>();
    ++s.created;
    if (hostCapabilities().isDesktop) engine::Director::shared().setOverlay(drawDesktopOverlay);
    s.haveLastFrame = false;
    s.app->run();
}

void nativeResize(int width, int height) { GameView::shared().setFrameSize(float(width), float(height)); }

void nativeRender() {
    const NativeState& s = state();
    if (canStep()) stepBy(s.fixedFrameTime > 0.f ? s.fixedFrameTime : measuredFrameTime());
}

void nativeStep() {
    const NativeState& s = state();
    if (!canStep()) return;
    stepBy(s.fixedFrameTime > 0.f ? s.fixedFrameTime : float(engine::Director::shared().animationInterval()));
}

void nativeDraw(engine::Canvas& canvas) {
    if (state().app) engine::Director::shared().drawScene(canvas);
}

void nativeSetFrameTime(float seconds) {
    state().fixedFrameTime = seconds > 0.f ? seconds : 0.f;
    // Fixed frames (headless, recording) replay exactly only if texture loads
    // complete at fixed frames too, not when the loader thread happens to finish.
    engine::TextureCache::shared().setFrameSchedule(seconds > 0.f);
    state().haveLastFrame = false;
}

void nativeTouch(int phase, float x, float y) {
    const engine::Vec2 p = GameView::shared().toLogical(x, y);
    nativeTouchPoint(phase, p.x, p.y);
}

void nativeTouchPoint(int phase, float x, float y) {
    if (!state().app) return;
    // A touch that ends the attract demo is the demo's, not the game's.
    if (phase == TOUCH_BEGAN && AttractDemo::onInput()) return;
    if (AttractDemo::isRunning()) return;
    const engine::Vec2 p{x, y};
    engine::InputDispatcher& input = engine::InputDispatcher::shared();
    switch (phase) {
    case TOUCH_BEGAN: input.touchBegan(kTouchId, p); break;
    case TOUCH_MOVED: input.touchMoved(kTouchId, p); break;
    case TOUCH_ENDED: input.touchEnded(kTouchId, p); break;
    case TOUCH_CANCELLED: input.touchCancelled(kTouchId, p); break;
    default: break;
    }
}

void nativeAccelerometer(float x, float y, float z, double timestamp) {
    if (!state().app) return;
    engine::InputDispatcher::shared().acceleration(engine::Acceleration{x, y, z, timestamp});
}

void nativeBackKey() {
    if (AttractDemo::onInput()) return;
    if (state().app) engine::InputDispatcher::shared().backKey();
}

void nativeSteer(float x, float y) {
    // Steering belongs to a step: while nothing steps (paused, in the
    // background) only the release gets through, so a tilt never outlives
    // the key that made it.
    const engine::Director& director = engine::Director::shared();
    const bool stepping = director.isAnimating() && !director.isPaused();
    if (!stepping && (x != 0.f || y != 0.f)) return;
    if ((x != 0.f || y != 0.f) && AttractDemo::onInput()) return;
    if (AttractDemo::isRunning()) return;
    if (CHostControls* controls = hostControls()) controls->steer({x, y});
}

void nativeHostAction(int action) {
    if (action == HOST_FOCUS_LOST ? AttractDemo::isRunning() : AttractDemo::onInput()) return;
    CHostControls* controls = hostControls();
    if (!controls) return;
    switch (action) {
    case HOST_FIRE_SUPER_BOMB: controls->pressBombButton(); break;
    case HOST_USE_HOLD_ITEM: controls->useHoldItem(); break;
    case HOST_FOCUS_LOST: controls->focusLost(); break;
    case HOST_MENU_LEFT: controls->menuLeft(); break;
    case HOST_MENU_RIGHT: controls->menuRight(); break;
    case HOST_MENU_CHOOSE: controls->menuChoose(); break;
    case HOST_MENU_UP: controls->menuUp(); break;
    case HOST_MENU_DOWN: controls->menuDown(); break;
    default: break;
    }
}

void nativeOnPause() {
    if (state().app) state().app->applicationDidEnterBackground();
}

void nativeOnResume() {
    NativeState& s = state();
    if (!s.app) return;
    s.haveLastFrame = false;  // the time away is not a frame
    s.app->applicationWillEnterForeground();
}

bool nativeDemoRunning() { return AttractDemo::isRunning(); }

std::string nativeDump() { return dumpState(state().app != nullptr); }

bool nativeInitialised() { return state().app != nullptr; }

int nativeApplicationsCreated() { return state().created; }

void nativeShutdown() {
    NativeState& s = state();
    engine::InputDispatcher::shared().reset();
    engine::Director::shared().reset();
    s.app.reset();
    s.haveLastFrame = false;
    GameView::shared().reset();
    setStartBattle(std::nullopt);
    BattleAutomation::setInvincible(false);
    resetPilotSeat();
    clearScreenFactories();
}

}  // namespace skybolt
