#pragma once
// A picture's pixels decoded ahead of need: the loader thread runs the job in
// the background; the game thread takes the result when it first draws the
// picture, waiting if the decode is under way and decoding itself if it has
// not started. Either way the file is read and decoded once.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "engine/assets/TextureFile.h"

namespace engine {

class DecodeJob {
public:
    // The file read whole: decoding it needs no further reading. Decoded
    // into the pictures' order of now, as the game thread asks for it.
    explicit DecodeJob(EncodedImage image, PixelOrder order = pictureOrder())
        : image_(std::move(image)), order_(order) {}

    // Loader thread: decodes unless the game thread has taken the job.
    void run();
    // Game thread, once: the decoded picture (null when the file does not decode).
    std::optional<DecodedImage> take();

private:
    enum class State { Waiting, Running, Done, Taken };

    // Decodes the file's bytes and lets them go.
    std::optional<DecodedImage> decode();

    EncodedImage image_;
    PixelOrder order_;
    std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Waiting;
    std::optional<DecodedImage> decoded_;
};

}  // namespace engine
