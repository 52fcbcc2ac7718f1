/*
 * Ties a frame number to the battle's hash when recording and compares the same pair when
 * replaying.
 */
#include "host/desktop/Checkpoint.h"

#include "game/app/NativeEntry.h"

namespace skybolt {

std::optional<ScriptCommand> checkpointDue(long long frame) {
    // Frame 0 is also a multiple of 300, so it is excluded by name.
    if (frame <= 0 || frame % kCheckpointFrames != 0) return std::nullopt;
    const std::optional<uint64_t> hash = nativeBattleChecksum();
    if (!hash) return std::nullopt;
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Checkpoint;
    c.frames = frame;
    c.hash = *hash;
    return c;
}

bool checkpointHolds(const ScriptCommand& checkpoint, long long frame) {
    const std::optional<uint64_t> hash = nativeBattleChecksum();
    // Without a running battle there is no hash, and the checkpoint fails.
    return frame == checkpoint.frames && hash && *hash == checkpoint.hash;
}

}  // namespace skybolt
