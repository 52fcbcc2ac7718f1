#pragma once
// A float's bit pattern. std::bit_cast is missing from some standard libraries
// (the browser build's), so the copy is spelt out; compilers make it one move.

#include <cstdint>
#include <cstring>

namespace engine {

inline uint32_t floatBits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

}  // namespace engine
