// A damaged property list never crashes the game and never yields a frame that
// reads outside its picture: thousands of seeded random edits of a good sheet.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "engine/assets/PropertyList.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "tests/engine/support/Mutate.h"
#include "tests/engine/support/TempDir.h"

using namespace engine;

namespace {

const std::string kGoodSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<sheet texture="S.png" width="64" height="32">
  <frame name="A.png" x="0" y="0" w="16" h="16"/>
  <frame name="B.png" x="16" y="0" w="48" h="32"/>
  <frame name="C.png" x="2" y="18" w="12" h="12"/>
</sheet>)";

// Characters and numbers that break a sheet's structure or overflow its numbers.
const char* const kSheetInserts[] = {"<", ">", "\"", "/", "=", "-1", "-2147483648", "99999999999", "2147483647",
                                     "1e9", " w=\"0\"", "<frame/>", "\0", "&amp;", "&#0;", "x"};

}  // namespace

TEST(SheetMutation, DamagedListsGiveNoFrameOutsideThePicture) {
    TempDir dir;
    const std::string path = dir.file("S.plist");
    auto picture = std::make_shared<Texture>("S.png", 64, 32, std::vector<uint32_t>(64 * 32));
    std::mt19937 rng(20261222);
    int accepted = 0;
    testing::internal::CaptureStderr();
    for (int round = 0; round < 3000; ++round) {
        const std::string text = round == 0 ? kGoodSheet : mutateText(kGoodSheet, rng, kSheetInserts);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        SpriteFrameCache frames;
        if (!frames.addFramesWithFile(path, picture)) continue;
        ++accepted;
        auto list = PropertyList::parseText(text);
        ASSERT_TRUE(list) << "the cache accepted what the parser refuses:\n" << text;
        for (const PropertyList::Frame& f : list->frames) {
            SpriteFramePtr frame = frames.frameByName(f.name);
            if (!frame) continue;
            EXPECT_GE(frame->x, 0) << text;
            EXPECT_GE(frame->y, 0) << text;
            EXPECT_GE(frame->width, 0) << text;
            EXPECT_GE(frame->height, 0) << text;
            EXPECT_LE(int64_t(frame->x) + frame->width, picture->width()) << text;
            EXPECT_LE(int64_t(frame->y) + frame->height, picture->height()) << text;
        }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(accepted, 1);  // the unharmed sheet and the edits that keep it well-formed
}
