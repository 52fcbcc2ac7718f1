#include "engine/services/RecordingAudioBackend.h"

#include <cstdio>

namespace engine {

namespace {
std::string withNumber(const char* what, float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %g", what, double(v));
    return buf;
}
}  // namespace

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    calls_.push_back("playMusic " + path + (loop ? " loop" : " once"));
}
void RecordingAudioBackend::stopMusic() { calls_.push_back("stopMusic"); }
void RecordingAudioBackend::pauseMusic() { calls_.push_back("pauseMusic"); }
void RecordingAudioBackend::resumeMusic() { calls_.push_back("resumeMusic"); }
void RecordingAudioBackend::playEffect(const std::string& path) { calls_.push_back("playEffect " + path); }
void RecordingAudioBackend::preloadMusic(const std::string& path) { calls_.push_back("preloadMusic " + path); }
void RecordingAudioBackend::preloadEffect(const std::string& path) { calls_.push_back("preloadEffect " + path); }
void RecordingAudioBackend::setMusicVolume(float v) { calls_.push_back(withNumber("setMusicVolume", v)); }
void RecordingAudioBackend::setEffectVolume(float v) { calls_.push_back(withNumber("setEffectVolume", v)); }

}  // namespace engine
