#pragma once
// The battle's phases, in the order a level goes through them. The values
// are the ones the dump and the replay checkpoints carry.

enum class BattlePhase : int {
    Constructed = 0,      // set-up moves on to spawning
    Spawning = 2,         // the level scripts, until the boss time
    BossFight = 3,        // until the level-won flag (endless: back to spawning per wave)
    AirportApproach = 4,  // the airport moves into place
    LandingStart = 5,     // the plane is sent to the airport
    Landing = 6,          // the result follows 2 s later
    Tally = 7,            // the result screen counts the reward in (or the game is over)
    TallyDone = 8,
};
