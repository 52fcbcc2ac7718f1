#pragma once
#include "tools/soundc/Noise.h"
#include "tools/soundc/Score.h"

namespace soundc {

// One waveform generator. Saw, square and pulse are band-limited with PolyBLEP
// corrections so high notes do not alias into a hiss.
class Oscillator {
public:
    Oscillator(const OscSpec& settings, std::uint32_t seed, float startPhase);
    // `inc` is frequency / sample rate.
    float next(float inc);

private:
    OscSpec spec_;
    Noise noise_;
    float phase_;
};

}  // namespace soundc
