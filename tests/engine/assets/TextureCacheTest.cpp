#include "engine/assets/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/engine/support/Png.h"
#include "tests/engine/support/TempDir.h"

using namespace engine;

namespace {

class TextureCacheTest : public testing::Test {
protected:
    void SetUp() override {
        cache.setResourceRoot(dir.path());
        // 2 x 1: red, half-transparent blue.
        ASSERT_TRUE(writePng(dir.file("two.png"), 2, 1, {rgba(255, 0, 0), rgba(0, 0, 255, 128)}));
        ASSERT_TRUE(writePng(dir.file("one.png"), 1, 1, {rgba(0, 255, 0)}));
        std::ofstream(dir.file("broken.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n not really a picture";
    }

    // Delivers until `done` holds or five seconds pass.
    template <class F> bool deliverUntil(F done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            cache.deliverCompletions();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    TempDir dir;
    TextureCache cache;
};

int releases = 0;
void countRelease(void*) { ++releases; }

}  // namespace

TEST_F(TextureCacheTest, SynchronousLoadDecodesRgbaAndCachesByName) {
    TexturePtr t = cache.addImage("two.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 1);
    EXPECT_EQ(t->pixels(), (std::vector<uint32_t>{rgba(255, 0, 0), rgba(0, 0, 255, 128)}));
    EXPECT_EQ(cache.addImage("two.png"), t);
    EXPECT_EQ(cache.find("two.png"), t);
    EXPECT_EQ(cache.loadedPaths(), std::vector<std::string>{"two.png"});
}

TEST_F(TextureCacheTest, MissingOrBrokenPictureIsNullWithAWarning) {
    for (const char* name : {"nothing-here.png", "broken.png", ""}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(cache.addImage(name)) << name;
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << name;
        EXPECT_FALSE(cache.find(name));
    }
    EXPECT_TRUE(cache.loadedPaths().empty());
}

TEST_F(TextureCacheTest, AsyncCompletesOnlyInDeliverOnTheCallingThreadInRequestOrder) {
    cache.addImage("one.png");
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    TexturePtr got;
    auto record = [&](const char* name) {
        return [&, name](TexturePtr t) {
            order.push_back(std::string(name) + (t ? "" : " null"));
            threads.push_back(std::this_thread::get_id());
            if (order.size() == 1) got = t;
        };
    };
    cache.addImageAsync("two.png", record("two"));
    cache.addImageAsync("broken.png", record("broken"));
    cache.addImageAsync("one.png", record("one"));  // cached, but waits its turn
    cache.addImageAsync("two.png", record("two again"));

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(order.empty()) << "a call-back came without deliverCompletions";
    EXPECT_FALSE(cache.find("two.png"));

    testing::internal::CaptureStderr();
    ASSERT_TRUE(deliverUntil([&] { return order.size() == 4; }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(order, (std::vector<std::string>{"two", "broken null", "one", "two again"}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 2);
    EXPECT_EQ(cache.find("two.png"), got);
}

TEST_F(TextureCacheTest, CachedPictureCompletesAtTheNextDelivery) {
    TexturePtr t = cache.addImage("one.png");
    TexturePtr got;
    cache.addImageAsync("one.png", [&](TexturePtr p) { got = p; });
    EXPECT_FALSE(got);
    cache.deliverCompletions();
    EXPECT_EQ(got, t);
}

TEST_F(TextureCacheTest, RemoveAllForgetsPicturesAndPendingCallbacks) {
    cache.addImage("one.png");
    bool called = false;
    cache.addImageAsync("two.png", [&](TexturePtr) { called = true; });
    cache.removeAll();
    EXPECT_TRUE(cache.loadedPaths().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cache.deliverCompletions();
    EXPECT_FALSE(called);
    EXPECT_FALSE(cache.find("two.png"));
    // Loading works again afterwards.
    bool again = false;
    cache.addImageAsync("two.png", [&](TexturePtr t) { again = bool(t); });
    EXPECT_TRUE(deliverUntil([&] { return again; }));
}

TEST_F(TextureCacheTest, ReloadAllDropsGpuCopiesAndRereadsPixels) {
    TexturePtr t = cache.addImage("one.png");
    int handle = 0;
    t->gpuHandle = &handle;
    t->gpuRelease = countRelease;
    releases = 0;
    ASSERT_TRUE(writePng(dir.file("one.png"), 1, 2, {rgba(1, 2, 3), rgba(4, 5, 6)}));
    cache.reloadAll();
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(t->gpuHandle, nullptr);
    EXPECT_EQ(cache.find("one.png"), t);  // same object: sprites keep showing it
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixels()[1], rgba(4, 5, 6));
}

TEST(Texture, ReplacingPixelsOrDestroyingReleasesTheGpuCopy) {
    releases = 0;
    int handle = 0;
    {
        Texture t("t", 1, 1, {rgba(1, 1, 1)});
        t.gpuHandle = &handle;
        t.gpuRelease = countRelease;
        t.replacePixels(2, 2, {1, 2, 3});  // wrong size: ignored, GPU copy kept
        EXPECT_EQ(t.width(), 1);
        EXPECT_EQ(releases, 0);
        t.replacePixels(2, 1, {1, 2});
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(releases, 1);
        t.gpuHandle = &handle;
        t.gpuRelease = countRelease;
    }
    EXPECT_EQ(releases, 2);
    Texture bad("bad", 3, 3, {1});  // size that does not match the pixels
    EXPECT_EQ(bad.width(), 0);
    EXPECT_TRUE(bad.pixels().empty());
}
