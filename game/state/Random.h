#pragma once
// The game's one source of randomness: lrand48, seeded elsewhere (srand48).
// r = lrand48() / 2^31 is uniform in [0, 1); it is kept in double so that
// int(r * n) can never reach n.

#include <cstdlib>

inline double randomUnit() {
    return static_cast<double>(lrand48()) / 2147483648.0;
}

// Uniform integer in [0, n) for n > 0.
inline int randomInt(int n) {
    return static_cast<int>(randomUnit() * n);
}
