// Pictures of bosses five, six and seven in every stage and of their chains,
// for a person to look at: written only when SKYBOLT_SHOTS_DIR names a folder
// (as for the first bosses).

#include "tests/game/bosses/BossFixture.h"
#include "tests/game/bosses/BossShots.h"

#include "game/bosses/CBossFive.h"
#include "game/bosses/CBossSeven.h"
#include "game/bosses/CBossSix.h"

namespace {

// Plays each boss through its fight and takes a picture at chosen moments, with the plane starting
// at this one spot. Each test sets up the map, adds the boss, then alternates between reaching a
// stage, letting its weapons run for a while and shooting. The waits decide what is in view, so a
// change to a boss's timing can spoil a picture without failing a test.
const engine::Vec2 kPlaneAt{330.f, 120.f};

using LaterBossPictures = BossShots<BossTest>;

TEST_F(LaterBossPictures, BossFive) {
    map(5, kPlaneAt);
    auto boss = addBoss<CBossFive>();
    seconds(6.5f);
    shoot("boss5-1-entry");
    reach(*boss, BossStage::StageOne);
    seconds(2.2f);
    // A light hit that leaves the stage as it is; the picture follows one frame later because the
    // red lasts only a tenth of a second.
    boss->underAttack(10);
    frames(1);
    shoot("boss5-2-stage-one-turret-stream-flash");
    // Taking exactly what is left starts the chain of blasts, which is then caught 1.5 s in.
    boss->underAttack(boss->hitPoints());
    seconds(1.5f);
    shoot("boss5-3-chain-on-nose");
    reach(*boss, BossStage::StageTwo);
    seconds(2.6f);
    shoot("boss5-4-stage-two-rockets");
    boss->underAttack(boss->hitPoints());
    reach(*boss, BossStage::StageThree);
    plane_->setPosition({80.f, 150.f});
    seconds(2.6f);
    shoot("boss5-6-stage-three");
    boss->underAttack(boss->hitPoints());
    seconds(3.f);
    shoot("boss5-11-death-chain");
    finale(*boss, "boss5");
}

TEST_F(LaterBossPictures, BossSix) {
    map(6, kPlaneAt);
    auto boss = addBoss<CBossSix>();
    seconds(4.5f);
    shoot("boss6-1-dive");
    reach(*boss, BossStage::StageOne);
    seconds(2.1f);
    boss->underAttack(10);
    frames(1);
    shoot("boss6-2-stage-one-volleys-flash");
    boss->underAttack(boss->hitPoints());
    seconds(1.2f);
    shoot("boss6-3-chain-turrets-firing");
    reach(*boss, BossStage::StageTwo);
    seconds(2.2f);
    shoot("boss6-4-stage-two-rings");
    boss->underAttack(boss->hitPoints());
    seconds(3.f);
    shoot("boss6-11-death-chain");
    finale(*boss, "boss6");
}

TEST_F(LaterBossPictures, BossSeven) {
    map(7, kPlaneAt);
    auto boss = addBoss<CBossSeven>();
    seconds(4.5f);
    shoot("boss7-1-rising-formation");
    // Waits without striking, because the next pictures need the drones alive.
    until([&] { return boss->stage() == BossStage::StageOne; });
    seconds(2.3f);
    shoot("boss7-2-stage-one-fan-drones");
    // Only the second drone is wrecked, so the picture shows a wreck beside working drones.
    drones().at(1)->underAttack(drones().at(1)->hitPoints());
    boss->underAttack(boss->hitPoints());
    seconds(1.5f);  // the second blast: the first is at the centre
    shoot("boss7-3-main-gun-chain-one-wreck");
    until([&] { return boss->stage() == BossStage::StageTwo; }, 20.f);
    seconds(2.2f);
    shoot("boss7-4-stage-two-hull-rockets");
    reach(*boss, BossStage::Destroyed);
    seconds(1.5f);
    shoot("boss7-11-death-chain");
    finale(*boss, "boss7");
}

}  // namespace
