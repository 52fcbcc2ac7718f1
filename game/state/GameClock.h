#pragma once
// The wall clock the game seeds its random generator from. A host can fix it
// (automation --seed) so that a run with the same input is the same run.

#include <optional>

namespace skybolt {

// Milliseconds of the time of day (seconds * 1000 + microseconds / 1000), or the fixed value.
long long currentTimeMillis();
void setFixedTimeMillis(std::optional<long long> millis);

}  // namespace skybolt
