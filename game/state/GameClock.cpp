/*
 * Reads the system's wall clock unless a host has stored a fixed value; storing an empty optional
 * brings the system clock back.
 */
#include "game/state/GameClock.h"

#include <sys/time.h>

namespace skybolt {
namespace {
std::optional<long long> g_fixedMillis;
}

long long currentTimeMillis() {
    if (g_fixedMillis) return *g_fixedMillis;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return (long long)tv.tv_sec * 1000 + tv.tv_usec / 1000;
}

void setFixedTimeMillis(std::optional<long long> millis) { g_fixedMillis = millis; }

}  // namespace skybolt
