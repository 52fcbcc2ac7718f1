#pragma once
// Replays that prove they replay: the recorder writes, every 300 frames of a
// battle, a "checkpoint FRAME HASH" line with the battle's hash
// (nativeBattleChecksum); a replay reaches the line at the same frame and
// checks that its own battle hashes the same.

#include <optional>

#include "host/desktop/ScriptCommand.h"

namespace skybolt {

inline constexpr long long kCheckpointFrames = 300;

// The checkpoint to record after the step that made the director's frame
// count `frame`, when one is due there (a battle runs and the frame is a
// multiple of kCheckpointFrames).
std::optional<ScriptCommand> checkpointDue(long long frame);

// Whether the running game is where the checkpoint says: the same frame, a
// battle, and the same hash.
bool checkpointHolds(const ScriptCommand& checkpoint, long long frame);

}  // namespace skybolt
