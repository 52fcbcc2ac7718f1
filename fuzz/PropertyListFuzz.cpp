// The sheet property-list parser and the frame cache it feeds: every frame
// that is accepted lies inside its picture, for a picture of the size the
// list declares and for one of a size the input picks.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/assets/PropertyList.h"
#include "engine/assets/SpriteFrameCache.h"
#include "fuzz/FuzzCheck.h"

namespace {

// The frame cache reads lists from files: one file per process, rewritten per
// input and removed when the process ends.
struct ListFile {
    std::string path = "/tmp/skybolt-fuzz-" + std::to_string(::getpid()) + ".plist";
    ~ListFile() { std::remove(path.c_str()); }
};

const std::string& listFile() {
    static const ListFile file;
    return file.path;
}

void checkFramesInside(const std::string& text, int width, int height) {
    {
        std::ofstream out(listFile(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    auto picture = std::make_shared<engine::Texture>("fuzz", width, height,
                                                     std::vector<uint32_t>(size_t(width) * size_t(height)));
    engine::SpriteFrameCache cache;
    const bool loaded = cache.addFramesWithFile(listFile(), picture);
    FUZZ_CHECK(loaded || cache.frameCount() == 0);
    if (auto list = engine::PropertyList::parseText(text)) {
        for (const engine::PropertyList::Frame& f : list->frames) {
            engine::SpriteFramePtr frame = cache.frameByName(f.name);
            if (!frame) continue;
            FUZZ_CHECK(frame->texture == picture);
            FUZZ_CHECK(frame->x >= 0 && frame->y >= 0 && frame->width > 0 && frame->height > 0);
            FUZZ_CHECK(int64_t(frame->x) + frame->width <= width && int64_t(frame->y) + frame->height <= height);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int width = 1 + data[0] % 64, height = 1 + data[1] % 64;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

    auto list = engine::PropertyList::parseText(text);
    if (list) {
        FUZZ_CHECK(list->width >= -1000000000 && list->width <= 1000000000);
        for (const engine::PropertyList::Frame& f : list->frames) FUZZ_CHECK(!f.name.empty());
    }
    checkFramesInside(text, width, height);
    if (list && list->width > 0 && list->height > 0 && list->width <= 256 && list->height <= 256)
        checkFramesInside(text, list->width, list->height);
    return 0;
}
