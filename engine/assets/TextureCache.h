#pragma once
// Every picture loaded by file name, kept once per name. Names are relative
// to the resource root. Loads are synchronous (addImage) or go through one
// loader thread (addImageAsync) with the call-back delivered on the game
// thread by deliverCompletions(), which the Director calls at the start of
// each frame. No file is decoded twice: a synchronous load of a picture that
// an asynchronous load is still reading waits for that result (or takes the
// work over if the loader has not started it).
//
// Two switches, set by the host:
// - decoding (Decoding below): when a loaded picture's pixels are decoded.
// - frame schedule (headless and recorded runs): exactly one completion per
//   frame, in request order, waiting for the loader when it is behind, so the
//   same requests give the same completions at the same frames. Otherwise a
//   completion comes at the first frame after its picture is ready.
// Everything but the queue to and from the loader thread is game-thread only.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/DecodeJob.h"
#include "engine/assets/Texture.h"

namespace engine {

class TextureCache {
public:
    enum class Decoding {
        // The loader thread decodes each asynchronous load before it completes;
        // a synchronous load reads the header and decodes when first drawn.
        WithLoad,
        // Headless: every load reads only the file's header and completes at
        // once; pixels are decoded when a screenshot first draws the picture.
        // No thread runs.
        OnDraw,
        // Windows: every load reads the file whole and completes at once; the
        // loader thread decodes it in the background, in load order, and the
        // first drawing takes the result (DecodeJob), so completions never
        // wait for a decode and no frame stalls on one.
        Ahead,
        // Where no thread can be started (a browser build without threads):
        // as Ahead, but the game thread decodes the oldest waiting picture at
        // the start of each frame (deliverCompletions), so the sheets loaded
        // behind a splash screen are ready before they are first drawn.
        BetweenFrames,
    };

    // Whether this build can start the loader thread. Without it, WithLoad
    // loads on the game thread and the host picks BetweenFrames over Ahead.
    static constexpr bool kThreadsAvailable =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        false;
#else
        true;
#endif

    static TextureCache& shared();
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setResourceRoot(const std::string& root);
    const std::string& resourceRoot() const { return root_; }
    // The file a resource name stands for (absolute names are kept).
    std::string fullPath(const std::string& path) const;

    void setDecoding(Decoding decoding) { decoding_ = decoding; }
    Decoding decoding() const { return decoding_; }
    void setFrameSchedule(bool scheduled) { scheduled_ = scheduled; }
    bool frameSchedule() const { return scheduled_; }

    // Loads now if not cached (the file's header; its pixels when first
    // needed). Missing or broken file: null and a warning.
    TexturePtr addImage(const std::string& path);
    // When an asynchronous load's pixels are decoded.
    enum class Pixels {
        // As the decoding switch says: in a window ahead, in the background.
        Ahead,
        // Not before the picture is first drawn, whatever the switch: the load
        // reads the file's header only. For pictures a scene may never draw
        // (sheets of other screens, maps of other levels), whose pixels would
        // otherwise take memory from start-up on; the first drawing decodes.
        WhenDrawn,
    };
    // Call-backs come in request order; one for a picture already cached comes
    // at the next deliverCompletions() (or its turn on the frame schedule).
    // A failed load completes with null.
    void addImageAsync(const std::string& path, std::function<void(TexturePtr)> done, Pixels pixels = Pixels::Ahead);
    TexturePtr find(const std::string& path) const;
    // Whether a call-back is still to come.
    bool hasPending() const { return !pending_.empty(); }
    void deliverCompletions();
    // Surface re-created: drop every GPU copy; pixels are read again from the
    // files when next drawn.
    void reloadAll();
    // Forgets every picture and every pending load (their call-backs never come).
    void removeAll();
    std::vector<std::string> loadedPaths() const;
    // Bytes of pixels held in memory by the cached pictures.
    size_t pixelBytes() const;

private:
    // One file on its way; shared by every request for it and the loader.
    struct Load {
        std::string path;
        std::string file;
        unsigned generation = 0;
        Pixels pixels = Pixels::Ahead;
        bool started = false;  // the loader or the game thread took it
        bool done = false;
        TexturePtr texture;
    };
    struct Pending {
        std::string path;
        std::function<void(TexturePtr)> done;
        std::shared_ptr<Load> load;  // null: the picture was cached at request time
        TexturePtr texture;
    };

    TexturePtr readFile(const std::string& path, const std::string& file, Pixels pixels);
    // Blocks until the load has its result, doing it here if nobody started it.
    void finish(Load& load);
    // Moves a finished load's picture into the cache (once) and returns it.
    TexturePtr adopt(Load& load);
    void loaderMain();
    void startLoader();
    void warnOnce(const std::string& path);
    void deliverOne();
    void decodeOneAhead();
    void readArrived();

    std::string root_;
    Decoding decoding_ = Decoding::WithLoad;
    bool scheduled_ = false;
    std::map<std::string, TexturePtr> textures_;
    std::deque<Pending> pending_;  // game thread: call-backs in request order
    std::set<std::string> warned_;
    bool delivering_ = false;
    unsigned generation_ = 0;

    // Shared with the loader thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<std::shared_ptr<Load>> requests_;
    std::deque<std::weak_ptr<DecodeJob>> jobs_;  // decodes ahead; after every request
    bool stopping_ = false;
    std::thread loader_;
};

}  // namespace engine
