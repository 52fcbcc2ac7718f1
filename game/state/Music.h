#pragma once
// Every tune and sound effect of the game, played through the engine's audio
// player. Music and effects start only while the player's sound-on option is
// set; pausing, resuming, stopping and the volumes always go through.

class Music {
public:
    static void preloadResouse();

    static void playClickEffect();
    static void playWarnEffect();
    static void playItemEffect();
    static void playFireEffect();
    static void playExplode1Effect();
    static void playExplode2Effect();
    static void playExplode3Effect();

    static void playMainUIBgMusic();
    static void playLevel_1_BgMusic();
    static void playBoss_1_BgMusic();

    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    // The argument is ignored: the decoded music is always kept.
    static void stopBackgroundMusic(bool release = false);

    static void setEffectVolume(float volume);
    static void setBackgroundMusicVolume(float volume);
};
