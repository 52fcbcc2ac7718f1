/*
 * Holds the game's shared state and moves it between memory and the settings store. On creation
 * the constructor writes defaults if the store is new, then loads the saved values, clamping the
 * numbers, and builds the content tables. During a battle the add methods count what appeared and
 * what was destroyed; afterwards countCurLevelReward turns the counts into stars and a bonus,
 * convertRewardScore pays these out into score and playerPoint, and setRewardByLevel saves the
 * result. That order matters, since each step reads what the one before left in the fields.
 */
#include "game/state/CGlobalData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "engine/services/Store.h"
#include "game/state/ItemKinds.h"
#include "game/state/LevelRules.h"

namespace {

// The static sits inside a function so that it is built on first use, whatever the order in which
// other statics start up.
std::unique_ptr<CGlobalData>& instance() {
    static std::unique_ptr<CGlobalData> global;
    return global;
}

// The longest key made here, such as Plane05LevelUnlock, fits the buffer with room to spare;
// snprintf would cut a longer one short instead of overrunning.
std::string numberedKey(const char* format, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

std::string levelPointKey(int level) { return numberedKey("Level%02dPoint", level); }
std::string levelScoreKey(int level) { return numberedKey("Level%02dScore", level); }
std::string planeLevelKey(int plane) { return numberedKey("Plane%02dLevelUnlock", plane); }

// The meaningful range of each stored number. A value outside it (a damaged
// or hand-edited file) is clamped when it is read, so nothing downstream sees
// negative hit points, impossible unlocks or totals that overflow.
constexpr int kMaxPoints = 9999;        // free upgrade points
constexpr int kMaxStars = 3;
constexpr int kMaxLevelIndex = levelIndex(kLastCampaignLevel);
// Every level's best score of this size still adds up inside the int range.
constexpr int kMaxBestScore = std::numeric_limits<int>::max() / kLevelCount;

int clampedInt(const engine::Store& store, const std::string& key, int low, int high) {
    return std::clamp(store.getInteger(key), low, high);
}

// NaN (which no comparison clamps) reads as the first-run value.
float clampedFloat(const engine::Store& store, const std::string& key, float firstRun) {
    const float v = store.getFloat(key);
    return std::isnan(v) ? firstRun : std::clamp(v, 0.f, 1.f);
}

// Sums saturate instead of overflowing.
int addSaturated(int a, int b) {
    // Adding as long long cannot overflow, so the clamp sees the true sum: 2147483647 + 1 comes
    // back as 2147483647.
    const long long s = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

template <size_t N>
int sum(const std::array<int, N>& a, size_t count = N) {
    int total = 0;
    for (size_t i = 0; i < count && i < N; ++i) total = addSaturated(total, a[i]);
    return total;
}

}  // namespace

CGlobalData* CGlobalData::getSingleton() {
    std::unique_ptr<CGlobalData>& global = instance();
    if (!global) global.reset(new CGlobalData());
    return global.get();
}

// Pointers from an earlier getSingleton dangle after this, so callers must fetch a new one.
void CGlobalData::destroySingleton() { instance().reset(); }

CGlobalData* CGlobalData::resetSingleton() {
    instance().reset();
    return getSingleton();
}

CGlobalData::CGlobalData() : store(&engine::Store::shared()) {
    // The flag is set after the defaults are written, and both come before loadProData, so that a
    // first run loads these defaults.
    if (!store->getBool("isExisted")) {
        writeDefaults();
        store->setBool("isExisted", true);
        store->flush();
    }
    loadProData();
    totalBest = sum(bestScores, kCampaignLevelCount);  // the campaign only; setRewardByLevel counts all
    levelData = buildLevelTable();
    playerData = buildPlayerTable();
    enemyData = buildEnemyTable();
    armyData = buildArmyTable();
    score = 0;
}

// First run: the in-memory initial values are the defaults.
void CGlobalData::writeDefaults() {
    writeProfile();
    for (int i = 0; i < kCampaignLevelCount; ++i) store->setInteger(levelPointKey(levelOfIndex(i)), levelStars[i]);
    writeOptions();
    for (int i = 0; i < kLevelCount; ++i) store->setInteger(levelScoreKey(levelOfIndex(i)), bestScores[i]);
    store->setInteger("LevelUnlock", levelUnlock);
    for (int p = 0; p < 6; ++p) store->setInteger(planeLevelKey(p), planeLevelUnlock[p]);
    store->setInteger("PlaneUnlock", planeUnlock);
}

// The key strings, spelling included, must match those in loadProData; changing one cuts players
// off from their saved values.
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
    const engine::Store& s = *store;
    const int planes = static_cast<int>(planeLevelUnlock.size());
    playerPoint = clampedInt(s, "PlayerPoint", 0, kMaxPoints);
    speedLevel = clampedInt(s, "PlayerSpeed", 0, CGlobalData::kMaxUpgradeLevel);
    armorLevel = clampedInt(s, "PlayerArmor", 0, CGlobalData::kMaxUpgradeLevel);
    attackLevel = clampedInt(s, "PlayerAttack", 0, CGlobalData::kMaxUpgradeLevel);
    bonusLevel = clampedInt(s, "PlayerBouns", 0, CGlobalData::kMaxUpgradeLevel);
    for (int i = 0; i < kCampaignLevelCount; ++i) levelStars[i] = clampedInt(s, levelPointKey(levelOfIndex(i)), 0, kMaxStars);
    soundOn = s.getBool("Music");
    fxMuted = s.getBool("FX");
    touchControl = s.getBool("Touch");
    gravityControl = s.getBool("Gravity");
    runOption = s.getBool("Run");
    doubleOption = s.getBool("Double");
    musicVolume = clampedFloat(s, "MusicValue", 0.5f);
    fxVolume = clampedFloat(s, "FXValue", 0.5f);
    difficulty = clampedFloat(s, "Difficulty", 0.f);
    for (int i = 0; i < kLevelCount; ++i) bestScores[i] = clampedInt(s, levelScoreKey(levelOfIndex(i)), 0, kMaxBestScore);
    levelUnlock = clampedInt(s, "LevelUnlock", 0, kMaxLevelIndex);
    for (int p = 0; p < planes; ++p) planeLevelUnlock[p] = clampedInt(s, planeLevelKey(p), 0, kMaxLevelIndex);
    planeUnlock = clampedInt(s, "PlaneUnlock", 0, planes - 1);
}

void CGlobalData::setLevelID(unsigned index) {
    if (index < levelData.size()) {
        const LEVEL_DATA& level = levelData[index];
        levelNumber = level.levelNumber;
        levelName = level.name;
        mapSpeed = level.mapSpeed;
        bossTime = level.bossTime;
    }
    if (index > unsigned(kMaxLevelIndex)) return;  // only campaign levels unlock anything
    const int i = static_cast<int>(index);
    // Unlocks only go up here, so an index at or below the mark writes nothing. The game-wide mark
    // and the plane's own are raised separately: a plane can still advance its own on levels that
    // are already open.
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
        if (i >= kPlaneUnlockFromIndex && p == planeUnlock) {
            planeUnlock = p + 1;
            store->setInteger("PlaneUnlock", planeUnlock);
        }
        store->flush();
    }
}

void CGlobalData::setSelectedPlayerID(unsigned index) {
    // The table position is turned into the kind stored there; an index past the table keeps the
    // present plane.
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
    return isLevel(level) ? bestScores[levelIndex(level)] : 0;
}

void CGlobalData::addAirScore(int kind) {
    if (kind >= 0 && kind < 8) ++airAppeared[kind];
}

void CGlobalData::addDesAirScore(int kind) {
    if (kind >= 0 && kind < 8) ++airDestroyed[kind];
}

// Ground kinds pair up: kinds 0-1 share counter 0, 2-3 counter 1, and so on.
void CGlobalData::addArmyScore(int kind) {
    // The sign test is needed because -1 / 2 is 0 in C++, which would land in the first counter.
    // Kind 5 goes to counter 2, and kinds from 8 up are ignored.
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
    // Takes a kind, not a counter index: kinds 2 and 3 both give counter 1.
    return kind >= 0 && kind / 2 < 4 ? groundAppeared[kind / 2] : 0;
}

int CGlobalData::getDesArmyScoreByIndex(int kind) const {
    return kind >= 0 && kind / 2 < 4 ? groundDestroyed[kind / 2] : 0;
}

int CGlobalData::getDesPercentage() const {
    const int appeared = sum(airAppeared) + sum(groundAppeared);
    const int destroyed = sum(airDestroyed) + sum(groundDestroyed);
    if (appeared == 0) return 0;
    // The later cast drops the fraction, so 199 of 200 gives 99 and not 100. Multiplying as float
    // also avoids the int overflow that a large count times 100 could bring.
    const float ratio = static_cast<float>(destroyed) * 100.f / static_cast<float>(appeared);
    int p = static_cast<int>(ratio);
    if (p < 0) p = 0;
    if (p > 100) p = 100;
    return p;
}

// Stars rise in levelStars at once but reach the store in setRewardByLevel. Run this before
// resetLevelScore, which clears both levelWon and the counters.
void CGlobalData::countCurLevelReward(int level) {
    if (!levelWon || !isCampaignLevel(level)) return;
    const int stars = levelStars[levelIndex(level)];
    // With 92 % and one star held, (92 - 70 - 10) / 10 gives 1 new star, making two. With 45 % and
    // none held it gives -2, which is raised to 0 so that a poor run takes no stars away.
    if (stars <= 2) {
        // 80 % earns one star, 90 % two, 100 % three; only the gain is new.
        newStars = (getDesPercentage() - 70 - 10 * stars) / 10;
        if (newStars < 0) newStars = 0;
        levelStars[levelIndex(level)] = stars + newStars;
    }
    killBonus = 10 * (sum(airDestroyed) + sum(groundDestroyed));
}

int CGlobalData::convertRewardScore() {
    // A negative remainder (never produced by a tally) counts as nothing left,
    // so the conversion always ends.
    if (killBonus < 0) killBonus = 0;
    if (newStars < 0) newStars = 0;
    if (killBonus == 0 && newStars == 0) return 1;
    // Each call pays at most 100 points and one star: a bonus of 250 with 3 new stars goes 100,
    // 100, 50, and the fourth call returns 1.
    if (killBonus > 0 && killBonus <= 100) {
        score = addSaturated(score, killBonus);
        killBonus = 0;
    } else if (killBonus > 100) {
        killBonus -= 100;
        score = addSaturated(score, 100);
    }
    if (newStars > 0) {
        // Each new star is worth one upgrade point; at the cap the star is still used up, so the
        // conversion ends.
        playerPoint = std::min(addSaturated(playerPoint, 1), kMaxPoints);
        newStars -= 1;
    }
    return 0;
}

void CGlobalData::convertAllRewardScore() {
    while (convertRewardScore() == 0) {
    }
}

// Call it after the bonus is converted, or score and playerPoint are saved without it. A campaign
// level's stars are written even when the old best score stands, as the two can improve
// separately.
void CGlobalData::setRewardByLevel(int level) {
    if (isLevel(level)) {
        const int i = levelIndex(level);
        if (score > bestScores[i]) {
            bestScores[i] = std::min(score, kMaxBestScore);
            store->setInteger(levelScoreKey(level), bestScores[i]);
        }
        if (isCampaignLevel(level)) store->setInteger(levelPointKey(level), levelStars[i]);
    }
    totalBest = sum(bestScores);
    store->setInteger("PlayerPoint", playerPoint);
    store->flush();
}

// Clears the battle's counters but leaves newStars and killBonus, which convertRewardScore pays
// out and counts down itself.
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
    // The wave count moves on by one and is not cleared.
    endlessWave += 1;
    endlessReload = true;
}
