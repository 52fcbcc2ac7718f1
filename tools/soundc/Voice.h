#pragma once
// One note of one instrument, rendered to a mono buffer from its start until
// its release has died away.

#include <vector>

#include "tools/soundc/Score.h"

namespace soundc {

struct NoteEvent {
    std::size_t instrument = 0;
    std::size_t startFrame = 0;
    double seconds = 0.0;  // held time
    int note = 60;
    float velocity = 1.0f;
};

class Voice {
public:
    // Renders into `out` (resized to the voice's whole length).
    static void render(const Instrument& inst, const NoteEvent& ev, int sampleRate, std::uint32_t seed,
                       std::vector<float>& out);
};

}  // namespace soundc
