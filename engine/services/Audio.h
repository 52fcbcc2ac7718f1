#pragma once
// The audio player: one looping music track and short effects, two volumes.
// The sound itself is done by a backend: SDL_mixer in a real run, a recording
// backend headless and in tests that only counts what was asked for.

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void playEffect(const std::string& path) = 0;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual void setEffectVolume(float v) = 0;
};

class Audio {
public:
    static Audio& shared();
    Audio();  // starts with the recording backend
    ~Audio();

    // Resource folder the sound paths are relative to.
    void setResourceRoot(const std::string& root);
    // Replaces the backend; null selects the recording-only backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    void reset();  // back to the recording backend, counters cleared (tests)
    // Stops the music and closes the sound device (back to the recording
    // backend); the recorded state stays for a last dump.
    void shutdown();
    AudioBackend& backend() { return *backend_; }

    void playMusic(const std::string& path, bool loop = true);
    // Stops the track; the decoded data is kept whatever `release` says.
    void stopMusic(bool release = false);
    void pauseMusic();
    void resumeMusic();
    void playEffect(const std::string& path);
    void preloadMusic(const std::string& path);
    void preloadEffect(const std::string& path);
    void setMusicVolume(float v);  // clamped to 0..1
    void setEffectVolume(float v);

    // What happened, for the automation dump and tests.
    const std::string& currentMusic() const { return music_; }
    bool isMusicPlaying() const { return playing_ && !paused_; }
    bool isMusicPaused() const { return paused_; }
    float musicVolume() const { return musicVolume_; }
    float effectVolume() const { return effectVolume_; }
    const std::map<std::string, int>& effectCounts() const { return effectCounts_; }
    const std::set<std::string>& preloaded() const { return preloaded_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::string root_;
    std::string music_;
    bool playing_ = false;
    bool paused_ = false;
    float musicVolume_ = 1.f;
    float effectVolume_ = 1.f;
    std::string resolve(const std::string& path) const;
    std::map<std::string, int> effectCounts_;
    std::set<std::string> preloaded_;
};

}  // namespace engine
