#pragma once
// Misuse of the engine stops the program at once, with a message, at the
// place of the mistake: in every build, whatever NDEBUG says, so the builds
// the tests run in (RelWithDebInfo included) are as strict as a debug build.
// A player build (-DSKYBOLT_PLAYER_BUILD=ON, which builds no tests) prints the
// message once per place and ignores the call instead: the guard after each
// check leaves the tree sound, and a player's game should go on rather than
// stop over a mistake that costs at most a picture or a sound.

#include <cstdio>
#include <cstdlib>

#ifdef SKYBOLT_PLAYER_BUILD
#define ENGINE_CHECK(condition, message)                                                  \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            static bool told = false;                                                     \
            if (!told) std::fprintf(stderr, "engine: %s (%s:%d)\n", message, __FILE__, __LINE__); \
            told = true;                                                                  \
        }                                                                                 \
    } while (false)
#else
#define ENGINE_CHECK(condition, message)                                                  \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "engine: %s (%s:%d)\n", message, __FILE__, __LINE__);    \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)
#endif
