/*
 * Checks the audio facade's bookkeeping and what it passes to its backend. Most tests run on a
 * recording backend, which turns each call into a line of text, so that music state, effect counts
 * and volumes can be compared with what was sent on. One test puts in the SDL_mixer backend
 * instead, feeds it a generated WAV and asks SDL_mixer itself what is playing and how loud. The
 * facade owns the backend it is given, so tests reach it only through the facade or while the
 * facade still holds it.
 */
#include "engine/services/Audio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/services/MixerAudioBackend.h"
#include "engine/services/RecordingAudioBackend.h"
#include "tests/engine/support/TempDir.h"

using namespace engine;

namespace {

class AudioTest : public testing::Test {
protected:
    void SetUp() override { audio.reset(); }
    // The cast is valid only while a recording backend is in place, so a test that has installed
    // the mixer must not call this.
    const std::vector<std::string>& calls() {
        return static_cast<RecordingAudioBackend&>(audio.backend()).calls();
    }
    Audio audio;
};

// A short silent 16-bit mono WAV, which SDL_mixer reads as music and as effect.
void writeSilentWav(const std::string& path) {
    // At 22050 samples a second this is 0.1 s of sound, and two bytes a sample make 4410 bytes of
    // data.
    const uint32_t samples = 2205, bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes as they lie in memory, which matches the little-endian fields of a WAV on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, so 4446 in all.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // Chunk length, PCM, one channel, sample rate, bytes a second (22050 * 2), bytes a frame and
    // bits a sample. The derived values must agree with the rate and width.
    u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
    out << "data";
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
}

}  // namespace

TEST_F(AudioTest, KeepsWhatTheDumpReports) {
    audio.setResourceRoot("/res");
    audio.preloadMusic("sounds/MainUI.ogg");
    audio.preloadEffect("sounds/Fire01.ogg");
    audio.playMusic("sounds/Level01.ogg");
    audio.playEffect("sounds/Fire01.ogg");
    audio.playEffect("sounds/Fire01.ogg");
    audio.playEffect("sounds/Warning.ogg");

    EXPECT_EQ(audio.currentMusic(), "sounds/Level01.ogg");
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.effectCounts().at("sounds/Fire01.ogg"), 2);
    EXPECT_EQ(audio.effectCounts().at("sounds/Warning.ogg"), 1);
    // Playing does not count as preloading: Level01 and Warning are missing from the set although
    // both were played.
    EXPECT_EQ(audio.preloaded(), (std::set<std::string>{"sounds/MainUI.ogg", "sounds/Fire01.ogg"}));
    // The backend gets files under the resource root; the facade keeps the names.
    EXPECT_EQ(calls().at(2), "playMusic /res/sounds/Level01.ogg loop");
}

TEST_F(AudioTest, PauseResumeAndStop) {
    audio.pauseMusic();  // nothing playing: nothing to pause
    EXPECT_FALSE(audio.isMusicPaused());

    audio.playMusic("sounds/Boss01.ogg");
    audio.pauseMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());

    audio.stopMusic(true);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();  // a stopped track does not come back
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "sounds/Boss01.ogg");
    // Only four calls reach the backend. The pause before any music and the resume after the stop
    // are dropped by the facade, while the track name outlives the stop.
    EXPECT_EQ(calls(), (std::vector<std::string>{"playMusic sounds/Boss01.ogg loop", "pauseMusic", "resumeMusic",
                                                 "stopMusic"}));
}

TEST_F(AudioTest, VolumesAreClampedAndGivenToANewBackend) {
    audio.setMusicVolume(1.5f);
    audio.setEffectVolume(-0.5f);
    EXPECT_EQ(audio.musicVolume(), 1.f);
    EXPECT_EQ(audio.effectVolume(), 0.f);
    audio.setMusicVolume(0.25f);
    // The new backend starts with an empty log, so its first two lines show the current volumes
    // being handed over, the effect volume as the clamped 0.
    audio.setBackend(std::make_unique<RecordingAudioBackend>());
    EXPECT_EQ(calls(), (std::vector<std::string>{"setMusicVolume 0.25", "setEffectVolume 0"}));
    audio.setBackend(nullptr);  // back to recording, never a null backend
    audio.playEffect("x.ogg");
    EXPECT_EQ(calls().back(), "playEffect x.ogg");
}

TEST_F(AudioTest, MixerBackendPlaysAndSurvivesMissingFiles) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed; a driver given outside wins
    auto mixer = MixerAudioBackend::create();
    if (!mixer) GTEST_SKIP() << "no audio device";
    TempDir dir;
    writeSilentWav(dir.file("tune.wav"));
    // Kept because the facade takes the mixer over below. It is valid only as long as the facade
    // holds that backend.
    auto* raw = mixer.get();
    audio.setResourceRoot(dir.path());
    audio.setBackend(std::move(mixer));

    audio.preloadEffect("tune.wav");
    audio.playMusic("tune.wav");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.stopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(raw->cachedMusicCount(), 1u);  // stopping keeps the data
    audio.playMusic("tune.wav");
    // Forty overlapping plays of one file must not fail when channels run out, nor load the file
    // again: the cache still holds one effect.
    for (int i = 0; i < 40; ++i) audio.playEffect("tune.wav");  // more than the channels
    EXPECT_EQ(raw->cachedEffectCount(), 1u);
    EXPECT_GE(Mix_AllocateChannels(-1), 16);

    audio.setMusicVolume(0.5f);
    // SDL_mixer's full volume is 128, so 0.5 becomes 64. Passing -1 asks for the volume without
    // changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio.setEffectVolume(0.f);
    EXPECT_EQ(Mix_Volume(0, -1), 0);

    testing::internal::CaptureStderr();
    audio.playMusic("missing.ogg");
    audio.playEffect("missing.ogg");
    audio.playEffect("missing.ogg");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("missing.ogg"), std::string::npos);
    // Requests are counted even when the sound cannot be loaded, so the counts do not depend on
    // which files exist.
    EXPECT_EQ(audio.effectCounts().at("missing.ogg"), 2);

    // A FIFO in a sound's place is refused at once, not waited on.
    ASSERT_EQ(::mkfifo(dir.file("fifo.wav").c_str(), 0644), 0);
    // Opening a FIFO to read normally blocks until someone opens it to write. Nobody does here, so
    // a plain open would hang the test.
    testing::internal::CaptureStderr();
    audio.playMusic("fifo.wav");
    audio.playEffect("fifo.wav");
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot load sound"), std::string::npos) << err;
    // Ends the mixer inside the test, while the temporary folder still exists; the fixture's audio
    // member outlives the locals.
    audio.shutdown();
}

// The log may grow to twice the kept number but must not fall below it after 5000 calls. The
// newest call is still last, so what goes is the oldest.
TEST_F(AudioTest, HeadlessLogKeepsOnlyTheRecentCalls) {
    for (int i = 0; i < 5000; ++i) audio.playEffect("shot" + std::to_string(i) + ".ogg");
    EXPECT_LE(calls().size(), 2 * RecordingAudioBackend::kKeptCalls);
    EXPECT_GE(calls().size(), RecordingAudioBackend::kKeptCalls);
    EXPECT_EQ(calls().back(), "playEffect shot4999.ogg");
}
