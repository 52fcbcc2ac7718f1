#pragma once
// Every picture loaded by file name, kept once per name. Names are relative
// to the resource root. Loads are synchronous (addImage) or run on one loader
// thread (addImageAsync) with the call-back delivered on the game thread by
// deliverCompletions(), which the Director calls at the start of each frame.
// Everything but the queue to and from the loader thread is game-thread only.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setResourceRoot(const std::string& root);
    const std::string& resourceRoot() const { return root_; }
    // The file a resource name stands for (absolute names are kept).
    std::string fullPath(const std::string& path) const;

    // Loads now if not cached. Missing or broken file: null and a warning.
    TexturePtr addImage(const std::string& path);
    // Call-backs come in request order; one for a picture already cached comes
    // at the next deliverCompletions(). A failed load completes with null.
    void addImageAsync(const std::string& path, std::function<void(TexturePtr)> done);
    TexturePtr find(const std::string& path) const;
    void deliverCompletions();
    // Surface re-created: drop every GPU copy and read the pixels again.
    void reloadAll();
    // Forgets every picture and every pending load (their call-backs never come).
    void removeAll();
    std::vector<std::string> loadedPaths() const;

    // Decodes a picture file into RGBA pixels; null on failure (no warning).
    static TexturePtr decodeFile(const std::string& name, const std::string& file);

private:
    struct Request { unsigned generation; std::string path; std::string file; };
    struct Result { unsigned generation; std::string path; TexturePtr texture; };
    struct Pending { std::string path; std::function<void(TexturePtr)> done; bool ready; TexturePtr texture; };

    void loaderMain();
    void warnOnce(const std::string& path);

    std::string root_;
    std::map<std::string, TexturePtr> textures_;
    std::deque<Pending> pending_;  // game thread: call-backs in request order
    std::set<std::string> warned_;
    bool delivering_ = false;
    unsigned generation_ = 0;

    // Shared with the loader thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    std::deque<Result> results_;
    bool stopping_ = false;
    std::thread loader_;
};

}  // namespace engine
