/*
 * Turns each backend call into one line of text and appends it to an in-memory log. The overrides
 * only format their arguments; record() alone changes the log and bounds its length.
 */
#include "engine/services/RecordingAudioBackend.h"

#include <cstddef>
#include <cstdio>
#include <utility>

namespace engine {

namespace {
// %g drops trailing zeros: 0.5 gives "setMusicVolume 0.5" and 1.0 gives "setMusicVolume 1".
std::string withNumber(const char* what, float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %g", what, double(v));
    return buf;
}
}  // namespace

// With kKeptCalls at 256, the 513th call finds 512 entries, erases the oldest 256 and is then
// appended, leaving 257. Positions in calls() therefore shift after a trim.
void RecordingAudioBackend::record(std::string call) {
    // Dropping the older half now and then keeps the cost per call constant.
    if (calls_.size() >= 2 * kKeptCalls)
        calls_.erase(calls_.begin(), calls_.begin() + std::ptrdiff_t(calls_.size() - kKeptCalls));
    calls_.push_back(std::move(call));
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    record("playMusic " + path + (loop ? " loop" : " once"));
}
void RecordingAudioBackend::stopMusic() { record("stopMusic"); }
void RecordingAudioBackend::pauseMusic() { record("pauseMusic"); }
void RecordingAudioBackend::resumeMusic() { record("resumeMusic"); }
void RecordingAudioBackend::playEffect(const std::string& path) { record("playEffect " + path); }
void RecordingAudioBackend::preloadMusic(const std::string& path) { record("preloadMusic " + path); }
void RecordingAudioBackend::preloadEffect(const std::string& path) { record("preloadEffect " + path); }
void RecordingAudioBackend::setMusicVolume(float v) { record(withNumber("setMusicVolume", v)); }
void RecordingAudioBackend::setEffectVolume(float v) { record(withNumber("setEffectVolume", v)); }

}  // namespace engine
