#include "engine/assets/DecodeJob.h"

namespace engine {

void DecodeJob::run() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Waiting) return;
        state_ = State::Running;
    }
    std::optional<DecodedImage> image = decodeImage(file_);
    std::lock_guard lock(mutex_);
    image_ = std::move(image);
    state_ = State::Done;
    done_.notify_all();
}

std::optional<DecodedImage> DecodeJob::take() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Waiting) {
        state_ = State::Taken;
        lock.unlock();
        return decodeImage(file_);
    }
    done_.wait(lock, [this] { return state_ != State::Running; });
    state_ = State::Taken;
    return std::move(image_);
}

}  // namespace engine
