// The global state as one JSON object, for the automation dump.

#include "game/state/CGlobalData.h"
#include "game/state/JsonWriter.h"

// Appends to `out` without clearing it, so text already there stays in front. The fields come out
// in the order of the calls, and each member's type picks the JsonWriter overload that formats it.
void CGlobalData::writeJson(std::string& out) const {
    skybolt::JsonWriter o(out);
    o.beginObject();
    o.field("levelNumber", levelNumber);
    o.field("selectedPlane", selectedPlane);
    o.field("score", score);
    o.field("lives", lives);
    o.field("rockets", rockets);
    o.field("holdItem", holdItem);
    o.field("bombGauge", bombGauge);
    o.field("levelWon", levelWon);
    o.field("battleClock", battleClock);
    o.field("lastDropTime", lastDropTime);
    o.field("wingman", wingman);
    o.field("airAppeared", airAppeared);
    o.field("airDestroyed", airDestroyed);
    o.field("groundAppeared", groundAppeared);
    o.field("groundDestroyed", groundDestroyed);
    o.field("soundOn", soundOn);
    o.field("fxMuted", fxMuted);
    o.field("musicVolume", musicVolume);
    o.field("fxVolume", fxVolume);
    o.field("difficulty", difficulty);
    // From here on several keys differ from their members, such as "touch" for touchControl,
    // "points" for playerPoint and "stars" for levelStars. The key is a plain string, so renaming
    // a member leaves the dump unchanged, while changing the string changes what a reader of the
    // dump must look for.
    o.field("touch", touchControl);
    o.field("gravity", gravityControl);
    o.field("run", runOption);
    o.field("double", doubleOption);
    o.field("points", playerPoint);
    o.field("speed", speedLevel);
    o.field("armor", armorLevel);
    o.field("attack", attackLevel);
    o.field("bonus", bonusLevel);
    o.field("stars", levelStars);
    o.field("newStars", newStars);
    o.field("killBonus", killBonus);
    o.field("totalBest", totalBest);
    o.field("bestScores", bestScores);
    o.field("endlessBoss", endlessBoss);
    o.field("endlessWave", endlessWave);
    o.field("endlessReload", endlessReload);
    o.field("levelUnlock", levelUnlock);
    o.field("planeUnlock", planeUnlock);
    o.field("planeLevelUnlock", planeLevelUnlock);
    o.endObject();
}
