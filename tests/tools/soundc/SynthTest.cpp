#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "tests/tools/soundc/OggDecode.h"
#include "tools/soundc/Envelope.h"
#include "tools/soundc/Leveller.h"
#include "tools/soundc/OggEncoder.h"
#include "tools/soundc/Renderer.h"
#include "tools/soundc/ScoreParser.h"
#include "tools/soundc/SoundBuilder.h"

namespace fs = std::filesystem;
using namespace soundc;

namespace {

// One bar whose last note rings (release and room) well past the bar line.
std::string ringingBar(bool loop, int repeat) {
    return std::string(loop ? "loop\n" : "length 4\n") +
           "tempo 120\nreverb 0.3 0.4 0.6\n"
           "instrument pad\n osc saw\n osc triangle level 0.3 detune 7\n filter lowpass 900\n env 0.01 0.2 0.5 0.8\n reverb 0.6\nend\n"
           "pattern p 4\n pad C4 . E4 G4+C5\nend\nsong\n p x" +
           std::to_string(repeat) + "\nend\n";
}

}  // namespace

TEST(Renderer, LoopEqualsTheSecondPassOfTheSongPlayedTwice) {
    // Folding the tail onto the start must give exactly what a listener hears the
    // second time round, which is what makes the loop point seamless.
    Score loop = ScoreParser().parse(ringingBar(true, 1), "a.score");
    Score twice = ScoreParser().parse(ringingBar(false, 2), "a.score");
    AudioBuffer a = Renderer().render(loop);
    AudioBuffer b = Renderer().render(twice);
    const std::size_t bar = 2 * 44100;
    ASSERT_EQ(a.frames(), bar);
    ASSERT_GE(b.frames(), 2 * bar);
    EXPECT_GT(std::fabs(a.samples[0]) + std::fabs(a.samples[1]), 1e-4f);  // the start carries the tail
    double worst = 0;
    // The one-shot fades out over its last 10 ms; compare up to there.
    for (std::size_t i = 0; i < (bar - 441) * 2; ++i) worst = std::max(worst, double(std::fabs(a.samples[i] - b.samples[bar * 2 + i])));
    double peak = 0;
    for (float v : a.samples) peak = std::max(peak, double(std::fabs(v)));
    // Only the room's faint ring beyond the second pass differs.
    EXPECT_LT(worst, 1e-3 * peak);
}

TEST(Renderer, ShortPatternsRepeatUnderLongOnesAndPartialCopiesAreCut) {
    Score s = ScoreParser().parse(
        "tempo 120\ninstrument a\n osc sine\nend\n"
        "pattern long 2\n a C4 . | . . | . .\nend\n"
        "pattern two 2\n a x . | . x\nend\n"
        "song\n long+two\nend\n",
        "s.score");
    std::vector<NoteEvent> ev = Renderer().events(s);
    std::vector<std::size_t> starts;
    for (const NoteEvent& e : ev) starts.push_back(e.startFrame);
    // long: bar 0; two: bars 0-1 then its second copy bar 2 (its bar 3 hit is cut).
    EXPECT_EQ(starts, (std::vector<std::size_t>{0, 0, 3 * 44100, 4 * 44100}));
    EXPECT_NEAR(ev[0].seconds, 1.0, 1e-9);
}

TEST(Envelope, ShapesAndEnds) {
    Envelope e(Adsr{0.01f, 0.1f, 0.5f, 0.2f}, 0.5);
    EXPECT_FLOAT_EQ(e.at(0), 0.0f);
    EXPECT_NEAR(e.at(0.01), 1.0f, 1e-3);
    EXPECT_NEAR(e.at(0.3), 0.5f, 1e-6);
    EXPECT_NEAR(e.at(0.5), 0.5f, 1e-6);  // release starts from where the note is
    EXPECT_LT(e.at(0.6), 0.5f);
    EXPECT_FLOAT_EQ(e.at(0.71), 0.0f);
    // A note released during its attack falls from the level it had reached.
    Envelope quick(Adsr{0.1f, 0.1f, 1.0f, 0.1f}, 0.02);
    EXPECT_NEAR(quick.at(0.02), quick.at(0.0199), 0.01);
}

TEST(Leveller, HitsRmsTargetAndKeepsPeaksUnderTheCeiling) {
    // A quiet tone with sharp spikes: reaching −14 dB RMS needs the limiter.
    AudioBuffer a;
    a.channels = 2;
    for (int i = 0; i < 44100; ++i) {
        float s = 0.05f * std::sin(i * 0.05f) + (i % 5000 == 0 ? 0.9f : 0.0f);
        a.samples.push_back(s);
        a.samples.push_back(-s);
    }
    Leveller::apply(a, -14.0f, -1.0f, true);
    Levels l = Leveller::measure(a);
    EXPECT_NEAR(l.rmsDb, -14.0f, 0.3f);
    EXPECT_LT(l.peakDb, -1.0f);

    AudioBuffer b;
    b.channels = 1;
    b.samples = {0.0f, 0.25f, -0.5f, 0.1f};
    Leveller::apply(b, -200.0f, -6.0f, false);
    EXPECT_LT(Leveller::measure(b).peakDb, -6.0f);
    EXPECT_GT(Leveller::measure(b).peakDb, -7.0f);

    AudioBuffer silent;
    silent.samples.assign(100, 0.0f);
    Leveller::apply(silent, -14.0f, -1.0f, true);  // nothing to scale: stays silent, no NaN
    EXPECT_EQ(silent.samples[50], 0.0f);
}

TEST(OggEncoder, DecodesToTheSameLengthAndIsRepeatable) {
    Score s = ScoreParser().parse(ringingBar(true, 1), "a.score");
    AudioBuffer a = SoundBuilder::render(s);
    std::vector<unsigned char> one = OggEncoder::encode(a, 0.4f, 1234);
    std::vector<unsigned char> two = OggEncoder::encode(a, 0.4f, 1234);
    EXPECT_EQ(one, two);
    Decoded d = decodeOgg(one);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.frames(), a.frames());  // no encoder padding at either end: the loop stays gapless
    // The decoded start is the start of the source, not a delayed copy of it.
    double diff = 0, energy = 0;
    for (std::size_t i = 0; i < 4410; ++i) {
        diff += std::pow(d.samples[i] - a.samples[i], 2);
        energy += std::pow(a.samples[i], 2);
    }
    EXPECT_LT(diff, 0.05 * energy);
}

TEST(SoundBuilder, SkipsUnchangedSourcesAndRebuildsChangedIncludes) {
    const fs::path root = fs::temp_directory_path() / ("soundc_build_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "src");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(root / "src" / name) << text; };
    write("kit.inst", "instrument a\n osc sine\n env 0.001 0.05 0 0.02\nend\n");
    write("Beep.score", "channels 1\nlength 0.1\ninclude kit.inst\npattern p 4\n a C5 . . .\nend\nsong\n p\nend\n");
    write("notes.txt", "not a score");
    SoundBuilder builder((root / "src").string(), (root / "out").string());
    std::ostringstream log;

    BuildResult r = builder.buildAll(log);
    EXPECT_EQ(r.built, 1);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(fs::exists(root / "out" / "Beep.ogg"));
    EXPECT_TRUE(fs::exists(root / "out" / "Beep.ogg.stamp"));

    r = builder.buildAll(log);
    EXPECT_EQ(r.built, 0);
    EXPECT_EQ(r.skipped, 1);

    write("kit.inst", "instrument a\n osc square\n env 0.001 0.05 0 0.02\nend\n");
    r = builder.buildAll(log);
    EXPECT_EQ(r.built, 1);

    fs::remove(root / "out" / "Beep.ogg");  // a lost output is made again even with a fresh stamp
    EXPECT_EQ(builder.buildAll(log).built, 1);

    write("Bad.score", "tempo 120\nchannels 3\n");
    r = builder.buildAll(log);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].rfind("Bad.score:2: 3 is out of range", 0), 0u) << r.errors[0];
    EXPECT_EQ(r.skipped, 1);  // the good sound is not held up by the bad one
    fs::remove_all(root);
}
