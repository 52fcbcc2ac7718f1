#include "game/state/CGlobalData.h"

#include <cstdio>
#include <memory>
#include <numeric>

#include "engine/services/Store.h"
#include "game/state/ItemKinds.h"

namespace {

std::unique_ptr<CGlobalData>& instance() {
    static std::unique_ptr<CGlobalData> global;
    return global;
}

std::string numberedKey(const char* format, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

std::string levelPointKey(int level) { return numberedKey("Level%02dPoint", level); }
std::string levelScoreKey(int level) { return numberedKey("Level%02dScore", level); }
std::string planeLevelKey(int plane) { return numberedKey("Plane%02dLevelUnlock", plane); }

template <size_t N>
int sum(const std::array<int, N>& a) {
    return std::accumulate(a.begin(), a.end(), 0);
}

}  // namespace

CGlobalData* CGlobalData::getSingleton() {
    std::unique_ptr<CGlobalData>& global = instance();
    if (!global) global.reset(new CGlobalData());
    return global.get();
}

void CGlobalData::destroySingleton() { instance().reset(); }

CGlobalData* CGlobalData::resetSingleton() {
    instance().reset();
    return getSingleton();
}

CGlobalData::CGlobalData() : store(&engine::Store::shared()) {
    if (!store->getBool("isExisted")) {
        writeDefaults();
        store->setBool("isExisted", true);
        store->flush();
    }
    loadProData();
    totalBest = 0;
    for (int i = 0; i < 7; ++i) totalBest += bestScores[i];
    levelData = buildLevelTable();
    playerData = buildPlayerTable();
    enemyData = buildEnemyTable();
    armyData = buildArmyTable();
    score = 0;
}

// First run: the in-memory initial values are the defaults.
void CGlobalData::writeDefaults() {
    writeProfile();
    for (int i = 0; i < 7; ++i) store->setInteger(levelPointKey(i + 1), levelStars[i]);
    writeOptions();
    for (int i = 0; i < 8; ++i) store->setInteger(levelScoreKey(i + 1), bestScores[i]);
    store->setInteger("LevelUnlock", levelUnlock);
    for (int p = 0; p < 6; ++p) store->setInteger(planeLevelKey(p), planeLevelUnlock[p]);
    store->setInteger("PlaneUnlock", planeUnlock);
}

void CGlobalData::writeProfile() {
    store->setInteger("PlayerPoint", playerPoint);
    store->setInteger("PlayerSpeed", speedLevel);
    store->setInteger("PlayerArmor", armorLevel);
    store->setInteger("PlayerAttack", attackLevel);
    store->setInteger("PlayerBouns", bonusLevel);
}

void CGlobalData::writeOptions() {
    store->setBool("Music", soundOn);
    store->setBool("FX", fxMuted);
    store->setBool("Touch", touchControl);
    store->setBool("Gravity", gravityControl);
    store->setBool("Run", runOption);
    store->setBool("Double", doubleOption);
    store->setFloat("MusicValue", musicVolume);
    store->setFloat("FXValue", fxVolume);
    store->setFloat("Difficulty", difficulty);
}

void CGlobalData::loadProData() {
    playerPoint = store->getInteger("PlayerPoint");
    speedLevel = store->getInteger("PlayerSpeed");
    armorLevel = store->getInteger("PlayerArmor");
    attackLevel = store->getInteger("PlayerAttack");
    bonusLevel = store->getInteger("PlayerBouns");
    for (int i = 0; i < 7; ++i) levelStars[i] = store->getInteger(levelPointKey(i + 1));
    soundOn = store->getBool("Music");
    fxMuted = store->getBool("FX");
    touchControl = store->getBool("Touch");
    gravityControl = store->getBool("Gravity");
    runOption = store->getBool("Run");
    doubleOption = store->getBool("Double");
    musicVolume = store->getFloat("MusicValue");
    fxVolume = store->getFloat("FXValue");
    difficulty = store->getFloat("Difficulty");
    for (int i = 0; i < 8; ++i) bestScores[i] = store->getInteger(levelScoreKey(i + 1));
    levelUnlock = store->getInteger("LevelUnlock");
    for (int p = 0; p < 6; ++p) planeLevelUnlock[p] = store->getInteger(planeLevelKey(p));
    planeUnlock = store->getInteger("PlaneUnlock");
}

void CGlobalData::setLevelID(unsigned index) {
    if (index < levelData.size()) {
        const LEVEL_DATA& level = levelData[index];
        levelNumber = level.levelNumber;
        levelName = level.name;
        mapSpeed = level.mapSpeed;
        bossTime = level.bossTime;
    }
    if (index > 6) return;  // only campaign levels 1-7 unlock anything
    const int i = static_cast<int>(index);
    if (i > levelUnlock) {
        levelUnlock = i;
        store->setInteger("LevelUnlock", levelUnlock);
        store->flush();
    }
    const int p = selectedPlane;
    if (p < 0 || p >= static_cast<int>(planeLevelUnlock.size())) return;
    if (i > planeLevelUnlock[p]) {
        planeLevelUnlock[p] = i;
        store->setInteger(planeLevelKey(p), i);
        // Finishing level 4, 5 or 6 with the newest plane opens the next one.
        if (i > 3 && p == planeUnlock) {
            planeUnlock = p + 1;
            store->setInteger("PlaneUnlock", planeUnlock);
        }
        store->flush();
    }
}

void CGlobalData::setSelectedPlayerID(unsigned index) {
    if (index < playerData.size()) selectedPlane = playerData[index].kind;
}

void CGlobalData::saveFighterConfigure() {
    writeProfile();
    store->flush();
}

void CGlobalData::setOption() {
    writeOptions();
    store->flush();
}

int CGlobalData::getScoreByLevel(int level) const {
    return level >= 1 && level <= 8 ? bestScores[level - 1] : 0;
}

void CGlobalData::addAirScore(int kind) {
    if (kind >= 0 && kind < 8) ++airAppeared[kind];
}

void CGlobalData::addDesAirScore(int kind) {
    if (kind >= 0 && kind < 8) ++airDestroyed[kind];
}

// Ground kinds pair up: kinds 0-1 share counter 0, 2-3 counter 1, and so on.
void CGlobalData::addArmyScore(int kind) {
    if (kind >= 0 && kind / 2 < 4) ++groundAppeared[kind / 2];
}

void CGlobalData::addDesArmyScore(int kind) {
    if (kind >= 0 && kind / 2 < 4) ++groundDestroyed[kind / 2];
}

int CGlobalData::getAirScoreByIndex(int kind) const {
    return kind >= 0 && kind < 8 ? airAppeared[kind] : 0;
}

int CGlobalData::getDesAirScoreByIndex(int kind) const {
    return kind >= 0 && kind < 8 ? airDestroyed[kind] : 0;
}

int CGlobalData::getArmyScoreByIndex(int kind) const {
    return kind >= 0 && kind / 2 < 4 ? groundAppeared[kind / 2] : 0;
}

int CGlobalData::getDesArmyScoreByIndex(int kind) const {
    return kind >= 0 && kind / 2 < 4 ? groundDestroyed[kind / 2] : 0;
}

int CGlobalData::getDesPercentage() const {
    const int appeared = sum(airAppeared) + sum(groundAppeared);
    const int destroyed = sum(airDestroyed) + sum(groundDestroyed);
    if (appeared == 0) return 0;
    const float ratio = static_cast<float>(destroyed) * 100.f / static_cast<float>(appeared);
    int p = static_cast<int>(ratio);
    if (p < 0) p = 0;
    if (p > 100) p = 100;
    return p;
}

void CGlobalData::countCurLevelReward(int level) {
    if (!levelWon || level < 1 || level > 7) return;
    const int stars = levelStars[level - 1];
    if (stars <= 2) {
        // 80 % earns one star, 90 % two, 100 % three; only the gain is new.
        newStars = (getDesPercentage() - 70 - 10 * stars) / 10;
        if (newStars < 0) newStars = 0;
        levelStars[level - 1] = stars + newStars;
    }
    killBonus = 10 * (sum(airDestroyed) + sum(groundDestroyed));
}

int CGlobalData::convertRewardScore() {
    if (killBonus == 0 && newStars == 0) return 1;
    if (killBonus > 0 && killBonus <= 100) {
        score += killBonus;
        killBonus = 0;
    } else if (killBonus > 100) {
        killBonus -= 100;
        score += 100;
    }
    if (newStars > 0) {
        playerPoint += 1;
        newStars -= 1;
    }
    return 0;
}

void CGlobalData::convertAllRewardScore() {
    while (convertRewardScore() == 0) {
    }
}

void CGlobalData::setRewardByLevel(int level) {
    if (level >= 1 && level <= 8) {
        if (score > bestScores[level - 1]) {
            bestScores[level - 1] = score;
            store->setInteger(levelScoreKey(level), score);
        }
        if (level <= 7) store->setInteger(levelPointKey(level), levelStars[level - 1]);
    }
    totalBest = sum(bestScores);
    store->setInteger("PlayerPoint", playerPoint);
    store->flush();
}

void CGlobalData::resetLevelScore() {
    airDestroyed.fill(0);
    airAppeared.fill(0);
    groundDestroyed.fill(0);
    groundAppeared.fill(0);
    bombGauge = 0.f;
    rockets = 0;
    lives = 3;
    levelWon = false;
    holdItem = ITEM_NONE;
    score = 0;
}

void CGlobalData::resetPlayerData() { rockets = 0; }

void CGlobalData::resetEndlessData() {
    endlessWave += 1;
    endlessReload = true;
}
