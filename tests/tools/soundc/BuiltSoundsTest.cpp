// Checks the ten sounds the build made, decoded as the game's audio player will decode them.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/soundc/OggDecode.h"
#include "tools/soundc/SoundBuilder.h"

namespace {

const std::string kBuilt = std::string(SKYBOLT_BUILD_RESOURCES) + "/sounds/";

// Length limits are inclusive; the peak must stay strictly below maxPeakDb, in decibels relative
// to full scale.
struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
    float maxPeakDb;
};

const Expect kMusic[] = {{"MainUI", 40, 90, -1}, {"Level01", 40, 90, -1}, {"Boss01", 40, 90, -1}};
const Expect kEffects[] = {
    {"Click_01", 0.01, 0.2, -3}, {"Warning", 1.8, 2.2, -3},  {"Item01", 0.2, 1.5, -3},
    {"Fire01", 0.01, 0.08, -6},  {"Explode01", 0.5, 2, -3},  {"Explode02", 0.5, 2.5, -3},
    {"N_Explode03", 1, 4, -3},
};

struct Stats {
    float peakDb, rmsDb;
};

// Measures all channels together. Peak is an amplitude (20 log10, so 0.5 gives about -6 dB) and
// the mean square a power (10 log10), which puts both on one scale. Silence gives a peak of minus
// infinity and fails the lower bound set for effects.
Stats stats(const Decoded& d) {
    double sum = 0, peak = 0;
    for (float s : d.samples) {
        sum += double(s) * s;
        peak = std::max(peak, double(std::fabs(s)));
    }
    return {float(20 * std::log10(peak)), float(10 * std::log10(sum / d.samples.size()))};
}

Decoded load(const char* name) { return decodeOgg(readBytes(kBuilt + name + ".ogg")); }

}  // namespace

TEST(BuiltSounds, MusicLoopsAreWholeBarsAtTheirLevelAndClickFree) {
    soundc::SoundBuilder sources(SKYBOLT_SOUND_SOURCES, "");
    for (const Expect& e : kMusic) {
        SCOPED_TRACE(e.name);
        Decoded d = load(e.name);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.channels, 2);
        EXPECT_GE(d.seconds(), e.minSeconds);
        EXPECT_LE(d.seconds(), e.maxSeconds);

        soundc::Score score = sources.parse(std::string(e.name) + ".score").score;
        EXPECT_TRUE(score.loop);
        // The length must match the source score, not just the range in seconds. The tolerance is
        // in bars: for a 2-second bar, 1/44100 of it is two samples at 44100 Hz.
        const double bars = d.seconds() / score.barSeconds();
        EXPECT_NEAR(bars, std::round(bars), 1.0 / 44100);
        EXPECT_EQ(std::lround(bars), score.songBars());

        Stats s = stats(d);
        EXPECT_LT(s.peakDb, e.maxPeakDb);
        EXPECT_NEAR(s.rmsDb, -14.0f, 1.0f);

        // Across the loop point the wave moves no further than it commonly does between two samples.
        std::vector<double> steps;
        // Samples are interleaved, so a distance of 2 compares neighbours within the left channel.
        for (std::size_t i = 2; i < d.samples.size(); i += 2) steps.push_back(std::fabs(d.samples[i] - d.samples[i - 2]));
        // Only the element at the 99% position needs its sorted place; a full sort would be wasted
        // work.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const double p99 = steps[steps.size() * 99 / 100];
        for (int c = 0; c < 2; ++c) {
            double jump = std::fabs(d.samples[c] - d.samples[d.samples.size() - 2 + c]);
            EXPECT_LT(jump, p99) << "channel " << c;
        }
    }
}

TEST(BuiltSounds, EffectsAreShortAndSitUnderTheMusic) {
    // Fire starts at 0 dB so that the last check fails if Fire01 is never measured.
    float fire = 0, loudest = -100;
    for (const Expect& e : kEffects) {
        SCOPED_TRACE(e.name);
        Decoded d = load(e.name);
        ASSERT_TRUE(d.ok);
        EXPECT_GE(d.seconds(), e.minSeconds);
        EXPECT_LE(d.seconds(), e.maxSeconds);
        Stats s = stats(d);
        EXPECT_LT(s.peakDb, e.maxPeakDb);
        EXPECT_GT(s.peakDb, -20.0f);  // but still audible
        // Starts and ends near silence (the codec smears a sharp attack a little).
        EXPECT_LT(std::fabs(d.samples.front()), 0.05f);
        EXPECT_LT(std::fabs(d.samples.back()), 0.01f);
        if (std::string(e.name) == "Fire01") fire = s.rmsDb;
        else loudest = std::max(loudest, s.rmsDb);
    }
    // With the loudest other effect at -12 dB RMS, Fire01 must lie below -15.
    EXPECT_LT(fire, loudest - 3);  // the gun repeats constantly, so it is the quietest
}

// Encoding must depend on the score alone: a time stamp or a random stream number would change the
// bytes.
TEST(BuiltSounds, RebuildingFromTheSourcesGivesTheSameBytes) {
    soundc::SoundBuilder sources(SKYBOLT_SOUND_SOURCES, "");
    for (const char* name : {"Fire01", "Item01"}) {
        SCOPED_TRACE(name);
        std::vector<unsigned char> again = soundc::SoundBuilder::encode(sources.parse(std::string(name) + ".score").score);
        EXPECT_EQ(again, readBytes(kBuilt + name + ".ogg"));
    }
}
