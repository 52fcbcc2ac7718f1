#pragma once
// The audio backend of a real run, over SDL_mixer: looping Ogg music and
// effects mixed on free channels. Only hosts include this header.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/Audio.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the sound device; null when it cannot be opened (no sound card,
    // a dummy driver that refuses, ...), in which case the caller keeps the
    // recording backend and the game plays silently.
    static std::unique_ptr<MixerAudioBackend> create();
    ~MixerAudioBackend() override;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void playEffect(const std::string& path) override;
    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void setMusicVolume(float v) override;
    void setEffectVolume(float v) override;

    size_t cachedMusicCount() const { return music_.size(); }
    size_t cachedEffectCount() const { return chunks_.size(); }

private:
    MixerAudioBackend() = default;
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    void warnOnce(const std::string& path, const char* error);
    // The file's bytes, read as a regular file only; false (warned) when it cannot be.
    bool readSound(const std::string& path, std::vector<unsigned char>& bytes);

    std::map<std::string, _Mix_Music*> music_;
    std::map<std::string, std::vector<unsigned char>> musicBytes_;  // a track streams from its bytes while loaded
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> warned_;
};

// The factory hosts call: SDL_mixer if the device opens, else null.
std::unique_ptr<AudioBackend> createMixerAudioBackend();

}  // namespace engine
