#include "engine/assets/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        requests_.clear();
    }
    wake_.notify_all();
    if (loader_.joinable()) loader_.join();
}

void TextureCache::setResourceRoot(const std::string& root) { root_ = root; }

std::string TextureCache::fullPath(const std::string& path) const {
    if (root_.empty() || path.empty() || path.front() == '/') return path;
    return root_.back() == '/' ? root_ + path : root_ + "/" + path;
}

TexturePtr TextureCache::decodeFile(const std::string& name, const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    // RGBA32 is R, G, B, A in memory order whatever the machine's byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    std::vector<uint32_t> pixels(size_t(rgba->w) * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + size_t(y) * size_t(rgba->w),
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto texture = std::make_shared<Texture>(name, rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return texture;
}

void TextureCache::warnOnce(const std::string& path) {
    if (warned_.insert(path).second)
        std::fprintf(stderr, "skybolt: cannot load picture %s (%s)\n", path.c_str(), fullPath(path).c_str());
}

TexturePtr TextureCache::addImage(const std::string& path) {
    if (TexturePtr t = find(path)) return t;
    TexturePtr t = decodeFile(path, fullPath(path));
    if (!t) {
        warnOnce(path);
        return nullptr;
    }
    textures_[path] = t;
    return t;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(TexturePtr)> done) {
    if (TexturePtr t = find(path)) {
        pending_.push_back({path, std::move(done), true, t});
        return;
    }
    // A load of the same picture already on its way serves this request too.
    bool inFlight = false;
    for (const Pending& p : pending_)
        if (!p.ready && p.path == path) inFlight = true;
    pending_.push_back({path, std::move(done), false, nullptr});
    if (inFlight) return;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({generation_, path, fullPath(path)});
    }
    if (!loader_.joinable()) loader_ = std::thread([this] { loaderMain(); });
    wake_.notify_one();
}

void TextureCache::loaderMain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
        if (stopping_) {
            SDL_TLSCleanup();  // SDL's error text of this (non-SDL) thread
            return;
        }
        Request r = std::move(requests_.front());
        requests_.pop_front();
        lock.unlock();
        TexturePtr t = decodeFile(r.path, r.file);
        lock.lock();
        results_.push_back({r.generation, std::move(r.path), std::move(t)});
    }
}

TexturePtr TextureCache::find(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::deliverCompletions() {
    if (delivering_) return;  // a call-back asked for delivery again
    // Called every frame: with nothing requested there is nothing to lock or allocate.
    if (pending_.empty()) return;
    std::deque<Result> results;
    {
        std::lock_guard lock(mutex_);
        results.swap(results_);
    }
    for (Result& r : results) {
        if (r.generation != generation_) continue;  // requested before removeAll()
        TexturePtr t = find(r.path);  // loaded synchronously meanwhile: keep one copy
        if (!t && r.texture) textures_[r.path] = t = r.texture;
        if (!t) warnOnce(r.path);
        for (Pending& p : pending_)
            if (!p.ready && p.path == r.path) {
                p.ready = true;
                p.texture = t;
            }
    }
    delivering_ = true;
    // Call-backs may request more loads (appended behind) or call removeAll().
    while (!pending_.empty() && pending_.front().ready) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        if (p.done) p.done(p.texture);
    }
    delivering_ = false;
}

void TextureCache::reloadAll() {
    for (auto& [path, texture] : textures_) {
        texture->invalidateGpu();
        TexturePtr fresh = decodeFile(path, fullPath(path));
        if (fresh)
            texture->replacePixels(fresh->width(), fresh->height(), fresh->pixels());
        else
            warnOnce(path);  // keep the pixels we have
    }
}

void TextureCache::removeAll() {
    textures_.clear();
    pending_.clear();
    warned_.clear();
    ++generation_;
    std::lock_guard lock(mutex_);
    requests_.clear();
    results_.clear();
}

std::vector<std::string> TextureCache::loadedPaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, texture] : textures_) paths.push_back(path);
    return paths;
}

}  // namespace engine
