#include "engine/render/ShmFramebuffer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(SKYBOLT_HAVE_XSHM)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#define SKYBOLT_SHM_PRESENT 1
#endif

namespace engine {

#ifdef SKYBOLT_SHM_PRESENT

struct ShmFramebuffer::State {
    Display* display = nullptr;  // ours, not SDL's: SDL never sees our completion events
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    int completion = 0;  // the event type of "the server has read the memory"
    PixelOrder order = PixelOrder::Rgba;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool reading = false;  // a put the server has not confirmed yet

    ~State() {
        release();
        if (gc) XFreeGC(display, gc);
        if (display) XCloseDisplay(display);
    }

    void awaitRead() {
        XEvent event;
        // Nearly always already there: one read of what arrived, without waiting.
        if (reading && XCheckTypedEvent(display, completion, &event)) reading = false;
        while (reading) {
            XNextEvent(display, &event);
            if (event.type == completion) reading = false;
        }
    }

    void release() {
        if (!image) return;
        awaitRead();
        XShmDetach(display, &segment);
        XDestroyImage(image);  // not the memory: that is the segment's
        XSync(display, False);
        shmdt(segment.shmaddr);
        image = nullptr;
    }

    bool allocate(int width, int height);
};

namespace {

// Attaching fails with BadAccess where the server cannot reach our memory
// (a remote display); that is to be noted, not a reason to stop the process.
bool g_attachFailed = false;
int noteAttachError(Display*, XErrorEvent*) {
    g_attachFailed = true;
    return 0;
}

}  // namespace

bool ShmFramebuffer::State::allocate(int width, int height) {
    release();
    const size_t bytes = size_t(width) * size_t(height) * 4;
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) return false;
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    // Marked for removal at once: it goes when both sides let go, also if we crash.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) return false;
    segment.readOnly = False;
    XSync(display, False);
    g_attachFailed = false;
    int (*before)(Display*, XErrorEvent*) = XSetErrorHandler(noteAttachError);
    XShmAttach(display, &segment);
    XSync(display, False);
    XSetErrorHandler(before);
    if (g_attachFailed) {
        shmdt(segment.shmaddr);
        return false;
    }
    image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, segment.shmaddr, &segment, unsigned(width),
                            unsigned(height));
    if (!image || image->bits_per_pixel != 32 || image->bytes_per_line != width * 4) {
        if (image) XDestroyImage(image);
        image = nullptr;
        XShmDetach(display, &segment);
        XSync(display, False);
        shmdt(segment.shmaddr);
        return false;
    }
    return true;
}

std::unique_ptr<ShmFramebuffer> ShmFramebuffer::create(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto state = std::make_unique<State>();
    state->display = XOpenDisplay(XDisplayString(info.info.x11.display));
    if (!state->display) return nullptr;
    state->window = info.info.x11.window;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(state->display, &major, &minor, &pixmaps)) return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(state->display, state->window, &attributes) || !attributes.visual) return nullptr;
    const Visual* v = attributes.visual;
    // True colour, eight bits a channel at the usual places; B, G, R, X in memory is
    // what X servers on little-endian machines nearly always have.
    if (attributes.depth != 24 && attributes.depth != 32) return nullptr;
    if (v->green_mask != 0xff00) return nullptr;
    if (v->red_mask == 0xff0000 && v->blue_mask == 0xff) state->order = PixelOrder::Bgra;
    else if (v->red_mask == 0xff && v->blue_mask == 0xff0000) state->order = PixelOrder::Rgba;
    else return nullptr;
    if (ImageByteOrder(state->display) != LSBFirst) return nullptr;
    state->visual = attributes.visual;
    state->depth = attributes.depth;
    XGCValues values{};
    values.graphics_exposures = False;
    values.foreground = 0;  // black in true colour
    state->gc = XCreateGC(state->display, state->window, GCGraphicsExposures | GCForeground, &values);
    if (!state->gc) return nullptr;
    state->completion = XShmGetEventBase(state->display) + ShmCompletion;
    // Whether memory can be shared at all (a remote server cannot), on a small picture.
    if (!state->allocate(8, 8)) return nullptr;
    return std::unique_ptr<ShmFramebuffer>(new ShmFramebuffer(std::move(state)));
}

PixelOrder ShmFramebuffer::order() const { return state_->order; }

uint32_t* ShmFramebuffer::pixels(int width, int height) {
    State& s = *state_;
    if (!s.image || s.image->width != width || s.image->height != height) {
        if (!s.allocate(width, height)) return nullptr;
    }
    s.awaitRead();
    return reinterpret_cast<uint32_t*>(s.segment.shmaddr);
}

void ShmFramebuffer::present(const PixelRect& picture, int surfaceWidth, int surfaceHeight, bool bars) {
    State& s = *state_;
    if (!s.image) return;
    if (bars) {
        XRectangle sides[4];
        int n = 0;
        for (const PixelRect& r : barsAround(picture, surfaceWidth, surfaceHeight).sides)
            if (r.width > 0 && r.height > 0)
                sides[n++] = {short(r.x), short(r.y), (unsigned short)(r.width), (unsigned short)(r.height)};
        if (n > 0) XFillRectangles(s.display, s.window, s.gc, sides, n);
    }
    XShmPutImage(s.display, s.window, s.gc, s.image, 0, 0, picture.x, picture.y, unsigned(s.image->width),
                 unsigned(s.image->height), True);
    s.reading = true;
    XFlush(s.display);
}

#else

struct ShmFramebuffer::State {};

std::unique_ptr<ShmFramebuffer> ShmFramebuffer::create(SDL_Window*) { return nullptr; }
PixelOrder ShmFramebuffer::order() const { return PixelOrder::Rgba; }
uint32_t* ShmFramebuffer::pixels(int, int) { return nullptr; }
void ShmFramebuffer::present(const PixelRect&, int, int, bool) {}

#endif

ShmFramebuffer::ShmFramebuffer(std::unique_ptr<State> state) : state_(std::move(state)) {}
ShmFramebuffer::~ShmFramebuffer() = default;

}  // namespace engine
