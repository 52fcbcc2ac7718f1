/*
 * Checks which sound files the music functions hand to the shared audio player and when the sound
 * switch holds them back. The player records what it is asked to do, so the tests call a function
 * and then read its effect counts, current tune, preloaded set or volumes. Starting a tune or an
 * effect depends on soundOn, while pausing and resuming do not.
 */
#include "game/state/Music.h"

#include "tests/game/state/StateFixture.h"

namespace {

using MusicTest = StateTest;

void playEveryEffect() {
    Music::playClickEffect();
    Music::playWarnEffect();
    Music::playItemEffect();
    Music::playFireEffect();
    Music::playExplode1Effect();
    Music::playExplode2Effect();
    Music::playExplode3Effect();
}

TEST_F(MusicTest, NothingStartsWhileSoundIsOff) {
    // Effects are left unmuted so that only soundOn can explain the silence.
    g->soundOn = false;
    g->fxMuted = false;
    playEveryEffect();
    Music::playMainUIBgMusic();
    Music::playLevel_1_BgMusic();
    Music::playBoss_1_BgMusic();
    engine::Audio& audio = engine::Audio::shared();
    EXPECT_TRUE(audio.effectCounts().empty());
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(MusicTest, EffectsPlayWhileSoundIsOnWhateverTheEffectsSwitch) {
    g->soundOn = true;
    g->fxMuted = true;  // acts only through the effects volume
    playEveryEffect();
    Music::playFireEffect();
    const std::map<std::string, int> expected = {
        {"sounds/Click_01.ogg", 1},   {"sounds/Warning.ogg", 1},    {"sounds/Item01.ogg", 1},
        {"sounds/Fire01.ogg", 2},     {"sounds/Explode01.ogg", 1},  {"sounds/Explode02.ogg", 1},
        {"sounds/N_Explode03.ogg", 1},
    };
    // Fire counts 2 because it is played once more after the round of all effects. Comparing whole
    // maps also catches a file that should not have been played.
    EXPECT_EQ(engine::Audio::shared().effectCounts(), expected);
}

TEST_F(MusicTest, BossMusicReplacesLevelMusicAndKeepsPlayingAfterSoundOff) {
    engine::Audio& audio = engine::Audio::shared();
    g->soundOn = true;
    Music::playLevel_1_BgMusic();
    EXPECT_EQ(audio.currentMusic(), "sounds/Level01.ogg");
    Music::stopBackgroundMusic(true);
    // Stopping ends playback before the boss tune is asked for, so the checks after it see a real
    // new start.
    EXPECT_FALSE(audio.isMusicPlaying());
    Music::playBoss_1_BgMusic();
    EXPECT_EQ(audio.currentMusic(), "sounds/Boss01.ogg");
    EXPECT_TRUE(audio.isMusicPlaying());

    g->soundOn = false;
    Music::playMainUIBgMusic();  // ignored: the boss tune goes on
    EXPECT_EQ(audio.currentMusic(), "sounds/Boss01.ogg");
    EXPECT_TRUE(audio.isMusicPlaying());
    Music::pauseBackgroundMusic();  // pause and resume ignore the flag
    EXPECT_TRUE(audio.isMusicPaused());
    Music::resumeBackgroundMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(MusicTest, PreloadsTunesAndEffectsButNotTheWarning) {
    Music::preloadResouse();
    const std::set<std::string> expected = {
        "sounds/MainUI.ogg",   "sounds/Level01.ogg",   "sounds/Boss01.ogg",    "sounds/Click_01.ogg",
        "sounds/Item01.ogg",   "sounds/Fire01.ogg",    "sounds/Explode01.ogg", "sounds/Explode02.ogg",
        "sounds/N_Explode03.ogg",
    };
    // The sets must match exactly, so preloading the warning sound as well would fail the test.
    EXPECT_EQ(engine::Audio::shared().preloaded(), expected);
}

TEST_F(MusicTest, VolumesGoToThePlayer) {
    Music::setEffectVolume(0.25f);
    Music::setBackgroundMusicVolume(0.f);
    // The two volumes differ, so a mix-up between effects and music would show.
    EXPECT_FLOAT_EQ(engine::Audio::shared().effectVolume(), 0.25f);
    EXPECT_FLOAT_EQ(engine::Audio::shared().musicVolume(), 0.f);
}

}  // namespace
