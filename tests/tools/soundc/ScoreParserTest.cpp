/*
 * Feeds score texts to ScoreParser and checks the resulting Score, the note numbers and the error
 * messages. One sample score covers syntax that parses, and a table of small broken scores covers
 * what must be refused, each with its file and line. Included files come from a map through the
 * parser's loader callback, so they need not exist on disk.
 */
#include <gtest/gtest.h>

#include <map>

#include "tools/soundc/ScoreError.h"
#include "tools/soundc/ScoreParser.h"

using soundc::ScoreError;
using soundc::ScoreParser;

namespace {

const char* kGood = R"(# a comment line
tempo 100
beats 3
steps 6
loop
normalize rms -14 peak -1
reverb 0.5 0.3 0.4
instrument lead   # trailing comment
  osc saw level 0.5 detune 7
  osc pulse width 0.25 octave -1
  env 0.01 0.2 0.6 0.3
  filter lowpass 1800 q 0.9 env 2000 0.2
  volume -6
end
instrument kick
  osc sine
  sweep 24 0 0.05
  note A1
end
pattern verse
  lead: C4 - - . E4+G4 - | A4 . . Bb3 - -
  lead: F#4 . . . . .
end
pattern beat 3
  kick x o .
end
song
  verse+beat x2
  beat
  beat*2,verse+beat
end
)";

// Returns the error text, or a marker that no case expects, so a score that wrongly parses shows
// up as a mismatch.
std::string lineOf(const std::string& text) {
    try {
        ScoreParser().parse(text, "t.score");
    } catch (const ScoreError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(ScoreParser, ReadsAWholeScore) {
    soundc::Score s = ScoreParser().parse(kGood, "dir/Tune.score");
    EXPECT_EQ(s.name, "Tune");
    EXPECT_DOUBLE_EQ(s.tempo, 100);
    EXPECT_EQ(s.beatsPerBar, 3);
    EXPECT_TRUE(s.loop);
    ASSERT_TRUE(s.rmsTarget.has_value());
    EXPECT_FLOAT_EQ(*s.rmsTarget, -14);
    EXPECT_FLOAT_EQ(s.peakTarget, -1);
    ASSERT_EQ(s.instruments.size(), 2u);
    EXPECT_EQ(s.instruments[0].oscs.size(), 2u);
    EXPECT_EQ(s.instruments[0].oscs[1].wave, soundc::Wave::Pulse);
    EXPECT_EQ(s.instruments[0].oscs[1].octave, -1);
    // The score's -6 dB is 10^(-6/20), about 0.501.
    EXPECT_NEAR(s.instruments[0].gain, 0.501, 0.001);
    EXPECT_EQ(s.instruments[1].baseNote, 33);

    const soundc::Pattern& verse = s.patterns[0];
    // The first "lead:" line has 12 cells and the second 6, so 18 cells at 6 a bar make 3 bars;
    // the | signs take no step.
    EXPECT_EQ(verse.stepsPerBar, 6);
    EXPECT_EQ(verse.bars, 3);  // the second "lead:" line continues the row
    const auto& hits = verse.rows[0].hits;
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].notes, std::vector<int>{60});
    EXPECT_EQ(hits[0].length, 3);
    EXPECT_EQ(hits[1].notes, (std::vector<int>{64, 67}));
    EXPECT_EQ(hits[1].step, 4);
    EXPECT_EQ(hits[1].length, 2);  // a held chord runs across the bar line
    // Bb3 - - fills steps 9 to 11: each dash adds a step to the hit before it, while a dot ends
    // it.
    EXPECT_EQ(hits[3].length, 3);
    EXPECT_EQ(hits[4].step, 12);

    const auto& kick = s.patterns[1].rows[0].hits;
    EXPECT_EQ(s.patterns[1].stepsPerBar, 3);
    // A plain x or o plays the instrument's own note, here A1 = 33; o plays it at half velocity.
    EXPECT_EQ(kick[0].notes, std::vector<int>{33});
    EXPECT_FLOAT_EQ(kick[1].velocity, 0.5f);

    ASSERT_EQ(s.song.size(), 3u);
    EXPECT_EQ(s.song[0].repeat, 2);
    // The + stacks layers and the comma runs patterns one after another within a layer:
    // beat*2,verse gives 1, 1, 0, and the beat after the + is a second layer.
    EXPECT_EQ(s.song[2].layers[0], (std::vector<std::size_t>{1, 1, 0}));
    // A block lasts as long as its longest layer.
    EXPECT_EQ(s.songBars(), 3 * 2 + 1 + 5);
}

// The number is 12 * (octave + 1) plus the semitone, so Bb2 is 36 + 10 = 46. Lowercase letters,
// E#, a missing octave and an octave of two digits give -1.
TEST(ScoreParser, NoteNames) {
    const std::map<std::string, int> cases = {
        {"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"C0", 12}, {"B9", 131},
        {"H4", -1}, {"C", -1},  {"C#", -1},  {"c4", -1},  {"C10", -1}, {"x", -1}, {"E#", -1}};
    for (const auto& [name, midi] : cases) EXPECT_EQ(ScoreParser::noteNumber(name), midi) << name;
}

TEST(ScoreParser, BadLinesNameFileAndLine) {
    const std::string inst = "instrument a\n osc sine\nend\n";
    const std::string song = "song\n p\nend\n";
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"tempo fast\n", "t.score:1: 'fast' is not a number"},
        {"\n\ntempo 1000\n", "t.score:3: 1000 is out of range"},
        {"tempo 90 100\n", "t.score:1: 'tempo' takes 1 value(s)"},
        {"volume 3\n", "t.score:1: unknown directive 'volume'"},
        {"instrument a\n osc buzz\nend\n", "t.score:2: unknown wave 'buzz'"},
        {"instrument a\n env 0.1 0.1\nend\n", "t.score:2: 'env' takes 4 value(s)"},
        {"instrument a\nend\n", "t.score:2: instrument 'a' has no 'osc'"},
        {inst + "pattern p 4\n b x . . .\nend\n", "t.score:5: unknown instrument 'b'"},
        {inst + "pattern p 4\n a - . . .\nend\n", "t.score:5: '-' holds nothing"},
        {inst + "pattern p 4\n a C4 . - .\nend\n", "t.score:5: '-' holds nothing"},
        {inst + "pattern p 4\n a C4 Q7 . .\nend\n", "t.score:5: bad note 'Q7'"},
        {inst + "pattern p 4\n a C4 . .\nend\n", "t.score:6: row 'a' of pattern 'p' has 3 steps"},
        {inst + "pattern p 4\n a x . . .\nend\nsong\n q\nend\n", "t.score:8: unknown pattern 'q'"},
        {inst + "pattern p 4\n a x . . .\nend\nsong\n p 3\nend\n", "t.score:8: repeat must be written xN"},
        {inst + "pattern p 4\n a x . . .\n", "t.score:4: block not closed with 'end'"},
        {inst, "t.score:0: no song"},
        {inst + inst, "t.score:4: instrument 'a' defined twice"},
        {inst + "pattern p 4 1\n a x . . . x . . .\nend\n", "t.score:6: pattern 'p' is 2 bars, longer than its 1"},
        {inst + "pattern p 4\n a x . . .\nend\nsong\n p*two\nend\n", "t.score:8: 'two' is not a whole number"},
        {inst + "pattern p 4\n a x . . .\nend\n" + song + song, "t.score:10: the song is already given"},
    };
    for (const Case& c : cases) {
        std::string got = lineOf(c.text);
        EXPECT_EQ(got.rfind(c.expected, 0), 0u) << "got: " << got << "\nwanted: " << c.expected;
    }
}

TEST(ScoreParser, IncludesAreReadThroughTheLoaderAndReportTheirOwnLines) {
    std::map<std::string, std::string> files = {
        {"kit.inst", "instrument a\n osc sine\nend\n"},
        {"bad.inst", "# fine\ninstrument b\n osc sine level loud\nend\n"},
    };
    ScoreParser parser([&](const std::string& name) {
        auto it = files.find(name);
        if (it == files.end()) throw std::runtime_error("no such file");
        return it->second;
    });
    soundc::Score s = parser.parse("include kit.inst\npattern p 2\n a x .\nend\nsong\n p\nend\n", "m.score");
    EXPECT_EQ(s.instruments.size(), 1u);
    EXPECT_EQ(s.songBars(), 1);

    // One parser serves all these texts, so each parse must start afresh: kit.inst defines
    // instrument a again, which would otherwise count as defined twice.
    auto error = [&](const std::string& text) {
        try {
            parser.parse(text, "m.score");
        } catch (const ScoreError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(error("include bad.inst\n"), "bad.inst:3: 'loud' is not a number");
    // The loader's exception becomes a ScoreError at the include line, with its message at the
    // end.
    EXPECT_EQ(error("\ninclude gone.inst\n"), "m.score:2: cannot include 'gone.inst': no such file");
    // After an include the line numbers are the including file's again.
    EXPECT_EQ(error("include kit.inst\ntempo x\n"), "m.score:2: 'x' is not a number");
}
