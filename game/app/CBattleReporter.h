#pragma once
// What a running battle tells the automation dump. The battle layer
// implements it; the dump finds it among the running scene's children and
// leaves the "battle" key out when no battle runs.

struct CBattleStatus {
    int phase = 0;            // the battle's phase code
    float scriptClock = 0.f;  // seconds of the level's spawn scripts
    float phaseTimer = 0.f;   // seconds in the current phase
    int airLeft = 0;          // air script entries not yet spawned
    int groundLeft = 0;       // ground script entries not yet spawned
};

class CBattleReporter {
public:
    virtual ~CBattleReporter() = default;
    virtual CBattleStatus battleStatus() const = 0;
};
