#pragma once
// A window's frames shown through the X server's shared memory (MIT-SHM), on
// an X connection of our own. The rasteriser draws straight into memory the
// server reads, in the window's own byte order, and a frame is one put
// request that is not waited for: the server's note that it has read the
// memory is awaited only before the next frame is drawn into it, by which
// time it has long arrived. (SDL's window surface waits for a full round trip
// after every frame instead.) Where the window is not on a local X server
// with MIT-SHM and 32-bit true colour, there is none, and SDL's surface is used.

#include <cstdint>
#include <memory>

#include "engine/assets/PixelOrder.h"
#include "engine/render/Letterbox.h"

struct SDL_Window;

namespace engine {

class ShmFramebuffer {
public:
    // Null where it cannot be had (as above).
    static std::unique_ptr<ShmFramebuffer> create(SDL_Window* window);
    ~ShmFramebuffer();
    ShmFramebuffer(const ShmFramebuffer&) = delete;
    ShmFramebuffer& operator=(const ShmFramebuffer&) = delete;

    // The byte order of the window's pixels.
    PixelOrder order() const;
    // Memory for a `width` x `height` picture (rows one after the other) that
    // the server no longer reads; it keeps what was drawn into it while the
    // size stays. Null when no shared memory can be had for that size.
    uint32_t* pixels(int width, int height);
    // Shows the picture at `picture`'s corner in the window and, with
    // `bars`, paints black the rest of a window of `surfaceWidth` x `surfaceHeight`.
    void present(const PixelRect& picture, int surfaceWidth, int surfaceHeight, bool bars);

    struct State;

private:
    explicit ShmFramebuffer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace engine
