#pragma once
// A boss stage's hit points as the stage begins: the campaign value, or in the
// endless level the stage's endless base grown by 40 % per wave survived.

#include "game/state/CGlobalData.h"
#include "game/state/LevelRules.h"

inline constexpr float kEndlessGrowthPerWave = 0.4f;

inline int bossStageHitPoints(int campaign, int endlessBase) {
    const CGlobalData* g = CGlobalData::getSingleton();
    if (g->levelNumber != kEndlessLevel) return campaign;
    return static_cast<int>((1.f + kEndlessGrowthPerWave * float(g->endlessWave)) * float(endlessBase));
}
