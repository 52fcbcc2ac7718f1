// The tagged walk: only the wanted tags, in drawing order, whatever else the
// layer holds.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Node.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"

TEST(BattleWalk, TagSetHoldsExactlyItsTags) {
    // The set is built from three tags and must answer for values far from them too, from -1 up to
    // the largest int.
    const TagSet set{Tag::Enemy, Tag::Boss, Tag::PlayerBullet};
    for (int tag : {Tag::Enemy, Tag::Boss, Tag::PlayerBullet}) EXPECT_TRUE(set.contains(tag)) << tag;
    for (int tag : {-1, 0, Tag::MainMenuLayer, Tag::Army, Tag::EnemyBullet, 10001, 12500, 64000, 2147483647})
        EXPECT_FALSE(set.contains(tag)) << tag;
}

TEST(BattleWalk, VisitsTheWantedTagsInDrawingOrder) {
    auto layer = engine::Node::create();
    const int tags[] = {Tag::Enemy, -1, Tag::Boss, Tag::Army, Tag::Enemy, Tag::EnemyBullet};
    const int zs[] = {31, 1, 34, 11, 30, 30};
    // The order of adding differs from the drawing order: the child at 31 goes in first but comes
    // out third. The ones tagged -1 and Army, at 1 and 11, must be passed over.
    for (int i = 0; i < 6; ++i) layer->addChild(engine::Node::create(), zs[i], tags[i]);
    std::vector<int> seen;
    forEachTagged(*layer, {Tag::Enemy, Tag::Boss, Tag::EnemyBullet}, [&](engine::Node& n) {
        seen.push_back(n.zOrder());
    });
    EXPECT_EQ(seen, (std::vector<int>{30, 30, 31, 34}));

    const engine::Node& reader = *layer;  // the same walk for a const layer
    std::vector<int> read;
    forEachTagged(reader, {Tag::Enemy, Tag::Boss, Tag::EnemyBullet}, [&](const engine::Node& n) {
        read.push_back(n.zOrder());
        // The child at 31 is recorded before false is returned, so it is still in the list, while
        // the one at 34 is never reached.
        return n.zOrder() < 31;  // stops after the first at 31
    });
    EXPECT_EQ(read, (std::vector<int>{30, 30, 31}));
    EXPECT_EQ(countTagged(reader, Tag::Enemy), 2);
}
