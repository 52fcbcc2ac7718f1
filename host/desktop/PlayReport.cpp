/*
 * Watches a running battle from outside: afterStep() is called with the frame count after each
 * step, takes pictures on a fixed rhythm and tells the caller when to stop, and summary() then
 * words the result. Both ask nativeBattleOutcome() afresh, so no copy of the battle's state is
 * held here. Only the start time, the first visible frame and the picture count carry over between
 * calls.
 */
#include "host/desktop/PlayReport.h"

#include <cstdio>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "game/app/NativeEntry.h"

namespace skybolt {

PlayReport::PlayReport(std::string screenshotsDir) : dir_(std::move(screenshotsDir)), start_(std::chrono::steady_clock::now()) {}

void PlayReport::screenshot(const char* name) {
    // An empty folder name turns pictures off; afterStep() still counts them.
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (!engine::Renderer::screenshot((std::filesystem::path(dir_) / name).string(),
                                      [](engine::Canvas& canvas) { engine::Director::shared().drawScene(canvas); }))
        screenshotFailed_ = true;  // reported by the writer; the run ends with a failure status
}

bool PlayReport::afterStep(long long frame) {
    const std::optional<BattleOutcome> outcome = nativeBattleOutcome();
    // Counted from the battle's first frame in full view: during the fade the picture is black.
    const engine::Director& director = engine::Director::shared();
    // Fixed once, as the zero point of the rhythm: a battle first visible at frame 130 is pictured
    // at 130, 730, 1330 and so on.
    if (outcome && firstFrame_ < 0 && !director.isChangingScene() && director.fadeOpacity() == 0) firstFrame_ = frame;
    if (outcome && firstFrame_ >= 0 && (frame - firstFrame_) % kScreenshotFrames == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "battle-%03d.png", ++shots_);
        screenshot(name);
    }
    // Also true past kLongestPlay, from frame 36001 on, so a run that never reaches a battle stops
    // too.
    const bool done = (outcome && outcome->over) || frame > kLongestPlay;
    if (done && outcome) screenshot("battle-result.png");  // the final result, as the summary line tells it
    return done;
}

std::string PlayReport::summary(long long frame) const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // A step is a 60th of a second: 36000 frames are 600 s of play, and if they took 20 s of wall
    // time the line says 30x.
    const double played = double(frame) / 60.0;
    const std::optional<BattleOutcome> o = nativeBattleOutcome();
    char line[256];
    if (!o) {
        std::snprintf(line, sizeof line, "autopilot: no battle; %lld frames, %.2f s wall", frame, wall);
    } else {
        std::snprintf(line, sizeof line,
                      "autopilot: level %d %s, score %d, destroyed %d%%, lives %d, %lld frames, %.2f s wall, %.0fx real time",
                      o->level, o->won ? "won" : o->over ? "lost" : "unfinished", o->score, o->destroyedPercent,
                      o->lives, frame, wall, wall > 0 ? played / wall : 0.0);
    }
    return line;
}

}  // namespace skybolt
