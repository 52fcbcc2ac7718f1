#pragma once
// The library's entry points, as every host calls them: the JNI host through
// host/jni, the desktop host directly. All but `nativeDump` return nothing the
// host uses.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Canvas;
}

namespace skybolt {

enum TouchPhase { TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3 };

// The rendering surface exists (again). The first call creates the application
// and runs the start scene; later calls take the re-initialisation path.
void nativeInit(int width, int height);
// The surface changed size without being re-created (a resized window).
void nativeResize(int width, int height);
// One frame: input already delivered, then the director steps and draws.
void nativeRender();
// One step of the fixed frame time without drawing, then the drawing alone:
// a host that paces its own steps draws once per display frame.
void nativeStep();
void nativeDraw(engine::Canvas& canvas);
// Fixed frame time for every later frame; 0 means measured time.
void nativeSetFrameTime(float seconds);
// A touch in logical points (480 x 800, origin lower left, y up): the one way
// a touch enters the game. Hosts that know where their pointer lies on the
// logical screen (the desktop's mouse and scripts) call it directly.
void nativeTouchPoint(int phase, float x, float y);
// A touch in surface pixels (origin top left), as a phone reports it: mapped
// onto the logical screen (GameView) and passed to nativeTouchPoint.
void nativeTouch(int phase, float x, float y);
void nativeAccelerometer(float x, float y, float z, double timestamp);
void nativeBackKey();
// Keyboard and gamepad: forwarded to the running scene's layer when it
// implements CHostControls (game/rules/CHostControls.h), ignored otherwise.
enum HostAction {
    HOST_FIRE_SUPER_BOMB = 0,
    HOST_USE_HOLD_ITEM = 1,
    HOST_FOCUS_LOST = 2,
    HOST_MENU_LEFT = 3,
    HOST_MENU_RIGHT = 4,
    HOST_MENU_CHOOSE = 5,
    HOST_MENU_UP = 6,
    HOST_MENU_DOWN = 7,
};
// A unit direction (x right, y up) or zero; once before each step while held.
// While the director is paused or in the background only zero is passed on.
void nativeSteer(float x, float y);
void nativeHostAction(int action);
void nativeOnPause();
void nativeOnResume();
// The automation state dump as one JSON object.
std::string nativeDump();

// Automation and tests only, never reachable from the game's own input.
// The battle to open when the start scene ends (level 1-8, plane 0-5) instead
// of the main menu; a level of 0 clears it. Set before nativeInit.
void nativeStartBattle(int level, int plane);
// The player's plane takes no damage and is never destroyed (holds across battles).
void nativeSetInvincible(bool on);
// The plane of the running battle receives a pickup of ITEM_KINDS kind 1-10 as if it touched it.
void nativeGiveItem(int kind);
// The running battle's super-bomb gauge, in percent (0-100).
void nativeSetBombGauge(float percent);

// The autopilot flies every battle while on (it holds across battles),
// through the same inputs as a finger (game/autopilot).
void nativeSetAutopilot(bool on);
bool nativeAutopilot();
// Counts the battles that have run: it changes when a new battle's layer is running.
long nativeBattleSerial();
// A 64-bit hash of the running battle (the global state, the battle's phase
// and clocks, and every battle object's class, tag, position and own
// integers), for replay checkpoints; none outside a battle.
std::optional<uint64_t> nativeBattleChecksum();
// Where the running battle stands; none outside a battle.
struct BattleOutcome {
    int level = 0;
    int phase = 0;
    bool won = false;   // the level's boss is beaten
    bool over = false;  // the result is final: tally done, or the game lost
    int score = 0;
    int destroyedPercent = 0;
    int lives = 0;
};
std::optional<BattleOutcome> nativeBattleOutcome();
// Whether the attract demo is on the screen.
bool nativeDemoRunning();

// For hosts and tests: whether the application object exists, and how many were made.
bool nativeInitialised();
int nativeApplicationsCreated();
// Drops the application and the running scene so that the next nativeInit
// launches afresh (tests that run several launches in one process).
void nativeShutdown();

}  // namespace skybolt
