#pragma once
#include "tools/soundc/Score.h"

namespace soundc {

// Attack-decay-sustain-release level at a time after note start, for a note held `held` seconds.
// Curves are quadratic so every segment meets the next without a corner in level.
class Envelope {
public:
    Envelope(const Adsr& a, double held) : a_(a), held_(held), releaseFrom_(levelHeld(held)) {}

    double end() const { return held_ + a_.release; }

    float at(double t) const {
        if (t < held_) return levelHeld(t);
        double r = (t - held_) / a_.release;
        if (r >= 1.0) return 0.0f;
        return static_cast<float>(releaseFrom_ * (1.0 - r) * (1.0 - r));
    }

private:
    float levelHeld(double t) const {
        if (t < a_.attack) {
            double x = t / a_.attack;
            return static_cast<float>(x * (2.0 - x));
        }
        double d = (t - a_.attack) / a_.decay;
        if (d >= 1.0) return a_.sustain;
        return static_cast<float>(a_.sustain + (1.0 - a_.sustain) * (1.0 - d) * (1.0 - d));
    }

    Adsr a_;
    double held_;
    float releaseFrom_;
};

}  // namespace soundc
