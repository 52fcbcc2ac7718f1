#pragma once
// The audio backend for headless runs and tests: plays nothing and keeps a
// log of the calls it received ("playMusic <path> loop", "setMusicVolume 0.5").
// Only the recent calls are kept (at least kKeptCalls), so an endless headless
// run does not grow; the per-effect counts live in Audio itself.

#include <string>
#include <vector>

#include "engine/services/Audio.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void playEffect(const std::string& path) override;
    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void setMusicVolume(float v) override;
    void setEffectVolume(float v) override;

    // The recent calls, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }
    static constexpr std::size_t kKeptCalls = 256;

private:
    void record(std::string call);
    std::vector<std::string> calls_;
};

}  // namespace engine
