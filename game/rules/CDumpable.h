#pragma once
// A game node that reports its own integers (life state, hit points, kind,
// stage, ...) in the automation dump. The dump opens the node's "state"
// object and the node writes its fields into it.

#include "game/state/JsonWriter.h"

class CDumpable {
public:
    virtual ~CDumpable() = default;
    // Writes fields only (out.field("hp", hp), ...); the object is already open.
    virtual void dumpState(skybolt::JsonWriter& out) const = 0;
};
