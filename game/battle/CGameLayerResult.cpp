/*
 * Builds the end-of-battle panel as a hidden node tree, fills in its kill counts, percentage and
 * stars in one go, then steps the reward figures until the conversion reports its end.
 * buildResultPanel has to run before scoreCurLevel, which indexes the label list it fills. The
 * figures themselves live in CGlobalData, and refreshTallyLabels copies them to the labels after
 * each step. phase_ and phaseTimer_ carry the state between calls of tallyStep. dumpBattle stands
 * apart and writes the layer's current state as JSON.
 */
#include "game/battle/CGameLayer.h"

#include <cstdio>

#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/battle/HudFonts.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/CGlobalData.h"
#include "game/state/HostCapabilities.h"

// The result screen: built hidden at set-up, opened by scoreCurLevel, then
// counted up by the tally step during BattlePhase::Tally.

namespace {

constexpr float W = engine::kScreenSize.width;
constexpr float H = engine::kScreenSize.height;
constexpr engine::Color3B kBackdropTint{51, 51, 51};
constexpr float kTallyStart = 1.1f;   // the first step comes this long after the screen opens
constexpr float kTallyRestart = 1.0f; // then one step every 0.1 s

// The twelve count labels in creation order, at their places on the count panel.
struct CountCell {
    float x, y;
};
// Positions are relative to the count panel. The sixth entry, (0, 8), belongs to the bottom row
// but comes before the rest of the middle row, so a counter's number is not always its label's
// index.
constexpr CountCell kCountCells[12] = {
    {0, 225}, {110, 225}, {220, 225}, {330, 225}, {0, 100}, {0, 8},
    {110, 100}, {220, 100}, {330, 100}, {110, 8}, {220, 8}, {330, 8},
};
constexpr engine::Vec2 kStarPositions[5] = {{68, 60}, {130, 60}, {192, 60}, {254, 60}, {316, 60}};

// The font's first cell is character 47, so "0" (48) is drawn from the second cell. The position
// is relative to whichever parent the caller adds the label to.
engine::LabelAtlasPtr bigLabel(const char* text, engine::Vec2 position) {
    auto label = engine::LabelAtlas::create(text, HudFonts::kBig, HudFonts::kBigCellW, HudFonts::kBigCellH, HudFonts::kFirstChar);
    label->setPosition(position);
    return label;
}

}  // namespace

// Needs menu_ to be alive already, since the back button is added to it. Meant to run once: a
// second call would append another twelve labels and five stars behind the first set.
void CGameLayer::buildResultPanel() {
    auto backdrop = engine::Sprite::createWithFrameName("MainBG.png");
    backdrop->setPosition(W / 2, H / 2);
    backdrop->setColor(kBackdropTint);
    addChild(backdrop, ZOrder::Result);
    // The node tree owns the panel; the members are weak references, which is why later code locks
    // them before use.
    resultBackdrop_ = backdrop;

    auto title = engine::Sprite::createWithFrameName(prefix_ + "ScoreTitle.png");
    const float t = title->contentSize().height;
    title->setPosition(W / 2, H - t / 2);
    backdrop->addChild(title);
    scoreTitle_ = title;
    auto score = bigLabel("0000000", {100, 8});
    auto points = bigLabel("00", {313, 8});
    title->addChild(score);
    title->addChild(points);
    resultScoreLabel_ = score;
    resultPointsLabel_ = points;

    auto counts = engine::Sprite::createWithFrameName("NPCScore.png");
    const float c = counts->contentSize().height;
    // The three pictures are stacked from the top edge down by their heights. With H = 800, a
    // title 100 high is centred at 750, and a count panel 300 high below it at 550.
    counts->setPosition(W / 2, H - t - c / 2);
    backdrop->addChild(counts);
    for (const CountCell& cell : kCountCells) {
        auto label = engine::LabelAtlas::create("000/000", HudFonts::kSmall, HudFonts::kSmallCellW, HudFonts::kSmallCellH, HudFonts::kFirstChar);
        label->setPosition(cell.x, cell.y);
        counts->addChild(label);
        countLabels_.push_back(label);
    }

    auto stars = engine::Sprite::createWithFrameName(prefix_ + "LevelStar.png");
    const float s = stars->contentSize().height;
    stars->setPosition(W / 2, H - t - c - s / 2);
    backdrop->addChild(stars);
    auto percent = bigLabel("000", {200, 95});
    auto newStars = bigLabel("00", {310, 3});
    auto bonus = bigLabel("0000000", {90, 3});
    stars->addChild(percent);
    stars->addChild(newStars);
    stars->addChild(bonus);
    percentLabel_ = percent;
    newStarsLabel_ = newStars;
    killBonusLabel_ = bonus;
    for (engine::Vec2 p : kStarPositions) {
        auto star = engine::Sprite::createWithFrameName("ScoreStar.png");
        star->setPosition(p);
        star->setVisible(false);
        stars->addChild(star);
        resultStars_.push_back(star);
    }

    const std::string back = prefix_ + "TouchBack.png";
    auto touchBack = engine::MenuItem::create(back, back, back, engine::weakCall(this, &CGameLayer::backMainCallback));
    touchBack->setPosition(0.f, -0.4f * H);
    // The button hangs on menu_, not on the backdrop, so hiding the backdrop does not hide it and
    // it needs its own switch.
    touchBack->setVisible(false);
    menu_.lock()->addChild(touchBack);
    touchBackButton_ = touchBack;

    backdrop->setVisible(false);
}

void CGameLayer::scoreCurLevel() {
    CGlobalData* g = CGlobalData::getSingleton();
    // Comes before the labels are refreshed, so that they open with the values this call leaves in
    // CGlobalData.
    g->countCurLevelReward(levelNumber_);
    if (auto backdrop = resultBackdrop_.lock()) backdrop->setVisible(true);
    refreshTallyLabels();

    // Rows: the four fighters (aircraft kinds 0-3), the helicopters, mine
    // layer and gunship (4-7), the four ground counters.
    int counted[12][2];
    for (int k = 0; k < 8; ++k) {
        counted[k][0] = g->getDesAirScoreByIndex(k);
        counted[k][1] = g->getAirScoreByIndex(k);
    }
    for (int i = 0; i < 4; ++i) {
        counted[8 + i][0] = g->getDesArmyScoreByIndex(i * 2);
        counted[8 + i][1] = g->getArmyScoreByIndex(i * 2);
    }
    // The labels were created in grid order (see kCountCells); place each counter by its cell.
    constexpr int kCellOfCounter[12] = {0, 1, 2, 3, 4, 6, 7, 8, 5, 9, 10, 11};
    // Kinds 4-7 go to cells 4, 6, 7 and 8 (the row at y = 100) and the ground counters to 5, 9, 10
    // and 11 (y = 8). The first ground counter, n = 8, thus lands in cell 5 at (0, 8).
    for (int n = 0; n < 12; ++n) {
        if (auto label = countLabels_[kCellOfCounter[n]].lock()) {
            char text[32];
            // Two ints of at most 11 characters, the slash and the terminator take 24 bytes, so
            // the buffer holds any values.
            std::snprintf(text, sizeof text, "%03d/%03d", counted[n][0], counted[n][1]);
            label->setString(text);
        }
    }

    const int percentage = g->getDesPercentage();
    setLabel(percentLabel_, "%03d", percentage);
    // A desktop shows no gold for a lost mission: the stars read as a rating.
    const bool rated = g->levelWon || !hostCapabilities().isDesktop;
    // Integer division gives one star for each full 20 percent: 79 shows three, 100 shows five,
    // and anything below 20 shows none.
    for (int i = 0; i < int(resultStars_.size()); ++i) {
        if (auto star = resultStars_[i].lock()) star->setVisible(rated && i < percentage / 20);
    }

    if (auto b = touchBackButton_.lock()) b->setVisible(true);
    if (auto b = pauseButton_.lock()) b->setVisible(false);
    if (auto b = bombButton_.lock()) b->setVisible(false);
    // From here the tally runs; the timer starts at zero so that the full opening delay passes
    // first.
    phase_ = BattlePhase::Tally;
    phaseTimer_ = 0.f;
}

void CGameLayer::tallyStep(float dt) {
    phaseTimer_ += dt;
    if (phaseTimer_ <= kTallyStart) return;
    // Set back to 1.0 rather than reduced, so the next step needs just over 0.1 s more. Time
    // beyond the threshold is dropped: a frame of 0.5 s still makes one step, not five.
    phaseTimer_ = kTallyRestart;
    CGlobalData* g = CGlobalData::getSingleton();
    // A return of 1 ends the tally. Changing the phase along with setRewardByLevel ties storing
    // the reward to that last step.
    if (g->convertRewardScore() == 1) {
        phase_ = BattlePhase::TallyDone;
        g->setRewardByLevel(levelNumber_);
    }
    // Also runs on the last step, so the labels end on the final figures.
    refreshTallyLabels();
}

void CGameLayer::refreshTallyLabels() {
    const CGlobalData* g = CGlobalData::getSingleton();
    setLabel(resultScoreLabel_, "%07d", g->score);
    setLabel(resultPointsLabel_, "%02d", g->playerPoint);
    setLabel(killBonusLabel_, "%07d", g->killBonus);
    setLabel(newStarsLabel_, "%02d", g->newStars);
}

// Writes fields into an object the caller has opened and must close; only the nested "children"
// object is closed here. The phase goes out as its enum number, so reordering BattlePhase changes
// the output.
void CGameLayer::dumpBattle(skybolt::JsonWriter& out) const {
    out.field("level", levelNumber_);
    out.field("bossTime", bossTime_);
    out.field("phase", int(phase_));
    out.field("scriptClock", scriptClock_);
    out.field("phaseTimer", phaseTimer_);
    out.field("airLeft", airEntriesLeft());
    out.field("groundLeft", groundEntriesLeft());
    out.field("superBombs", superBombsFired_);
    out.key("children").beginObject();
    constexpr std::pair<const char*, int> kTags[] = {
        {"enemy", Tag::Enemy},   {"army", Tag::Army},     {"boss", Tag::Boss},
        {"helicopter", Tag::Helicopter}, {"drone", Tag::Drone}, {"player", Tag::Player},
        {"enemyBullet", Tag::EnemyBullet}, {"playerBullet", Tag::PlayerBullet},
    };
    for (const auto& [name, tag] : kTags) out.field(name, countTagged(*this, tag));
    out.endObject();
}
