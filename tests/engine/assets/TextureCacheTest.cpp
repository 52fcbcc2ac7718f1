/*
 * Checks how pictures get from PNG files into shared Texture objects, at once or through
 * call-backs that run only inside deliverCompletions. The decoding modes differ in when pixels are
 * decoded: with the load, ahead on the loader, between frames on the game thread, or when first
 * asked for. Tests tell them apart by the change in imageDecodeCount, a running count that has to
 * be compared with a value taken beforehand. Textures also carry a GPU handle with a release
 * function, and know which of their rectangles are opaque.
 */
#include "engine/assets/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/assets/DecodeJob.h"
#include "engine/assets/TextureFile.h"
#include "engine/services/ResourceArrival.h"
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
        // The file starts with the correct eight-byte PNG signature and goes on with plain text,
        // so a check of the signature alone would accept it; the failure has to come from reading
        // what follows.
        std::ofstream(dir.file("broken.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n not really a picture";
    }

    // Delivers until `done` holds or five seconds pass.
    template <class F> bool deliverUntil(F done) {
        // A steady clock is used because a change of the system time must not shorten or stretch
        // the limit.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            cache.deliverCompletions();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The condition is asked once more, so the result tells whether it holds now and not
        // merely why the loop ended. Callers assert on it to turn a timeout into a failure.
        return done();
    }

    TempDir dir;
    TextureCache cache;
};

// Shared by the tests that watch GPU releases; each of them sets it back to zero first, since it
// keeps its value from one test to the next.
int releases = 0;
void countRelease(void*) { ++releases; }

}  // namespace

TEST_F(TextureCacheTest, SynchronousLoadDecodesRgbaAndCachesByName) {
    TexturePtr t = cache.addImage("two.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 1);
    EXPECT_EQ(t->pixels(), (std::vector<uint32_t>{rgba(255, 0, 0), rgba(0, 0, 255, 128)}));
    // The same pointer comes back, not an equal copy, so all users of a name share one Texture.
    EXPECT_EQ(cache.addImage("two.png"), t);
    EXPECT_EQ(cache.find("two.png"), t);
    EXPECT_EQ(cache.loadedPaths(), std::vector<std::string>{"two.png"});
}

TEST_F(TextureCacheTest, MissingOrBrokenPictureIsNullWithAWarning) {
    for (const char* name : {"nothing-here.png", "broken.png", ""}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(cache.addImage(name)) << name;
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << name;
        // A failed load leaves no entry behind, not even a null one that a later lookup could
        // find.
        EXPECT_FALSE(cache.find(name));
    }
    EXPECT_TRUE(cache.loadedPaths().empty());
}

TEST_F(TextureCacheTest, AsyncCompletesOnlyInDeliverOnTheCallingThreadInRequestOrder) {
    // Loaded beforehand so that the third request below could be answered at once; the expected
    // order shows that it still waits behind the two before it.
    cache.addImage("one.png");
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    TexturePtr got;
    auto record = [&](const char* name) {
        // The name is captured by value because the parameter is gone when the call-back runs,
        // long after record has returned. The vectors are captured by reference and outlive all
        // the deliveries.
        return [&, name](TexturePtr t) {
            order.push_back(std::string(name) + (t ? "" : " null"));
            threads.push_back(std::this_thread::get_id());
            // Only the first delivery is kept, so that the end of the test can compare two.png's
            // texture with the one in the cache.
            if (order.size() == 1) got = t;
        };
    };
    cache.addImageAsync("two.png", record("two"));
    cache.addImageAsync("broken.png", record("broken"));
    cache.addImageAsync("one.png", record("one"));  // cached, but waits its turn
    cache.addImageAsync("two.png", record("two again"));

    // Gives the loader ample time to finish, so an empty order afterwards shows that finished work
    // waits for deliverCompletions and is not just late.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(order.empty()) << "a call-back came without deliverCompletions";
    // A picture enters the cache on delivery, not when the loader is done with it.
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
    // Even for a picture already in the cache the call-back does not run inside addImageAsync, so
    // callers can rely on it coming later.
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
    // Lets a load that had already begun come to its end, so that its result, if it were still
    // wanted, would be there for the delivery below.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cache.deliverCompletions();
    EXPECT_FALSE(called);
    EXPECT_FALSE(cache.find("two.png"));
    // Loading works again afterwards.
    bool again = false;
    // The call-back of a request made after removeAll must run, although the earlier one for the
    // same name was dropped.
    cache.addImageAsync("two.png", [&](TexturePtr t) { again = bool(t); });
    EXPECT_TRUE(deliverUntil([&] { return again; }));
}

TEST_F(TextureCacheTest, ReloadAllDropsGpuCopiesAndRereadsPixels) {
    TexturePtr t = cache.addImage("one.png");
    // The address of a local variable serves as the handle: countRelease ignores its argument, so
    // only null or not null matters.
    int handle = 0;
    t->gpuHandle = &handle;
    t->gpuRelease = countRelease;
    releases = 0;
    // The file now holds a picture of another size, 1 x 2 instead of 1 x 1, so the reload has to
    // change the dimensions along with the pixels.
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
        // 2 x 2 needs four pixels and three are given, so size, pixels and GPU copy all stay as
        // they were.
        t.replacePixels(2, 2, {1, 2, 3});  // wrong size: ignored, GPU copy kept
        EXPECT_EQ(t.width(), 1);
        EXPECT_EQ(releases, 0);
        // Two pixels match 2 x 1, so the replacement is accepted and the outdated GPU copy is
        // released once.
        t.replacePixels(2, 1, {1, 2});
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(releases, 1);
        // The handle is set anew so that the destructor at the end of the block has a copy to
        // release, which brings the count to 2.
        t.gpuHandle = &handle;
        t.gpuRelease = countRelease;
    }
    EXPECT_EQ(releases, 2);
    // Nine pixels are needed and one is given: the constructor does not fail but leaves an empty
    // texture of width 0.
    Texture bad("bad", 3, 3, {1});  // size that does not match the pixels
    EXPECT_EQ(bad.width(), 0);
    EXPECT_TRUE(bad.pixels().empty());
}

TEST_F(TextureCacheTest, SynchronousLoadOfAPictureOnItsWayUsesThatLoad) {
    const int before = imageDecodeCount();
    TexturePtr delivered;
    cache.addImageAsync("two.png", [&](TexturePtr t) { delivered = t; });
    // Both requests want the same file. The synchronous one must join the load under way, so that
    // one decode serves both and the call-back later gets the same object.
    TexturePtr now = cache.addImage("two.png");  // waits for the loader, or takes the work over
    ASSERT_TRUE(now);
    EXPECT_EQ(cache.find("two.png"), now);
    EXPECT_EQ(now->pixels().size(), 2u);
    ASSERT_TRUE(deliverUntil([&] { return delivered != nullptr; }));
    EXPECT_EQ(delivered, now);
    EXPECT_EQ(imageDecodeCount() - before, 1) << "the file was decoded twice";
}

TEST_F(TextureCacheTest, FrameScheduleDeliversOneCompletionPerFrameWhateverTheLoaderDoes) {
    cache.setFrameSchedule(true);
    cache.addImage("one.png");
    std::vector<std::string> order;
    for (const char* name : {"two.png", "one.png", "broken.png", "two.png"})
        cache.addImageAsync(name, [&order, name](TexturePtr t) { order.push_back(std::string(name) + (t ? "" : " null")); });
    testing::internal::CaptureStderr();
    for (size_t frame = 1; frame <= 4; ++frame) {
        // Four requests take exactly four calls: a cached picture does not come early, a broken
        // one still uses up its frame, and a slow load blocks the call. Completions thus fall on
        // the same frames in each run.
        cache.deliverCompletions();  // no waiting: a load not done yet is waited for
        EXPECT_EQ(order.size(), frame);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(order, (std::vector<std::string>{"two.png", "one.png", "broken.png null", "two.png"}));
    EXPECT_FALSE(cache.hasPending());
}

TEST_F(TextureCacheTest, DecodeOnDemandReadsOnlyHeadersUntilPixelsAreWanted) {
    cache.setDecoding(TextureCache::Decoding::OnDraw);
    const int before = imageDecodeCount();
    TexturePtr got;
    cache.addImageAsync("two.png", [&](TexturePtr t) { got = t; });
    // One call is enough without waiting for a decode, since only the header has to be read before
    // the picture can be delivered.
    cache.deliverCompletions();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 2);
    EXPECT_EQ(got->height(), 1);
    EXPECT_FALSE(got->hasPixels());
    EXPECT_EQ(cache.pixelBytes(), 0u);
    EXPECT_EQ(imageDecodeCount(), before);
    EXPECT_EQ(got->pixels()[1], rgba(0, 0, 255, 128));  // decoded now, once
    // Two pixels of four bytes each; before the decode the same picture counted as 0.
    EXPECT_EQ(cache.pixelBytes(), 8u);
    // Releasing pixels keeps the texture and its size. The next access decodes again, which is why
    // the total below is 2 and not 1.
    got->releasePixels();
    EXPECT_FALSE(got->hasPixels());
    EXPECT_EQ(got->pixels()[0], rgba(255, 0, 0));  // read back from the file
    EXPECT_EQ(imageDecodeCount() - before, 2);
}

TEST_F(TextureCacheTest, DecodeAheadDecodesEachPictureOnceInTheBackground) {
    cache.setDecoding(TextureCache::Decoding::Ahead);
    const int before = imageDecodeCount();
    TexturePtr two = cache.addImage("two.png");
    TexturePtr one = cache.addImage("one.png");
    ASSERT_TRUE(two && one);
    EXPECT_FALSE(two->hasPixels());  // the game thread read only the headers
    // The loader decodes both without anybody drawing them.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits on the decode count without touching the pixels, because asking for them could itself
    // start the decode that the loader is meant to do.
    while (imageDecodeCount() - before < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(two->pixels()[1], rgba(0, 0, 255, 128));  // taken from the loader (waiting if still at it)
    EXPECT_EQ(one->pixels()[0], rgba(0, 255, 0));
    EXPECT_EQ(imageDecodeCount() - before, 2) << "a picture was decoded twice";
    // Pictures dropped before the loader reached them are simply skipped.
    for (int i = 0; i < 20; ++i) cache.addImage(i % 2 ? "one.png" : "two.png"), cache.removeAll();
}

TEST_F(TextureCacheTest, PicturesLoadedForWhenDrawnAreDecodedOnlyByTheirFirstDrawing) {
    // Whatever the decoding switch, such a load reads the header and leaves the pixels to the first drawing.
    for (TextureCache::Decoding decoding : {TextureCache::Decoding::Ahead, TextureCache::Decoding::BetweenFrames,
                                            TextureCache::Decoding::WithLoad}) {
        SCOPED_TRACE(int(decoding));
        // Without this the pictures of the round before would still be cached, with their pixels,
        // and nothing would be decoded in this one.
        cache.removeAll();
        cache.setDecoding(decoding);
        cache.setFrameSchedule(true);
        const int before = imageDecodeCount();
        TexturePtr later, soon;
        cache.addImageAsync("two.png", [&](TexturePtr t) { later = t; }, TextureCache::Pixels::WhenDrawn);
        cache.addImageAsync("one.png", [&](TexturePtr t) { soon = t; });
        ASSERT_TRUE(deliverUntil([&] { return later && soon; }));
        EXPECT_EQ(later->width(), 2);
        EXPECT_EQ(soon->pixels()[0], rgba(0, 255, 0));
        // Gives the between-frames mode three more chances to decode, as the sleep below does for
        // the loader.
        for (int frame = 0; frame < 3; ++frame) cache.deliverCompletions();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a loader would have reached it by now
        EXPECT_FALSE(later->hasPixels());
        // The one decode belongs to one.png, requested in the ordinary way and read above; two.png
        // has not been decoded in any of the modes.
        EXPECT_EQ(imageDecodeCount() - before, 1);
        EXPECT_EQ(later->pixels()[1], rgba(0, 0, 255, 128));
        EXPECT_EQ(imageDecodeCount() - before, 2) << "a picture was decoded twice";
    }
}

TEST(DecodeJob, TheGameThreadDecodesAJobTheLoaderHasNotStarted) {
    TempDir dir;
    ASSERT_TRUE(writePng(dir.file("p.png"), 1, 1, {rgba(1, 2, 3)}));
    std::optional<EncodedImage> file = readImageFile(dir.file("p.png"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->header.width, 1);
    EXPECT_FALSE(readImageFile(dir.file("none.png")));
    const int before = imageDecodeCount();
    // The job takes over the encoded bytes, so file must not be used from here on.
    DecodeJob job(std::move(*file));
    // No loader is running the job, so take does the decoding itself on this thread.
    std::optional<DecodedImage> image = job.take();
    job.run();  // too late: nothing more is decoded
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba[0], rgba(1, 2, 3));
    EXPECT_EQ(imageDecodeCount() - before, 1);
}

TEST(Texture, KnowsWhichRectanglesAreFullyOpaque) {
    // 4 x 2: the right column of the top row is half transparent.
    Texture t("t", 4, 2, {rgba(1, 1, 1), rgba(1, 1, 1), rgba(1, 1, 1), rgba(1, 1, 1, 128),  //
                          rgba(1, 1, 1), rgba(1, 1, 1), rgba(1, 1, 1), rgba(1, 1, 1)});
    // A rectangle that is empty or reaches outside the picture counts as not opaque: {2, 0, 3, 1}
    // ends at 2 + 3 = 5 in a picture 4 wide, and {-1, 0, 2, 2} starts left of it.
    struct Case { int x, y, w, h; bool opaque; };
    const Case cases[] = {{0, 0, 3, 2, true},  {0, 0, 4, 2, false}, {3, 0, 1, 1, false}, {3, 1, 1, 1, true},
                          {0, 1, 4, 1, true},  {0, 0, 0, 1, false}, {2, 0, 3, 1, false}, {-1, 0, 2, 2, false}};
    for (const Case& c : cases) EXPECT_EQ(t.isOpaque(c.x, c.y, c.w, c.h), c.opaque) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    // A row of 70 pixels is longer than 64, so a full-width query cannot be answered from a single
    // 64-bit word.
    Texture solid("s", 70, 1, std::vector<uint32_t>(70, rgba(5, 5, 5)));
    EXPECT_TRUE(solid.isOpaque(0, 0, 70, 1));
    Texture wide("w", 130, 1, std::vector<uint32_t>(130, rgba(5, 5, 5)));
    // Replacing the pixels must also renew what is known about opacity. Only pixel 127 is
    // transparent now: 0 to 126 stops just before it, 60 to 129 contains it, and 128 to 129 starts
    // just after it.
    wide.replacePixels(130, 1, [] { std::vector<uint32_t> p(130, rgba(5, 5, 5)); p[127] = 0; return p; }());
    EXPECT_TRUE(wide.isOpaque(0, 0, 127, 1));   // across a word boundary of the mask
    EXPECT_FALSE(wide.isOpaque(60, 0, 70, 1));
    EXPECT_TRUE(wide.isOpaque(128, 0, 2, 1));
    Texture unseen("u", "nowhere.png", 4, 4);  // nothing decoded: nothing known
    // The question does not trigger a decode; it is answered with false, which is the cautious
    // answer for a picture whose pixels are unknown.
    EXPECT_FALSE(unseen.isOpaque(0, 0, 1, 1));
    unseen.releasePixels();
}

TEST_F(TextureCacheTest, BetweenFramesDecodesOnePicturePerFrameOnTheGameThread) {
    cache.setDecoding(TextureCache::Decoding::BetweenFrames);
    const int before = imageDecodeCount();
    TexturePtr two, one;
    cache.addImageAsync("two.png", [&](TexturePtr t) { two = t; });
    cache.addImageAsync("one.png", [&](TexturePtr t) { one = t; });
    cache.addImage("dropped.png");  // missing: nothing queued for it
    EXPECT_EQ(imageDecodeCount(), before);  // requests only read the files
    cache.deliverCompletions();
    ASSERT_TRUE(two && one);  // both complete at once, before their decodes
    // A single delivery hands out both pictures but decodes only one, so the cost of decoding is
    // spread over the frames.
    EXPECT_EQ(imageDecodeCount() - before, 1);
    cache.deliverCompletions();
    EXPECT_EQ(imageDecodeCount() - before, 2);
    EXPECT_EQ(two->pixels()[1], rgba(0, 0, 255, 128));
    EXPECT_EQ(one->pixels()[0], rgba(0, 255, 0));
    // Nothing is left to decode, so a further delivery must not repeat any work.
    cache.deliverCompletions();
    EXPECT_EQ(imageDecodeCount() - before, 2) << "a picture was decoded twice";
}

// Resources still downloading: a picture not there yet is waited for, and the
// completions behind it with it; once nothing more is coming, it is missing.
TEST_F(TextureCacheTest, PicturesStillArrivingHoldTheirCompletionsUntilTheyCome) {
    for (bool scheduled : {false, true}) {
        SCOPED_TRACE(scheduled ? "frame schedule" : "as ready");
        TextureCache c;
        c.setResourceRoot(dir.path());
        c.setDecoding(TextureCache::Decoding::BetweenFrames);
        c.setFrameSchedule(scheduled);
        // The second round must start without the file that the first one wrote.
        std::remove(dir.file("late.png").c_str());
        // This switch is not part of the cache and affects every user of ResourceArrival, so it is
        // turned off again further down.
        ResourceArrival::setArriving(true);
        std::vector<std::string> order;
        for (const char* name : {"late.png", "one.png", "never.png"})
            c.addImageAsync(name, [&order, name](TexturePtr t) { order.push_back(std::string(name) + (t ? "" : " null")); });
        testing::internal::CaptureStderr();
        // One.png is already on disk but stands behind late.png, so it is held as well. No warning
        // may appear as long as the missing picture can still come.
        for (int frame = 0; frame < 3; ++frame) c.deliverCompletions();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(order.empty());
        ASSERT_TRUE(writePng(dir.file("late.png"), 1, 1, {rgba(1, 2, 3)}));
        // Three frames are more than the two deliveries need even at one per frame; never.png
        // remains pending because downloads are still going on.
        for (int frame = 0; frame < 3; ++frame) c.deliverCompletions();
        EXPECT_EQ(order, (std::vector<std::string>{"late.png", "one.png"}));
        ResourceArrival::setArriving(false);
        testing::internal::CaptureStderr();
        // With nothing more to come, the missing picture is reported once and delivered as null,
        // which empties the queue.
        c.deliverCompletions();
        EXPECT_NE(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(order.back(), "never.png null");
        EXPECT_FALSE(c.hasPending());
    }
}
