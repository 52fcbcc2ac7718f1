// Pictures of every boss in every stage and of its explosion chain, for a
// person to look at: written only when SKYBOLT_SHOTS_DIR names a folder.

#include "tests/game/bosses/BossFixture.h"
#include "tests/game/bosses/BossShots.h"

#include "game/bosses/BossRules.h"
#include "game/bosses/CBossFour.h"
#include "game/bosses/CBossThree.h"
#include "game/bosses/CBossTwo.h"

namespace {

// Plays a boss through its stages and writes a picture at chosen moments. reach() gets to a stage
// by striking whatever can be hit, seconds() then lets it run untouched, and an underAttack() with
// the exact hit points left ends it. The waits are tuned to the 1/60 s frames, so a change to a
// boss's timing moves what a picture catches.
const engine::Vec2 kPlaneAt{240.f, 120.f};

using BossPictures = BossShots<BossTest>;

TEST_F(BossPictures, BossTwo) {
    map(2, kPlaneAt);
    auto boss = addBoss<CBossTwo>();
    seconds(7.f);
    shoot("boss2-1-entry");
    reach(*boss, BossStage::StageOne);
    seconds(5.6f);
    // Small enough to leave the stage running; the picture follows one frame later, while the hit
    // still shows.
    boss->underAttack(30);
    frames(1);
    shoot("boss2-2-stage-one-ring-and-flash");
    boss->underAttack(boss->hitPoints());
    seconds(1.3f);
    shoot("boss2-3-wings-break");
    seconds(2.9f);
    shoot("boss2-3-wings-launched");
    reach(*boss, BossStage::StageTwo);
    seconds(2.f);
    shoot("boss2-4-stage-two-spiral");
    boss->underAttack(boss->hitPoints());
    seconds(1.5f);
    shoot("boss2-11-death-chain");
    finale(*boss, "boss2");
}

TEST_F(BossPictures, BossThree) {
    map(3, kPlaneAt);
    auto boss = addBoss<CBossThree>();
    seconds(5.f);
    shoot("boss3-1-entry");
    reach(*boss, BossStage::StageOne);
    seconds(1.5f);
    shoot("boss3-2-stage-one");
    // The waits add up: the right end is taken 2 s into stage one, the left end at 4 s.
    seconds(0.5f);
    shoot("boss3-2-stage-one-right-end");
    seconds(2.f);
    shoot("boss3-2-stage-one-left-end");
    boss->underAttack(boss->hitPoints());
    seconds(1.2f);
    shoot("boss3-3-chain-on-prow");
    reach(*boss, BossStage::StageTwo);
    seconds(2.5f);
    shoot("boss3-4-stage-two");
    boss->underAttack(boss->hitPoints());
    seconds(3.f);
    shoot("boss3-5-chain-on-left-sponson");
    reach(*boss, BossStage::StageThree);
    seconds(2.5f);
    shoot("boss3-6-stage-three");
    boss->underAttack(boss->hitPoints());
    seconds(4.f);
    shoot("boss3-11-death-chain");
    // The local pointer keeps the boss alive once it has left the layer, so finale() can go on
    // asking whether it is visible and has a parent.
    finale(*boss, "boss3");
}

TEST_F(BossPictures, BossFour) {
    map(4, kPlaneAt);
    auto boss = addBoss<CBossFour>();
    seconds(6.f);
    shoot("boss4-1-entry");
    reach(*boss, BossStage::StageOne);
    seconds(2.1f);
    shoot("boss4-2-stage-one");
    boss->underAttack(boss->hitPoints());
    seconds(2.5f);
    shoot("boss4-3-chain-on-rear-hull");
    reach(*boss, BossStage::StageTwo);
    seconds(2.5f);
    shoot("boss4-4-stage-two");
    boss->underAttack(boss->hitPoints());
    // Five seconds falls inside the last chain; finale() then steps on, for at most 20 s, until
    // the boss is hidden or gone.
    seconds(5.f);
    shoot("boss4-11-death-chain");
    finale(*boss, "boss4");
}

}  // namespace
