#pragma once
// Brings a finished sound to its target level: a gain for the wanted RMS (or
// peak), then a smooth peak limiter so no sample passes the ceiling. For a loop
// the limiter runs around the loop point so its gain is continuous there too.

#include "tools/soundc/AudioBuffer.h"

namespace soundc {

struct Levels {
    float peakDb = -120.0f;
    float rmsDb = -120.0f;
};

class Leveller {
public:
    static Levels measure(const AudioBuffer& audio);
    // rmsDb < -100 means "peak only".
    static void apply(AudioBuffer& audio, float rmsDb, float peakDb, bool loop);

private:
    static void limit(AudioBuffer& audio, float ceiling, bool loop);
};

}  // namespace soundc
