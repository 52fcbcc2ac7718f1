#pragma once
// Misuse of the engine that a release build quietly ignores stops a debug
// build at once, with a message, at the place of the mistake.

#include <cstdio>
#include <cstdlib>

#ifdef NDEBUG
#define ENGINE_CHECK(condition, message) ((void)0)
#else
#define ENGINE_CHECK(condition, message)                                                  \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "engine: %s (%s:%d)\n", message, __FILE__, __LINE__);    \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)
#endif
