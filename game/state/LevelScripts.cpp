/*
 * Turns two constant tables into the spawn lists of a level. The air script expands each fighter
 * group into single entries, while the ground script gives fixed places and times to randomly
 * drawn kinds. Both draw from the shared random generator, so the order of the draws decides what
 * a given seed produces. The CGlobalData methods rebuild their member list on each call and return
 * a copy of it.
 */
#include "game/state/LevelScripts.h"

#include <iterator>

#include "game/state/CGlobalData.h"
#include "game/state/ContentTables.h"
#include "game/state/LevelRules.h"
#include "game/state/Random.h"

namespace {

constexpr int kRandomAttitude = -1;

// A fighter group (kinds 0-3) is `count` entries half a second apart sharing
// one random attitude and start point; kinds 4-7 are single entries with a
// fixed attitude and point.
struct AirGroup {
    float time;
    int count;
    int kind;
    int attitude;
    float x, y;
};

// Keep the groups ordered so that the expanded times never go back, since the lists are consumed
// from the front. The group of five at 24 ends at 24 + 4 * 0.5 = 26, just when the helicopter at
// 26 is due. The last entry falls at 116, ahead of the bossTime of 120 in the level table.
constexpr AirGroup kAirGroups[] = {
    {4, 5, 0, kRandomAttitude, 0, 0},     {7, 5, 0, kRandomAttitude, 0, 0},
    {10, 1, 5, ATTITUDE_HELI, 160, 800},  {11, 3, 1, kRandomAttitude, 0, 0},
    {13, 3, 1, kRandomAttitude, 0, 0},    {14, 1, 6, ATTITUDE_MINELAYER, 530, 600},
    {15, 4, 2, kRandomAttitude, 0, 0},    {17.5f, 4, 2, kRandomAttitude, 0, 0},
    {20, 1, 7, ATTITUDE_GUNSHIP, 240, 900}, {21, 5, 3, kRandomAttitude, 0, 0},
    {24, 5, 3, kRandomAttitude, 0, 0},    {26, 1, 4, ATTITUDE_HELI, 320, 800},
    {27, 5, 0, kRandomAttitude, 0, 0},    {30, 5, 0, kRandomAttitude, 0, 0},
    {33, 1, 5, ATTITUDE_HELI, 160, 800},  {34, 4, 1, kRandomAttitude, 0, 0},
    {36.5f, 4, 1, kRandomAttitude, 0, 0}, {38, 1, 6, ATTITUDE_MINELAYER, 530, 600},
    {39, 5, 2, kRandomAttitude, 0, 0},    {41, 1, 7, ATTITUDE_GUNSHIP, 240, 900},
    {42, 5, 2, kRandomAttitude, 0, 0},    {45, 1, 4, ATTITUDE_HELI, 160, 800},
    {46, 5, 3, kRandomAttitude, 0, 0},    {49, 5, 3, kRandomAttitude, 0, 0},
    {52, 1, 4, ATTITUDE_HELI, 320, 800},  {53, 3, 1, kRandomAttitude, 0, 0},
    {55, 3, 1, kRandomAttitude, 0, 0},    {56, 1, 5, ATTITUDE_HELI, 320, 800},
    {57, 4, 2, kRandomAttitude, 0, 0},    {59.5f, 4, 2, kRandomAttitude, 0, 0},
    {61, 1, 6, ATTITUDE_MINELAYER, 530, 600}, {62, 5, 0, kRandomAttitude, 0, 0},
    {65, 5, 0, kRandomAttitude, 0, 0},    {68, 1, 4, ATTITUDE_HELI, 160, 800},
    {69, 5, 3, kRandomAttitude, 0, 0},    {72, 5, 3, kRandomAttitude, 0, 0},
    {75, 1, 5, ATTITUDE_HELI, 160, 800},  {76, 5, 2, kRandomAttitude, 0, 0},
    {79, 5, 1, kRandomAttitude, 0, 0},    {81, 1, 5, ATTITUDE_HELI, 320, 800},
    {82, 5, 2, kRandomAttitude, 0, 0},    {84, 1, 6, ATTITUDE_MINELAYER, 530, 600},
    {85, 5, 2, kRandomAttitude, 0, 0},    {88, 3, 1, kRandomAttitude, 0, 0},
    {89, 1, 7, ATTITUDE_GUNSHIP, 240, 900}, {90, 3, 1, kRandomAttitude, 0, 0},
    {92, 5, 3, kRandomAttitude, 0, 0},    {94, 1, 4, ATTITUDE_HELI, 320, 800},
    {95, 5, 3, kRandomAttitude, 0, 0},    {98, 5, 1, kRandomAttitude, 0, 0},
    {100, 1, 4, ATTITUDE_HELI, 320, 800}, {101, 5, 2, kRandomAttitude, 0, 0},
    {103, 1, 7, ATTITUDE_GUNSHIP, 240, 900}, {104, 5, 3, kRandomAttitude, 0, 0},
    {107, 5, 2, kRandomAttitude, 0, 0},   {110, 5, 2, kRandomAttitude, 0, 0},
    {113, 1, 7, ATTITUDE_GUNSHIP, 240, 900}, {114, 5, 3, kRandomAttitude, 0, 0},
};

struct GroundSlot {
    float time;
    float x, y;
    int kindIndex;  // which of the nine drawn kinds
};

// Slots with the same kindIndex form a pair one second apart that shares its kind. Indexes must
// stay within 0 to 8, the size of the array of drawn kinds.
constexpr GroundSlot kGroundSlots[] = {
    {10, 240, 730, 0},  {11, 360, 730, 0},  {20, 360, 730, 1},  {21, 240, 730, 1},
    {30, 320, 730, 2},  {40, 320, 730, 3},  {50, 240, 730, 4},  {51, 360, 730, 4},
    {60, 240, 730, 5},  {61, 360, 730, 5},  {70, 240, 730, 6},  {71, 360, 730, 6},
    {90, 240, 730, 7},  {91, 360, 730, 7},  {100, 240, 730, 8}, {101, 360, 730, 8},
};

}  // namespace

void buildAirScript(std::vector<FLY_DATA>& out) {
    for (const AirGroup& g : kAirGroups) {
        if (g.attitude == kRandomAttitude) {
            // Gives 0 to 14, the attitudes that have a start point. It is drawn once per group, so
            // the whole group follows one path.
            const int attitude = randomInt(15);
            const engine::Vec2 start = posByFlyAttitude(attitude);
            for (int i = 0; i < g.count; ++i)
                out.push_back({attitude, start, g.time + 0.5f * static_cast<float>(i), g.kind});
        } else {
            out.push_back({g.attitude, {g.x, g.y}, g.time, g.kind});
        }
    }
}

void buildGroundScript(std::vector<LAND_DATA>& out) {
    int kinds[9];
    // Gives 0 to 7, the kinds in the army table; the same kind may be drawn more than once.
    for (int& k : kinds) k = randomInt(8);
    for (const GroundSlot& s : kGroundSlots)
        out.push_back({{s.x, s.y}, s.time, kinds[s.kindIndex]});
}

std::vector<FLY_DATA> CGlobalData::getLevelPlaneData(int /*level: every level flies the same script*/) {
    flyData.clear();
    buildAirScript(flyData);
    return flyData;
}

std::vector<LAND_DATA> CGlobalData::getLevelLandData(int level) {
    landData.clear();
    buildGroundScript(landData);
    // The list is emptied only after it is built, so the nine draws happen in level 4 too and the
    // random sequence moves on equally in every level.
    if (!hasGroundUnits(level)) landData.clear();
    return landData;
}
