#pragma once
// The automation dump: the whole observable state of the running game as one
// JSON object (director, global state, store, audio, notifications, the
// battle when one runs, and every node of the running scene).

#include <string>

#include "engine/core/Node.h"
#include "game/state/JsonWriter.h"

namespace skybolt {

// `includeGlobal`: write the global game state (creating it on first use).
std::string dumpState(bool includeGlobal);

// Every node under `root`, root first, each followed by its children in
// drawing order, as one JSON array.
void writeNodes(JsonWriter& out, const engine::NodePtr& root);

}  // namespace skybolt
