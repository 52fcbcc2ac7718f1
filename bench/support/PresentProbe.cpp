// Measures a windowed run from outside, preloaded into the desktop game
// (LD_PRELOAD=.../libskybolt_present_probe.so skybolt ...): the time from the
// process's start to its first presented frame, and for the frames after it
// their number, rate, longest gap and CPU time (all threads; from SKYBOLT_PROBE_SKIP seconds
// after the first present when that is set, to leave the start-up out). At
// exit it prints one line to standard error, with the peak resident memory.

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;
struct SDL_Window;

namespace {

double clockSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// When the process started, on the boot clock (the kernel counts in ticks).
double processStart() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1.0;
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = '\0';
    // Field 22 (start time) counts from the field after the command's closing bracket.
    const char* p = text;
    for (const char* q = text; *q; ++q)
        if (*q == ')') p = q;
    unsigned long long start = 0;
    int field = 2;
    for (const char* q = p + 1; *q && field < 22; ++q)
        if (*q == ' ' && ++field == 22) start = std::strtoull(q + 1, nullptr, 10);
    return double(start) / double(sysconf(_SC_CLK_TCK));
}

struct Probe {
    double started = processStart();
    double loaded = clockSeconds(CLOCK_BOOTTIME);
    double first = -1.0;
    double skip = std::getenv("SKYBOLT_PROBE_SKIP") ? std::atof(std::getenv("SKYBOLT_PROBE_SKIP")) : 0.0;
    double from = -1.0, fromCpu = 0.0;  // where the frames counted start
    long presents = 0, counted = 0;
    double last = -1.0, longest = 0.0;  // the longest time between two counted presents
    double longestAt = 0.0;             // when it ended, after the first present
} probe;

void report() {
    const double now = clockSeconds(CLOCK_BOOTTIME), cpu = cpuSeconds();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    if (probe.presents == 0) {
        std::fprintf(stderr, "present-probe: no frame presented; peak rss %.1f MiB\n", double(u.ru_maxrss) / 1024.0);
        return;
    }
    const long after = probe.counted > 0 ? probe.counted - 1 : 0;
    const double wall = probe.from >= 0.0 ? now - probe.from : 0.0, spent = cpu - probe.fromCpu;
    std::fprintf(stderr,
                 "present-probe: first present %.3f s after start (%.3f s after load); %ld frames from %.1f s on in "
                 "%.2f s (%.1f fps), cpu %.2f ms a frame (%.0f %% of a core); longest frame %.0f ms (at %.2f s); peak rss %.1f MiB\n",
                 probe.first - probe.started, probe.first - probe.loaded, after, probe.skip, wall,
                 wall > 0 ? double(after) / wall : 0.0, after > 0 ? spent * 1000.0 / double(after) : 0.0,
                 wall > 0 ? spent * 100.0 / wall : 0.0, probe.longest * 1000.0, probe.longestAt, double(u.ru_maxrss) / 1024.0);
}

struct Reporter {
    Reporter() { std::atexit(report); }
} reporter;

void presented() {
    const double now = clockSeconds(CLOCK_BOOTTIME);
    if (probe.presents++ == 0) probe.first = now;
    if (probe.from >= 0.0 && now - probe.last > probe.longest) {
        probe.longest = now - probe.last;
        probe.longestAt = now - probe.first;
    }
    probe.last = now;
    if (probe.from < 0.0 && now - probe.first >= probe.skip) {
        probe.from = now;
        probe.fromCpu = cpuSeconds();
    }
    if (probe.from >= 0.0) ++probe.counted;
}

}  // namespace

// A frame reaches the window through SDL's renderer, straight through the
// window's surface, or through the X server's shared memory on the game's own
// connection (SDL's own calls of that do not come by here: it looks its X
// functions up in the libraries themselves).
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real) real(renderer);
    presented();
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Update = int (*)(SDL_Window*);
    static const Update real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    const int result = real ? real(window) : -1;
    presented();
    return result;
}

// Xlib's types as the ABI passes them: pointers, an XID, ints.
extern "C" int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int fromX, int fromY,
                            int toX, int toY, unsigned width, unsigned height, int sendEvent) {
    using Put = int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned, int);
    static const Put real = reinterpret_cast<Put>(dlsym(RTLD_NEXT, "XShmPutImage"));
    const int result = real ? real(display, drawable, gc, image, fromX, fromY, toX, toY, width, height, sendEvent) : 0;
    presented();
    return result;
}
