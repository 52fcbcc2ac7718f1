#pragma once
// Seeded random damage to a text, for tests of readers that must survive it:
// cut the text, drop or duplicate a run, or put in one of `inserts`.

#include <iterator>
#include <random>
#include <string>

template <std::size_t N>
std::string mutateText(std::string text, std::mt19937& rng, const char* const (&inserts)[N]) {
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = rng() % text.size();
        switch (rng() % 4) {
        case 0: text.resize(at); break;
        case 1: text.erase(at, 1 + rng() % 12); break;
        case 2: text.insert(at, text.substr(at, 1 + rng() % 20)); break;
        default: text.insert(at, inserts[rng() % N]); break;
        }
    }
    return text;
}
