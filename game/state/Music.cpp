/*
 * Maps each named sound of the game to a file path and hands it to the engine's shared audio
 * player. Starting a sound goes through effect() or music(), which look up the sound option at
 * that moment. Turning the option off therefore does not by itself silence a tune already playing.
 */
#include "game/state/Music.h"

#include "engine/services/Audio.h"
#include "game/state/CGlobalData.h"

namespace {

const char kMainUIMusic[] = "sounds/MainUI.ogg";
const char kLevelMusic[] = "sounds/Level01.ogg";
const char kBossMusic[] = "sounds/Boss01.ogg";
const char kClick[] = "sounds/Click_01.ogg";
const char kWarning[] = "sounds/Warning.ogg";
const char kItem[] = "sounds/Item01.ogg";
const char kFire[] = "sounds/Fire01.ogg";
const char kExplode1[] = "sounds/Explode01.ogg";
const char kExplode2[] = "sounds/Explode02.ogg";
const char kExplode3[] = "sounds/N_Explode03.ogg";

bool soundOn() { return CGlobalData::getSingleton()->soundOn; }

void effect(const char* path) {
    if (soundOn()) engine::Audio::shared().playEffect(path);
}

void music(const char* path) {
    // A tune asked for while sound is off is dropped and not remembered here, so it has to be
    // requested again once the option is on.
    if (soundOn()) engine::Audio::shared().playMusic(path, true);
}

}  // namespace

void Music::preloadResouse() {
    // Preloading ignores the sound option, so the files are already requested if the player turns
    // sound on later.
    engine::Audio& audio = engine::Audio::shared();
    audio.preloadMusic(kMainUIMusic);
    audio.preloadMusic(kLevelMusic);
    audio.preloadMusic(kBossMusic);
    // The warning is rare enough to load on first use.
    for (const char* path : {kClick, kItem, kFire, kExplode1, kExplode2, kExplode3})
        audio.preloadEffect(path);
}

void Music::playClickEffect() { effect(kClick); }
void Music::playWarnEffect() { effect(kWarning); }
void Music::playItemEffect() { effect(kItem); }
void Music::playFireEffect() { effect(kFire); }
void Music::playExplode1Effect() { effect(kExplode1); }
void Music::playExplode2Effect() { effect(kExplode2); }
void Music::playExplode3Effect() { effect(kExplode3); }

void Music::playMainUIBgMusic() { music(kMainUIMusic); }
void Music::playLevel_1_BgMusic() { music(kLevelMusic); }
void Music::playBoss_1_BgMusic() { music(kBossMusic); }

// These calls skip the option check, so music started before sound was turned off can still be
// paused or stopped.
void Music::pauseBackgroundMusic() { engine::Audio::shared().pauseMusic(); }
void Music::resumeBackgroundMusic() { engine::Audio::shared().resumeMusic(); }
void Music::stopBackgroundMusic(bool /*release*/) { engine::Audio::shared().stopMusic(false); }

void Music::setEffectVolume(float volume) { engine::Audio::shared().setEffectVolume(volume); }
void Music::setBackgroundMusicVolume(float volume) { engine::Audio::shared().setMusicVolume(volume); }
