// Whatever a damaged settings file holds, opening it never crashes, and what
// the store then writes reads back exactly: seeded random edits of a good file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/services/Store.h"
#include "tests/engine/support/Mutate.h"
#include "tests/engine/support/TempDir.h"

using engine::Store;

namespace {

const std::string kGoodSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
  <bool key="isExisted" value="true"/>
  <int key="PlayerPoint" value="12"/>
  <float key="MusicValue" value="0.5"/>
  <string key="shengyin">MA==</string>
</settings>)";

// Fragments that hit the reader's weak spots: stray markup, empty or missing attributes, numbers
// out of range, an unclosed CDATA section and bytes that are not UTF-8.
const char* const kSettingsInserts[] = {"<", ">", "\"", "/", "=", "<int/>", "<bool key=\"\"/>", "nan", "-inf",
                                     "99999999999999", "1e40", "<string key=\"k\"><![CDATA[", "]]>", "&lt;", "\xff\xfe"};

}  // namespace

TEST(StoreMutation, DamagedFilesOpenAndWhatIsWrittenReadsBack) {
    // The fixed seed makes each run produce the same edits, so a failing round can be repeated.
    std::mt19937 rng(1222);
    testing::internal::CaptureStderr();
    for (int round = 0; round < 400; ++round) {
        TempDir dir;
        // The unnamed stream is destroyed at the end of this statement, so the file is complete
        // before the store opens it.
        std::ofstream(dir.file("settings.xml"), std::ios::binary) << mutateText(kGoodSettings, rng, kSettingsInserts);
        Store& store = Store::shared();
        // The shared store outlives the round, so it is reset before it meets the next folder.
        store.reset();
        store.open(dir.path());
        // A copy, which the reset below cannot change.
        const auto loaded = store.entries();
        ASSERT_TRUE(store.flush());
        store.reset();
        store.open(dir.path());
        EXPECT_EQ(store.entries(), loaded) << "round " << round;
    }
    testing::internal::GetCapturedStderr();
    Store::shared().reset();
}
