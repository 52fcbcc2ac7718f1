#include "tools/soundc/Oscillator.h"

#include <cmath>

namespace soundc {

namespace {

// Residual that removes the step's aliasing around a discontinuity at phase 0.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

Oscillator::Oscillator(const OscSpec& settings, std::uint32_t seed, float startPhase)
    : spec_(settings), noise_(seed), phase_(startPhase) {}

float Oscillator::next(float inc) {
    float p = phase_;
    phase_ += inc;
    // Subtracting the floor also handles steps above one whole cycle.
    if (phase_ >= 1.0f) phase_ -= std::floor(phase_);
    switch (spec_.wave) {
        case Wave::Sine: return std::sin(6.28318531f * p);
        case Wave::Triangle: return 4.0f * std::fabs(p - 0.5f) - 1.0f;
        // Both sides of the wrap are pulled to 0, halving the jump.
        case Wave::Saw: return 2.0f * p - 1.0f - polyBlep(p, inc);
        case Wave::Square:
        case Wave::Pulse: {
            float w = spec_.wave == Wave::Square ? 0.5f : spec_.width;
            float v = p < w ? 1.0f : -1.0f;
            v += polyBlep(p, inc);
            // Shifts the phase so the falling edge at w sits at 0, where polyBlep expects it.
            float q = p - w;
            if (q < 0.0f) q += 1.0f;
            v -= polyBlep(q, inc);
            // At width 0.25 the mean is -0.5, so the levels become 1.5 and -0.5.
            return v - (2.0f * w - 1.0f);  // centre narrow pulses: no DC into the mix
        }
        case Wave::Noise: return noise_.next();
    }
    return 0.0f;
}

}  // namespace soundc
