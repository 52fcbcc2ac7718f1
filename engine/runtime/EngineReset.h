#pragma once
// Puts every process-wide engine object back to its first state: the running
// scene and everything scheduled or acting (director, scheduler, actions),
// touches in progress, audio (the recording backend, counters cleared),
// notifications, the texture and sprite-frame caches and the settings store
// (closed; open it again for a new folder). For fresh automated runs and for
// every test fixture, so no test sees another's leftovers.

namespace engine {

void resetEngine();

}  // namespace engine
