#pragma once
// One line of an automation script: the same form the recorder writes.

#include <cstdint>
#include <string>

namespace skybolt {

struct ScriptCommand {
    enum class Kind {
        None,  // blank line or comment
        Wait, Frames, Tap, Down, Move, Up, Tilt, Back,
        Background, Foreground, Surface, Screenshot, Dump, Quit,
        // Keyboard and gamepad (names in host/desktop/Controls.h); the stick's x y are -1..1, y up.
        Press, Release, Stick, FocusLost,
        Invincible, Give, Gauge, Autopilot,  // tests and automation only
        Checkpoint  // written by the recorder in a battle: the frame and the battle's hash
    };
    Kind kind = Kind::None;
    double seconds = 0.0;  // wait
    long long frames = 0;  // frames
    float x = 0.f, y = 0.f;  // logical points (tap/down/move/up) or tilt axes
    std::string path;        // screenshot, dump
    std::string name;        // press, release: a control's name
    bool on = false;         // invincible, autopilot
    int item = 0;            // give: ITEM_KINDS 1-10
    float percent = 0.f;     // gauge: 0-100
    uint64_t hash = 0;       // checkpoint (with `frames` as its frame)
};

// Parses one line. Returns false with a message (without the "script:LINE:" prefix) on error.
bool parseScriptLine(const std::string& line, ScriptCommand& out, std::string& error);

// The line that parses back to `command` (used by the recorder).
std::string formatScriptCommand(const ScriptCommand& command);

}  // namespace skybolt
