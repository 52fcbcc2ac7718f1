#pragma once
// The parsed form of one sound source: instruments, patterns of notes on a
// step grid, and the song that strings patterns together.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace soundc {

enum class Wave { Sine, Square, Pulse, Saw, Triangle, Noise };

struct OscSpec {
    Wave wave = Wave::Sine;
    float level = 1.0f;
    float detuneCents = 0.0f;
    int octave = 0;
    float width = 0.5f;  // pulse duty cycle
    float decay = 0.0f;  // extra exponential decay time in seconds; 0 = none
};

enum class FilterMode { None, LowPass, HighPass, BandPass };

struct FilterSpec {
    FilterMode mode = FilterMode::None;
    float cutoff = 20000.0f;
    float q = 0.707f;
    float envAmount = 0.0f;  // Hz added at note start, decaying away
    float envDecay = 0.1f;
};

struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.8f;
    float release = 0.1f;
};

struct Instrument {
    std::string name;
    std::vector<OscSpec> oscs;
    Adsr env;
    FilterSpec filter;
    float sweepFrom = 0.0f;  // pitch offset in semitones at note start...
    float sweepTo = 0.0f;    // ...gliding to this one...
    float sweepTime = 0.0f;  // ...over this many seconds
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;  // semitones
    float gain = 1.0f;
    float pan = 0.0f;
    float reverbSend = 0.0f;
    float delaySend = 0.0f;
    int baseNote = 60;  // what an `x` or `o` hit plays
};

// One struck note (or chord) in a pattern row.
struct Hit {
    int step = 0;
    int length = 1;  // in steps
    std::vector<int> notes;  // MIDI numbers
    float velocity = 1.0f;
};

struct PatternRow {
    std::size_t instrument = 0;
    std::vector<Hit> hits;
    int steps = 0;
};

struct Pattern {
    std::string name;
    int stepsPerBar = 16;
    int bars = 0;
    int minBars = 0;  // rows shorter than this are padded with rests
    std::vector<PatternRow> rows;
};

// Layers played together for `repeat` times. A layer is a run of patterns one
// after another; a layer shorter than the longest repeats to fill the block.
struct Block {
    std::vector<std::vector<std::size_t>> layers;
    int repeat = 1;
    int line = 0;
};

struct Score {
    std::string name;
    double tempo = 120.0;
    int beatsPerBar = 4;
    int stepsPerBar = 16;
    int channels = 2;
    bool loop = false;
    double length = 0.0;  // seconds, 0 = from the notes
    std::optional<float> rmsTarget;  // dBFS
    float peakTarget = -3.0f;        // dBFS
    float reverbRoom = 0.8f;
    float reverbDamp = 0.3f;
    float reverbWet = 0.0f;
    float delayBeats = 0.75f;
    float delayFeedback = 0.0f;
    float quality = 0.4f;
    std::uint32_t seed = 1;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<Block> song;

    int layerBars(const std::vector<std::size_t>& layer) const;
    int blockBars(const Block& block) const;
    int songBars() const;
    double barSeconds() const { return 60.0 / tempo * beatsPerBar; }
};

}  // namespace soundc
