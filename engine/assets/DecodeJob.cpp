/*
 * Lets either run() or take() do the decode: whichever moves state_ out of Waiting under the mutex
 * owns image_.
 */
#include "engine/assets/DecodeJob.h"

namespace engine {

std::optional<DecodedImage> DecodeJob::decode() {
    std::optional<DecodedImage> decoded = decodeImage(image_, order_);
    // The swap frees the buffer, which clear() would keep, so decode() can work only once.
    std::vector<unsigned char>().swap(image_.bytes);
    return decoded;
}

void DecodeJob::run() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Waiting) return;
        state_ = State::Running;
    }
    std::optional<DecodedImage> decoded = decode();
    std::lock_guard lock(mutex_);
    decoded_ = std::move(decoded);
    state_ = State::Done;
    done_.notify_all();
}

std::optional<DecodedImage> DecodeJob::take() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Waiting) {
        state_ = State::Taken;
        // The state is already Taken, so run() returns without touching image_.
        lock.unlock();
        return decode();
    }
    done_.wait(lock, [this] { return state_ != State::Running; });
    state_ = State::Taken;
    return std::move(decoded_);
}

}  // namespace engine
