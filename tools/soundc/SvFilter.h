#pragma once
#include "tools/soundc/Score.h"

namespace soundc {

// State-variable filter in trapezoidal form: stays stable while the cutoff moves every block.
class SvFilter {
public:
    void setCutoff(float hz, float q, float sampleRate);
    float process(float x, FilterMode mode);

private:
    float g_ = 0, k_ = 1.414f, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

}  // namespace soundc
