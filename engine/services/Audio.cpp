/*
 * Keeps the game's own record of music, volumes and effect counts, and passes requests on to
 * whichever backend is set. Because the record lives here, it can be read whatever the backend
 * does and outlasts a change of backend. Sounds are recorded under the caller's path; the resource
 * root is added just for the backend.
 */
#include "engine/services/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/services/RecordingAudioBackend.h"

namespace engine {

namespace {
// NaN is tested first because it compares false with both bounds, so std::clamp would hand it
// back. 1.5 gives 1 and -0.2 gives 0.
float clampVolume(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

Audio::Audio() : backend_(std::make_unique<RecordingAudioBackend>()) {}
Audio::~Audio() = default;

Audio& Audio::shared() {
    static Audio audio;
    return audio;
}

std::string Audio::resolve(const std::string& path) const {
    // With root "res", "a.ogg" becomes "res/a.ogg", while "/tmp/a.ogg" stays as it is.
    if (root_.empty() || path.empty() || path.front() == '/') return path;
    return root_.back() == '/' ? root_ + path : root_ + "/" + path;
}

void Audio::setResourceRoot(const std::string& root) { root_ = root; }

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    // A new backend has not seen earlier volume calls, so the current values are sent again.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectVolume(effectVolume_);
}

// root_ is kept, so relative paths still resolve afterwards.
void Audio::reset() {
    backend_ = std::make_unique<RecordingAudioBackend>();
    music_.clear();
    playing_ = paused_ = false;
    musicVolume_ = effectVolume_ = 1.f;
    effectCounts_.clear();
    preloaded_.clear();
}

void Audio::shutdown() {
    backend_->stopMusic();
    backend_ = std::make_unique<RecordingAudioBackend>();
    playing_ = paused_ = false;
}

void Audio::playMusic(const std::string& path, bool loop) {
    music_ = path;
    playing_ = true;
    paused_ = false;
    backend_->playMusic(resolve(path), loop);
}

void Audio::stopMusic(bool /*release*/) {
    // The track's data stays loaded: the game stops and restarts the same
    // tunes often (boss music), and never asks for them to be freed.
    playing_ = paused_ = false;
    backend_->stopMusic();
}

void Audio::pauseMusic() {
    // Pausing needs a playing track, so paused_ is never true without playing_; resumeMusic() can
    // therefore test paused_ alone.
    if (!playing_ || paused_) return;
    paused_ = true;
    backend_->pauseMusic();
}

void Audio::resumeMusic() {
    if (!paused_) return;
    paused_ = false;
    backend_->resumeMusic();
}

void Audio::playEffect(const std::string& path) {
    ++effectCounts_[path];
    backend_->playEffect(resolve(path));
}

void Audio::preloadMusic(const std::string& path) {
    preloaded_.insert(path);
    backend_->preloadMusic(resolve(path));
}

void Audio::preloadEffect(const std::string& path) {
    preloaded_.insert(path);
    backend_->preloadEffect(resolve(path));
}

void Audio::setMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    backend_->setMusicVolume(musicVolume_);
}

void Audio::setEffectVolume(float v) {
    effectVolume_ = clampVolume(v);
    backend_->setEffectVolume(effectVolume_);
}

}  // namespace engine
