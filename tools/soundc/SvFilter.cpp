/*
 * Keeps two running states, ic1_ and ic2_, across samples; setCutoff must come before process,
 * since the initial zero gains make the low-pass and band-pass outputs silent.
 */
#include "tools/soundc/SvFilter.h"

#include <algorithm>
#include <cmath>

namespace soundc {

void SvFilter::setCutoff(float hz, float q, float sampleRate) {
    // At 48000 Hz the cutoff stops at 21600, short of 24000 where tan has its pole.
    hz = std::clamp(hz, 10.0f, sampleRate * 0.45f);
    g_ = std::tan(3.14159265f * hz / sampleRate);
    k_ = 1.0f / q;
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

float SvFilter::process(float x, FilterMode mode) {
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode) {
        case FilterMode::LowPass: return v2;
        case FilterMode::BandPass: return v1;
        case FilterMode::HighPass: return x - k_ * v1 - v2;
        case FilterMode::None: break;
    }
    return x;
}

}  // namespace soundc
