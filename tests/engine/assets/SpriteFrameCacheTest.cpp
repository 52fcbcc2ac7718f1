/*
 * Checks how a sprite frame cache turns an XML frame list into named frames. The tests load lists
 * from a temporary directory that serves as the resource root, and addFramesWithFile either gets
 * the picture through the shared TextureCache or uses one handed in by the caller.
 * TextureCache::shared() outlives a single test, so the fixture empties it and resets its root
 * afterwards. Warnings go to stderr, which the tests capture to inspect them or to keep the output
 * quiet.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/PropertyList.h"
#include "engine/assets/TextureCache.h"
#include "tests/engine/support/Png.h"
#include "tests/engine/support/TempDir.h"

using namespace engine;

namespace {

// Against the 8 x 4 picture only Left and Right fit. Right ends at 4 + 4 = 8 and 1 + 3 = 4,
// exactly on the edges; TooWide would end at 6 + 4 = 10, and Negative starts at -1.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<sheet texture="Tiny.png" width="8" height="4">
  <frame name="Left.png" x="0" y="0" w="4" h="4"/>
  <frame name="Right.png" x="4" y="1" w="4" h="3"/>
  <frame name="TooWide.png" x="6" y="0" w="4" h="4"/>
  <frame name="Negative.png" x="-1" y="0" w="2" h="2"/>
</sheet>
)";

class SpriteFrameCacheTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.file("sheet"));
        ASSERT_TRUE(writePng(dir.file("sheet/Tiny.png"), 8, 4, std::vector<uint32_t>(32, rgba(9, 9, 9))));
        write("sheet/Tiny.plist", kSheet);
        TextureCache::shared().setResourceRoot(dir.path());
    }
    void TearDown() override {
        frames.removeAll();
        TextureCache::shared().removeAll();
        TextureCache::shared().setResourceRoot("");
    }
    // The temporary stream is destroyed at the end of the statement, so the text is written out
    // before the next call reads it. An existing file is truncated, which lets a test reuse one
    // name.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir.file(name)) << text; }

    TempDir dir;
    SpriteFrameCache frames;
};

}  // namespace

TEST_F(SpriteFrameCacheTest, LoadsFramesAndThePictureNamedByTheList) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(frames.addFramesWithFile("sheet/Tiny.plist"));
    std::string err = testing::internal::GetCapturedStderr();
    // A frame that does not fit is named in a warning and left out, while the load as a whole
    // still succeeds.
    EXPECT_NE(err.find("TooWide.png"), std::string::npos);
    EXPECT_NE(err.find("Negative.png"), std::string::npos);

    EXPECT_EQ(frames.frameCount(), 2u);
    SpriteFramePtr right = frames.frameByName("Right.png");
    ASSERT_TRUE(right);
    // The list says only Tiny.png, yet the key is sheet/Tiny.png: the picture is looked for beside
    // its list, not at the resource root.
    EXPECT_EQ(right->texture, TextureCache::shared().find("sheet/Tiny.png"));
    EXPECT_EQ(right->x, 4);
    EXPECT_EQ(right->y, 1);
    EXPECT_EQ(right->size(), Size(4, 3));
    EXPECT_FALSE(frames.frameByName("TooWide.png"));
    EXPECT_FALSE(frames.frameByName("NoSuchFrame.png"));
}

TEST_F(SpriteFrameCacheTest, GivenTextureIsUsedAndFramesAreReplacedByName) {
    // Bounds are checked against the texture passed in, not the width and height written in the
    // list: TooWide's right edge at 10 lies within 16. Negative is still refused, which makes
    // three frames out of four.
    auto big = std::make_shared<Texture>("big", 16, 16, std::vector<uint32_t>(256));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(frames.addFramesWithFile("sheet/Tiny.plist", big));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(frames.frameCount(), 3u);  // TooWide fits the bigger picture
    EXPECT_EQ(frames.frameByName("Left.png")->texture, big);
    // With a texture given, the shared cache is never asked for Tiny.png.
    EXPECT_TRUE(TextureCache::shared().loadedPaths().empty());

    auto replacement = std::make_shared<SpriteFrame>();
    replacement->name = "Left.png";
    replacement->width = 1;
    frames.addFrame(replacement);
    // A null frame is ignored, so the count stays at three.
    frames.addFrame(nullptr);
    EXPECT_EQ(frames.frameByName("Left.png"), replacement);
    EXPECT_EQ(frames.frameCount(), 3u);
}

TEST_F(SpriteFrameCacheTest, BrokenOrMissingListAddsNothing) {
    const std::pair<const char*, const char*> lists[] = {
        {"truncated", "<sheet texture=\"Tiny.png\"><frame name=\"A\" x=\"0\" y=\"0\""},
        {"wrong root", "<plist><dict/></plist>"},
        {"missing attribute", "<sheet texture=\"Tiny.png\"><frame name=\"A\" x=\"0\" y=\"0\" w=\"1\"/></sheet>"},
        {"not a number", "<sheet texture=\"Tiny.png\"><frame name=\"A\" x=\"0\" y=\"0\" w=\"1\" h=\"1px\"/></sheet>"},
        {"nameless frame", "<sheet texture=\"Tiny.png\"><frame x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></sheet>"},
        {"missing picture", "<sheet texture=\"Gone.png\"><frame name=\"A\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></sheet>"},
        {"no picture named", "<sheet><frame name=\"A\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></sheet>"},
    };
    testing::internal::CaptureStderr();
    for (const auto& [what, text] : lists) {
        write("sheet/Bad.plist", text);
        EXPECT_FALSE(frames.addFramesWithFile("sheet/Bad.plist")) << what;
        // Checked after each list, because a failure must not leave behind frames that were read
        // before the faulty spot.
        EXPECT_EQ(frames.frameCount(), 0u) << what;
    }
    EXPECT_FALSE(frames.addFramesWithFile("sheet/Absent.plist"));
    // The list itself is good here; the null picture alone makes the load fail.
    EXPECT_FALSE(frames.addFramesWithFile("sheet/Tiny.plist", nullptr));
    // Neither a FIFO nor a device in a list's place is waited on or read.
    ASSERT_EQ(::mkfifo(dir.file("sheet/Fifo.plist").c_str(), 0644), 0);
    EXPECT_FALSE(frames.addFramesWithFile("sheet/Fifo.plist"));
    std::filesystem::create_symlink("/dev/zero", dir.file("sheet/Zero.plist"));
    EXPECT_FALSE(frames.addFramesWithFile("sheet/Zero.plist"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(frames.frameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, AListIsReadOnceUntilEverythingIsRemoved) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(frames.addFramesWithFile("sheet/Tiny.plist"));
    std::filesystem::remove(dir.file("sheet/Tiny.plist"));
    // Added again (as a menu built anew does): the list read before serves.
    frames.addFrame(std::make_shared<SpriteFrame>(SpriteFrame{"Left.png", nullptr, 0, 0, 1, 1}));
    ASSERT_TRUE(frames.addFramesWithFile("sheet/Tiny.plist"));
    EXPECT_EQ(frames.frameByName("Left.png")->size(), Size(4, 4));  // the sheet's frame is back
    frames.removeAll();
    EXPECT_FALSE(frames.addFramesWithFile("sheet/Tiny.plist"));  // now it is read again, and is gone
    testing::internal::GetCapturedStderr();
}
