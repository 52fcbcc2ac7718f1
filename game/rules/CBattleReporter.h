#pragma once
// What a running battle tells the automation dump. The battle layer
// implements it; the dump finds it among the running scene's children,
// opens the "battle" object and lets the layer write its fields. The key is
// left out when no battle runs.

#include "game/state/JsonWriter.h"

class CBattleReporter {
public:
    virtual ~CBattleReporter() = default;
    // Writes fields only (out.field("phase", phase), ...); the object is already open.
    virtual void dumpBattle(skybolt::JsonWriter& out) const = 0;
};
