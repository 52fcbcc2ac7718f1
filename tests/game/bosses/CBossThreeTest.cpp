// Boss three: the entry from below, one hull exposed per stage, the fan, the
// six-way stream, the eight-step sweep and rockets each way.

#include "tests/game/bosses/BossFixture.h"

#include "game/bosses/BossExplosion.h"
#include "game/bosses/BossRules.h"
#include "game/bosses/CBossThree.h"
#include "engine/assets/SpriteFrameCache.h"

namespace {

using engine::Vec2;

const Vec2 kDownLeft = Vec2{-1.f, -1.f}.normalized();

// Most tests jump straight to a stage and call one firing method by hand to check a single shot or
// volley; others let frames run to check rhythm and movement. Hits are judged against the box of
// one hull, which depends on the stage.
class CBossThreeTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        g->levelNumber = 3;
    }
    // The part's box in the battle layer.
    engine::Rect boxOf(const CBossThree& boss, int part) {
        // Only the origin is moved and no scale is applied, so the result fits the layer when the
        // boss is at scale 1, as it is once the entry is over.
        engine::Rect r = boss.body(part)->boundingBox();
        r.origin += corner(boss);
        return r;
    }
};

// The boss comes in at scale 1.5 with no target, so there is nothing to hit during the 510 frames.
// It must be back at scale 1 at (96, 730) when the fight starts.
TEST_F(CBossThreeTest, RisesFromBelowAndFightsAfterEightAndAHalfSeconds) {
    auto boss = addBoss<CBossThree>();
    expectNear(boss->position(), {0.f, -429.f});
    EXPECT_FLOAT_EQ(boss->scale(), 1.5f);
    EXPECT_EQ(boss->target(), nullptr);
    const int frames = until([&] { return boss->stage() == BossStage::StageOne; });
    EXPECT_NEAR(frames, 510, 2);
    expectNear(boss->position(), {0.2f * 480.f, 800.f - 70.f});
    EXPECT_FLOAT_EQ(boss->scale(), 1.f);
    EXPECT_FALSE(boss->base()->isVisible());
}

// Part 4 is exposed first, then 2, then 3; part 1 is never the target. The loop over the other
// parts makes sure the box is not one that several hulls share.
TEST_F(CBossThreeTest, EachStageExposesOnlyItsOwnHull) {
    const struct { BossStage stage; int part; } table[] = {
        {BossStage::StageOne, 4}, {BossStage::StageTwo, 2}, {BossStage::StageThree, 3}};
    for (const auto& row : table) {
        auto boss = inStage<CBossThree>(row.stage);
        EXPECT_TRUE(boss->isCheck());
        EXPECT_EQ(boss->target(), boss->body(row.part)) << "stage " << row.stage;
        EXPECT_EQ(boss->getCurBoundbox(), boxOf(*boss, row.part));
        for (int other = 1; other <= 4; ++other)
            if (other != row.part) {
                EXPECT_NE(boss->getCurBoundbox(), boxOf(*boss, other));
            }
        boss->removeFromParent(true);
    }
}

TEST_F(CBossThreeTest, ABrokenHullExplodesThenTheBossRestsAndFightsOn) {
    auto boss = inStage<CBossThree>(BossStage::StageOne);
    // The 3000 points beyond what was left must not carry over: the next stage starts with its
    // full 8000.
    boss->underAttack(boss->hitPoints() + 3000);
    EXPECT_EQ(boss->stage(), BossStage::FirstTransition);
    EXPECT_EQ(boss->hitPoints(), 8000);
    // Parts 1 and 4 break together, while part 2, the next target, still shows its whole picture.
    EXPECT_EQ(boss->body(1)->frameName(), "Boss03_Body01_02.png");
    EXPECT_EQ(boss->body(4)->frameName(), "Boss03_Body04_02.png");
    EXPECT_EQ(boss->body(2)->frameName(), "Boss03_Body02_01.png");
    EXPECT_FALSE(boss->isCheck()) << "the broken hull explodes and cannot be hit";
    const int frames = until([&] { return boss->stage() == BossStage::StageTwo; }, 20.f);
    // The transition lasts as long as the explosion chain, whose length in seconds is turned into
    // frames; 12 frames of slack are 0.2 s.
    EXPECT_NEAR(frames, int(explosionChainDuration(kChainPoints) * 60.f), 12);
    // Stage two begins at (360, 450), and stage three further down at (120, 450), on the opposite
    // side.
    expectNear(boss->position(), {0.75f * 480.f, 0.65f * 800.f - 70.f});

    boss->underAttack(boss->hitPoints());
    EXPECT_EQ(boss->hitPoints(), 9000);
    EXPECT_EQ(boss->body(2)->frameName(), "Boss03_Body02_02.png");
    until([&] { return boss->stage() == BossStage::StageThree; }, 20.f);
    expectNear(boss->position(), {0.25f * 480.f, 0.65f * 800.f - 70.f});
    // Three seconds later the place is the same: in stage three the boss rests and does not
    // patrol.
    seconds(3.f);
    expectNear(boss->position(), {0.25f * 480.f, 0.65f * 800.f - 70.f});

    boss->underAttack(boss->hitPoints());
    EXPECT_EQ(boss->body(3)->frameName(), "Boss03_Body03_02.png");
    until([&] { return !boss->isVisible(); }, 20.f);
    // Hiding and removal are separate steps, so the boss must still have its parent here for the
    // wait below to measure anything.
    EXPECT_TRUE(boss->hasParent());
    const int wait = until([&] { return !boss->hasParent(); }, 3.f);
    EXPECT_NEAR(wait, 60, 2) << "hidden for 1 s before it goes";
    EXPECT_TRUE(g->levelWon);
}

TEST_F(CBossThreeTest, TheFanIsEightBulletsFromUnderTheProw) {
    auto boss = inStage<CBossThree>(BossStage::StageOne);
    clearShots();
    boss->fireFan();
    auto fan = shots();
    ASSERT_EQ(fan.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // The x part runs from -0.8 to 0.8 in seven steps of 1.6 / 7 = 0.22857143. The steps are
        // even in x and not in angle, and each vector is normalized afterwards.
        expectNear(fan[i]->direction(), Vec2{float(i) * 0.22857143f - 0.8f, -1.f}.normalized());
        expectNear(fan[i]->position(), boss->position() - Vec2{0.f, 429.f * 0.4f});
        EXPECT_EQ(fan[i]->kind(), BULLET_03);
        EXPECT_FLOAT_EQ(fan[i]->speed(), 150.f);
        EXPECT_EQ(fan[i]->damage(), 12);
    }
    expectNear(fan[7]->direction(), Vec2{0.8f, -1.f}.normalized());
}

// The log is emptied just before the first fighting frame, so the eight bullets found after it can
// only come from that frame.
TEST_F(CBossThreeTest, TheFirstFanComesOnTheFirstFrameOfStageOneThenEverySecond) {
    auto boss = fightingBoss<CBossThree>();
    log_.fresh(*layer_);
    frames(1);
    EXPECT_EQ(log_.fresh(*layer_).size(), 8u);
    int fans = 0;
    for (int f = 0; f < 3 * 60; ++f) {
        frames(1);
        // Whole division counts complete fans in a frame; any remainder is dropped.
        fans += int(log_.fresh(*layer_).size()) / 8;
    }
    // A limit of 1 s passes on the 61st frame, so fans come at frames 61 and 122, and the third,
    // at 183, falls outside the 180.
    EXPECT_EQ(fans, 2);
}

TEST_F(CBossThreeTest, TheStreamTurnsThroughSixDirectionsEightShotsEach) {
    auto boss = inStage<CBossThree>(BossStage::StageTwo);
    clearShots();
    // The seventh round shows the wrap: n = 6 is down left again.
    for (int n = 0; n < 7; ++n) {
        // The direction is chosen first and the shot then uses it. The two are separate calls
        // because several shots share one direction, and even the first call must yield down left.
        boss->stageTwoDirection();
        boss->stageTwoFire();
        CBullet* b = shots().back();
        expectNear(b->direction(), rotatedCounterClockwise(kDownLeft, float(n % 6) * 18.f));
        EXPECT_EQ(b->kind(), BULLET_03);
        EXPECT_EQ(b->mode(), BULLET_03);
        EXPECT_FLOAT_EQ(b->speed(), 150.f);
        const engine::Rect sponson = boxOf(*boss, 2);
        expectNear(b->position(), {sponson.midX(), sponson.midY()});
    }
    expectNear(rotatedCounterClockwise(kDownLeft, 90.f), Vec2{1.f, -1.f}.normalized());

    // As the boss fires it: runs of eight in one direction.
    clearShots();
    log_.fresh(*layer_);
    std::vector<Vec2> dirs;
    for (int f = 0; f < 3 * 60; ++f) {
        frames(1);
        // Rockets are fired in this stage too and would break up the runs, so only the stream's
        // kind is kept.
        for (CBullet* b : log_.fresh(*layer_))
            if (b->kind() == BULLET_03) dirs.push_back(b->direction());
    }
    // A first run of up to eight, a second of eight and one more shot make 17, the fewest that
    // surely complete a run after the first.
    ASSERT_GE(dirs.size(), 17u);
    int run = 1;
    std::vector<int> runs;
    for (std::size_t i = 1; i < dirs.size(); ++i) {
        // The comparison is exact, which works because shots of one run carry the very same
        // vector.
        if (dirs[i] == dirs[i - 1]) ++run;
        else {
            runs.push_back(run);
            run = 1;
        }
    }
    // The first run may have begun before the log was emptied, so it is not checked. The last one
    // is still open at the end of the loop and was never stored.
    for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i], 8);
}

TEST_F(CBossThreeTest, TheSweepStepsDownLeftToDownRightInEight) {
    auto boss = inStage<CBossThree>(BossStage::StageThree);
    clearShots();
    // Nine shots for eight steps: n = 7 is 7 * 90 / 7 = 90 degrees, down right, and n = 8 jumps
    // back to down left instead of sweeping back.
    for (int n = 0; n < 9; ++n) {
        // Unlike the stream, the sweep moves on by one step with each shot, so no separate call
        // sets the direction.
        boss->stageThreeFire();
        CBullet* b = shots().back();
        expectNear(b->direction(), rotatedCounterClockwise(kDownLeft, float(n % 8) * 90.f / 7.f));
        const engine::Rect sponson = boxOf(*boss, 3);
        expectNear(b->position(), {sponson.midX(), sponson.midY()});
        EXPECT_EQ(b->mode(), BULLET_03);
        EXPECT_EQ(b->damage(), 12);
    }
}

// The stages differ only in the side the rocket sets off to. It leaves from the boss's own
// position and is drawn at the enemies' z-order, not the bullets'.
TEST_F(CBossThreeTest, RocketsStartLeftInStageTwoAndRightInStageThree) {
    const struct { BossStage stage; Vec2 start; } table[] = {{BossStage::StageTwo, {-1.f, 0.f}},
                                                             {BossStage::StageThree, {1.f, 0.f}}};
    for (const auto& row : table) {
        auto boss = inStage<CBossThree>(row.stage);
        clearShots();
        boss->fireRocket();
        auto rocket = shots();
        ASSERT_EQ(rocket.size(), 1u);
        EXPECT_EQ(rocket[0]->kind(), BULLET_TRACKROCKET);
        EXPECT_EQ(rocket[0]->mode(), BULLET_TRACKROCKET);
        EXPECT_FLOAT_EQ(rocket[0]->speed(), 250.f);
        EXPECT_EQ(rocket[0]->damage(), 22);
        EXPECT_EQ(rocket[0]->zOrder(), ZOrder::Enemy);
        expectNear(rocket[0]->direction(), row.start);
        expectNear(rocket[0]->position(), boss->position());
        boss->removeFromParent(true);
    }
}

// The columns of a part's picture that are drawn (alpha from about an eighth up), from
// its left edge: where it shows, which may be narrower than its box.
std::pair<int, int> drawnColumns(const std::string& frameName) {
    engine::SpriteFramePtr f = engine::SpriteFrameCache::shared().frameByName(frameName);
    // An unknown frame gives an empty span at the left edge.
    if (!f) return {0, 0};
    const std::vector<uint32_t>& px = f->texture->pixels();
    // Both limits start at the far end, so the first drawn pixel sets them. A picture with nothing
    // drawn returns (width, 0), with the left limit beyond the right.
    int lo = f->width, hi = 0;
    // The frame is a rectangle within a larger texture, so its own offset is added to each row and
    // column, and rows are as long as the texture is wide. Alpha is the top byte of a pixel.
    for (int y = 0; y < f->height; ++y)
        for (int x = 0; x < f->width; ++x)
            if ((px[std::size_t(f->y + y) * std::size_t(f->texture->width()) + std::size_t(f->x + x)] >> 24) >= 32) {
                lo = std::min(lo, x);
                // One past the last drawn column: if columns 3 to 10 are drawn, the result is (3,
                // 11).
                hi = std::max(hi, x + 1);
            }
    return {lo, hi};
}

// At scale 1 the boss patrols with its centre 96 points from either edge and rests at a
// quarter from either edge: every part it shows, as drawn, stays on the screen all along,
// while the boxes keep their places (the exposed sponson's box is wholly on the screen).
TEST_F(CBossThreeTest, EveryPartAsDrawnStaysOnTheScreen) {
    auto boss = fightingBoss<CBossThree>();
    // Each extreme starts at the opposite edge, so the first part looked at replaces it.
    float leftmost = 480.f, rightmost = 0.f;
    int looked = 0;
    auto look = [&] {
        for (int part = 1; part <= 4; ++part) {
            const auto& body = *boss->body(part);
            // Parts that are hidden or fully transparent cannot stick out of the screen, and their
            // place does not matter.
            if (body.displayedOpacity() == 0 || !body.isVisible()) continue;
            const auto [lo, hi] = drawnColumns(body.frameName());
            // Left edge of the whole picture in the layer, taking the part's position as its
            // centre; the drawn columns are then counted from here.
            const float left = corner(*boss).x + body.position().x - body.contentSize().width / 2;
            leftmost = std::min(leftmost, left + float(lo));
            rightmost = std::max(rightmost, left + float(hi));
            EXPECT_GE(left + float(lo), 0.f) << "part " << part << " at boss x " << boss->position().x;
            EXPECT_LE(left + float(hi), 480.f) << "part " << part << " at boss x " << boss->position().x;
        }
        ++looked;
    };
    for (int f = 0; f < 4 * 60; ++f) {  // one whole patrol, both ends
        frames(1);
        look();
    }
    for (BossStage stage : {BossStage::StageTwo, BossStage::StageThree}) {
        boss->underAttack(boss->hitPoints());
        // Looking inside the condition checks the parts each time it is evaluated, so the way to
        // the new resting place is covered as well as the place itself.
        until([&] {
            look();
            return boss->stage() == stage;
        }, 20.f);
        for (int f = 0; f < 60; ++f) {
            frames(1);
            look();
        }
        const engine::Rect box = boss->getCurBoundbox();
        EXPECT_GE(box.minX(), 0.f);
        EXPECT_LE(box.maxX(), 480.f);
        EXPECT_EQ(boss->target()->displayedOpacity(), 255) << "the exposed sponson shows whole";
    }
    // The patrol and the two rests give 360 looks; the remainder must come from the transitions,
    // which proves they were watched too.
    EXPECT_GT(looked, 500);
    // Guards against passing on nothing: had no part been looked at, leftmost would still be 480.
    EXPECT_LT(leftmost, 40.f) << "the patrol's ends were seen";
    EXPECT_GT(rightmost, 440.f);
}

}  // namespace
