/*
 * Plays music and effects through SDL_mixer, loading a sound when it is first asked for and
 * caching it until the backend is destroyed. Playing and preloading share music() and chunk(),
 * which look in the cache, then read the whole file into memory and hand it to the mixer. A sound
 * that fails to load gives null and is not played. create() brings up SDL audio, the mixer and the
 * device in that order, and the destructor takes them down in reverse.
 */
#include "engine/services/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/TextExcerpt.h"
#include "engine/services/RegularFile.h"
#include "engine/services/QuietStderr.h"
#include "engine/services/ResourceArrival.h"

namespace engine {

namespace {
constexpr int kChannels = 24;  // enough for a volley, explosions and a pickup at once

// Maps 0..1 to the mixer's 0..128, rounded to the nearest step: 0.5 gives 64 and 0.3 (38.4) gives
// 38.
int mixerVolume(float v) { return int(std::lround(v * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::create() {
    // Declared outside the block so that the result is reported after quiet has gone and stderr
    // works again.
    bool opened = false;
    {
        // The sound libraries' own complaints (a line per probe) are kept quiet; one line says it.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            Mix_Init(MIX_INIT_OGG);
            opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        }
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        std::fprintf(stderr, "skybolt: no sound (%s)\n", SDL_GetError());
        return nullptr;
    }
    // The audio subsystem did start here, so it and the mixer libraries must be shut down again;
    // the failure above has nothing to undo.
    if (!opened) {
        std::fprintf(stderr, "skybolt: no sound (%s)\n", SDL_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

std::unique_ptr<AudioBackend> createMixerAudioBackend() { return MixerAudioBackend::create(); }

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before anything is freed, since the mixer may still be reading the sounds.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, m] : music_) Mix_FreeMusic(m);
    // Freed after the tracks, which read from these buffers.
    musicBytes_.clear();
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::warnOnce(const std::string& path, const char* error) {
    if (ResourceArrival::awaited(path)) return;  // tried again when next played
    // insert() reports true for a new path only, so a missing effect fired many times prints one
    // line.
    if (warned_.insert(path).second)
        std::fprintf(stderr, "skybolt: cannot load sound %s (%s)\n", excerpt(path).c_str(), error);
}

bool MixerAudioBackend::readSound(const std::string& path, std::vector<unsigned char>& bytes) {
    // This is 67108864 bytes, so a size within the limit fits the int that SDL_RWFromConstMem
    // takes.
    constexpr size_t kMaxSoundBytes = size_t(64) << 20;  // no sound of ours comes near this
    int err = 0;
    if (readRegularFile(path, kMaxSoundBytes, bytes, err) == FileRead::Read) return true;
    warnOnce(path, std::strerror(err));
    return false;
}

_Mix_Music* MixerAudioBackend::music(const std::string& path) {
    auto it = music_.find(path);
    if (it != music_.end()) return it->second;
    std::vector<unsigned char> bytes;
    if (!readSound(path, bytes)) return nullptr;
    // The final 1 makes the mixer close the SDL_RWops; the bytes behind it remain ours to keep.
    Mix_Music* m = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!m) {
        warnOnce(path, Mix_GetError());
        return nullptr;
    }
    music_[path] = m;
    // The track is streamed from this buffer as it plays, so the bytes must live as long as m, at
    // the address it was given.
    musicBytes_[path] = std::move(bytes);  // the vector's buffer moves, it is not copied
    return m;
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    std::vector<unsigned char> bytes;
    if (!readSound(path, bytes)) return nullptr;
    // Unlike music, an effect is decoded into the chunk in full, so bytes may go when this method
    // returns.
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!c) {
        warnOnce(path, Mix_GetError());
        return nullptr;
    }
    // Failures are not cached, so a file that turns up later loads on the next call.
    chunks_[path] = c;
    return c;
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    // Loaded tracks stay cached: stopping never frees them.
    if (Mix_Music* m = music(path)) Mix_PlayMusic(m, loop ? -1 : 1);
}

void MixerAudioBackend::stopMusic() { Mix_HaltMusic(); }
void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

void MixerAudioBackend::playEffect(const std::string& path) {
    // With every channel busy the effect is simply not heard.
    if (Mix_Chunk* c = chunk(path)) Mix_PlayChannel(-1, c, 0);
}

// The returned pointer is not needed; filling the cache is the point.
void MixerAudioBackend::preloadMusic(const std::string& path) { music(path); }
void MixerAudioBackend::preloadEffect(const std::string& path) { chunk(path); }
void MixerAudioBackend::setMusicVolume(float v) { Mix_VolumeMusic(mixerVolume(v)); }
// Channel -1 means all allocated channels, so effects already sounding change too.
void MixerAudioBackend::setEffectVolume(float v) { Mix_Volume(-1, mixerVolume(v)); }

}  // namespace engine
