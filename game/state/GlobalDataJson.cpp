// The global state as one JSON object, for the automation dump.

#include <cmath>
#include <cstdio>

#include "game/state/CGlobalData.h"

namespace {

class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    ~JsonObject() { out_ += '}'; }

    void field(const char* name, int v) { key(name); out_ += std::to_string(v); }
    void field(const char* name, bool v) { key(name); out_ += v ? "true" : "false"; }
    void field(const char* name, float v) { key(name); number(v); }
    template <size_t N>
    void field(const char* name, const std::array<int, N>& values) {
        key(name);
        out_ += '[';
        for (size_t i = 0; i < N; ++i) {
            if (i) out_ += ',';
            out_ += std::to_string(values[i]);
        }
        out_ += ']';
    }

private:
    void key(const char* name) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\":";
    }
    // Nine significant digits give back the same float when read.
    void number(float v) {
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        out_ += buf;
    }

    std::string& out_;
    bool first_ = true;
};

}  // namespace

void CGlobalData::writeJson(std::string& out) const {
    JsonObject o(out);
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
}
