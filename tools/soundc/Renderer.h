#pragma once
// Turns a score into samples: lays out the song's notes, renders every voice,
// mixes them with pan and effect sends, runs delay and reverb, and for a loop
// folds everything that rings past the end back onto the start.

#include <vector>

#include "tools/soundc/AudioBuffer.h"
#include "tools/soundc/Score.h"
#include "tools/soundc/Voice.h"

namespace soundc {

class Renderer {
public:
    explicit Renderer(int sampleRate = 44100) : sampleRate_(sampleRate) {}

    // Every note of the song, in song order.
    std::vector<NoteEvent> events(const Score& score) const;
    // Length of the finished sound in frames: whole bars for a loop.
    std::size_t frames(const Score& score) const;
    AudioBuffer render(const Score& score) const;

private:
    int sampleRate_;
};

}  // namespace soundc
