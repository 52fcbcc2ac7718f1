// The functions the page and the browser tests call (Module._skybolt_*).
// Strings returned stay valid until the next call of the same function.

#include <emscripten.h>

#include <string>

#include "game/app/NativeEntry.h"
#include "host/web/WebHost.h"

using skybolt::WebHost;

extern "C" {

// The saves are read: the game starts (called by the host's own mount).
EMSCRIPTEN_KEEPALIVE void skybolt_saves_ready() { WebHost::shared().savesReady(); }

// 1 once the game runs (its first frame follows on the next animation frame).
EMSCRIPTEN_KEEPALIVE int skybolt_ready() { return WebHost::shared().ready() ? 1 : 0; }

// 1 once every resource has arrived (the second data package included).
EMSCRIPTEN_KEEPALIVE int skybolt_data_complete() { return WebHost::shared().resourcesComplete() ? 1 : 0; }

// Animation frames drawn so far.
EMSCRIPTEN_KEEPALIVE double skybolt_frame() { return double(WebHost::shared().frames()); }

// Main-thread milliseconds of the last animation frame (steps and drawing).
EMSCRIPTEN_KEEPALIVE double skybolt_frame_ms() { return WebHost::shared().lastFrameMillis(); }

// How frames are drawn: "webgl", "rasteriser" (no WebGL), or "" before the start.
EMSCRIPTEN_KEEPALIVE const char* skybolt_drawing() { return WebHost::shared().drawing(); }

// When the first frame was drawn, in ms since navigation (performance.now()); 0 before.
EMSCRIPTEN_KEEPALIVE double skybolt_first_frame_at() { return WebHost::shared().firstFrameAt(); }

// The automation dump: one JSON object.
EMSCRIPTEN_KEEPALIVE const char* skybolt_dump() {
    static std::string text;
    text = WebHost::shared().ready() ? skybolt::nativeDump() : std::string("{}");
    return text.c_str();
}

// One script command line ("tap 240 400", "autopilot on", "frames 60", ...);
// null runs "back". Returns "" when it ran, else the error message.
EMSCRIPTEN_KEEPALIVE const char* skybolt_command(const char* line) {
    static std::string result;
    result = WebHost::shared().command(line ? line : "back");
    return result.c_str();
}

// The input recorded so far, as a script the desktop host replays headless
// (its first line gives the seed); empty unless the page set Module.skyboltRecord
// or the address has "?record".
EMSCRIPTEN_KEEPALIVE const char* skybolt_recording() {
    static std::string text;
    text = WebHost::shared().recording();
    return text.c_str();
}

// A tilt reading in the game's units: g, x to the right, y to the top of the screen.
EMSCRIPTEN_KEEPALIVE void skybolt_tilt(float x, float y, float z) { WebHost::shared().tilt(x, y, z); }

// The page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void skybolt_visibility(int hidden) { WebHost::shared().setHidden(hidden != 0); }

}  // extern "C"
