#pragma once
// The process-wide game state: content tables, the selected level and plane,
// the running battle's counters, the options, the persistent profile and the
// unlocks. Created on first use; it reads the settings store then and writes
// back at fixed moments (each group of writes is followed by a flush).

#include <array>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/state/ArmyKinds.h"
#include "game/state/EnemyKinds.h"
#include "game/state/ContentTables.h"
#include "game/state/LevelRules.h"
#include "game/state/LevelScripts.h"

namespace engine {
class Store;
}

class CGlobalData {
public:
    // The highest level of each fighter attribute (speed, armour, attack, bonus).
    static constexpr int kMaxUpgradeLevel = 20;

    static CGlobalData* getSingleton();
    // Destroys the instance and creates a fresh one from the store as it is
    // now (tests and fresh automated runs).
    static CGlobalData* resetSingleton();
    // Destroys the instance; the next getSingleton() reads the store anew.
    static void destroySingleton();

    CGlobalData(const CGlobalData&) = delete;
    CGlobalData& operator=(const CGlobalData&) = delete;

    void loadProData();
    void setLevelID(unsigned index);
    void setSelectedPlayerID(unsigned index);
    void saveFighterConfigure();
    void setOption();

    int getScoreByLevel(int level) const;
    void addScore(int n) { score += n; }

    void addAirScore(int kind);
    void addDesAirScore(int kind);
    void addArmyScore(int kind);
    void addDesArmyScore(int kind);
    int getAirScoreByIndex(int kind) const;
    int getDesAirScoreByIndex(int kind) const;
    int getArmyScoreByIndex(int kind) const;
    int getDesArmyScoreByIndex(int kind) const;
    int getDesPercentage() const;

    void countCurLevelReward(int level);
    int convertRewardScore();  // 1 when nothing is left to convert
    void convertAllRewardScore();
    void setRewardByLevel(int level);

    void resetLevelScore();
    void resetPlayerData();
    void resetEndlessData();

    PLAYER_DATA getDataByKind(PLAYER_KINDS kind) const;
    ENEMY_DATA getDataByKind(ENEMY_KINDS kind) const;
    ARMY_DATA getDataByKind(ARMY_KINDS kind) const;
    engine::Vec2 getPosByFlyAttitude(FLYING_ATTITUDE attitude) const;

    std::vector<FLY_DATA> getLevelPlaneData(int level);
    std::vector<LAND_DATA> getLevelLandData(int level);

    // Every field under its camelCase name, as one JSON object.
    void writeJson(std::string& out) const;

    // Tables and level record.
    engine::Store* store = nullptr;
    std::vector<PLAYER_DATA> playerData;
    std::vector<LEVEL_DATA> levelData;
    std::vector<ENEMY_DATA> enemyData;
    std::vector<ARMY_DATA> armyData;
    int levelNumber = 0;  // 1-8 (LevelRules)
    std::string levelName;
    float mapSpeed = 0.f;
    float bossTime = 0.f;
    int selectedPlane = 0;  // PLAYER_KINDS

    // Battle state.
    int rockets = 0;
    int lives = 3;
    int holdItem = 0;  // ITEM_KINDS
    int score = 0;
    std::vector<FLY_DATA> flyData;
    std::vector<LAND_DATA> landData;
    std::array<int, 8> airDestroyed{};
    std::array<int, 8> airAppeared{};
    std::array<int, 4> groundDestroyed{};  // index = ARMY_KINDS / 2
    std::array<int, 4> groundAppeared{};
    float battleClock = 0.f;   // never reset while the process lives
    float lastDropTime = 0.f;  // battle clock at the last item drop
    float bombGauge = 0.f;     // 0-100
    bool wingman = false;
    bool levelWon = false;

    // Options.
    bool soundOn = false;
    bool fxMuted = false;
    float musicVolume = 0.5f;
    float fxVolume = 0.5f;
    float difficulty = 0.f;
    bool touchControl = true;
    bool gravityControl = false;
    bool runOption = true;
    bool doubleOption = false;

    // Profile.
    int playerPoint = 0;
    int speedLevel = 5;
    int armorLevel = 5;
    int attackLevel = 5;
    int bonusLevel = 5;
    std::array<int, kCampaignLevelCount> levelStars{};
    int newStars = 0;
    int killBonus = 0;
    int totalBest = 0;
    std::array<int, kLevelCount> bestScores{};
    int endlessBoss = 0;
    int endlessWave = 0;
    bool endlessReload = false;
    int levelUnlock = 0;
    int planeUnlock = 0;
    std::array<int, 6> planeLevelUnlock{1, 1, 1, 1, 1, 1};

private:
    CGlobalData();
    void writeDefaults();
    // The profile and the options, without a flush: callers flush after their group of writes.
    void writeProfile();
    void writeOptions();
};
