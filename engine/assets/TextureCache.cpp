#include "engine/assets/TextureCache.h"

#include <SDL.h>

#include <cstdio>

#include "engine/assets/TextureFile.h"
#include "engine/core/TextExcerpt.h"
#include "engine/services/ResourceArrival.h"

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
        jobs_.clear();
    }
    wake_.notify_all();
    if (loader_.joinable()) loader_.join();
}

void TextureCache::setResourceRoot(const std::string& root) { root_ = root; }

std::string TextureCache::fullPath(const std::string& path) const {
    if (root_.empty() || path.empty() || path.front() == '/') return path;
    return root_.back() == '/' ? root_ + path : root_ + "/" + path;
}

TexturePtr TextureCache::readFile(const std::string& path, const std::string& file, Pixels pixels) {
    if (pixels == Pixels::Ahead && (decoding_ == Decoding::Ahead || decoding_ == Decoding::BetweenFrames)) {
        // Read whole now, so that decoding needs no second opening.
        std::optional<EncodedImage> image = readImageFile(file);
        if (!image) return nullptr;
        auto texture = std::make_shared<Texture>(path, file, image->header.width, image->header.height);
        auto job = std::make_shared<DecodeJob>(std::move(*image));
        texture->decodeAhead(job);
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(job);
        }
        if (decoding_ == Decoding::Ahead) startLoader();
        return texture;
    }
    std::optional<ImageHeader> header = readImageHeader(file);
    if (!header) return nullptr;
    return std::make_shared<Texture>(path, file, header->width, header->height);
}

void TextureCache::startLoader() {
    if constexpr (!kThreadsAvailable) return;
    if (!loader_.joinable()) loader_ = std::thread([this] { loaderMain(); });
    wake_.notify_one();
}

void TextureCache::warnOnce(const std::string& path) {
    if (warned_.insert(path).second)
        std::fprintf(stderr, "skybolt: cannot load picture %s (%s)\n", excerpt(path).c_str(),
                     excerpt(fullPath(path)).c_str());
}

TexturePtr TextureCache::addImage(const std::string& path) {
    if (TexturePtr t = find(path)) return t;
    // A load of it already on its way: use its result, do not read the file again.
    for (Pending& p : pending_)
        if (p.load && p.path == path) {
            finish(*p.load);
            return adopt(*p.load);
        }
    TexturePtr t = readFile(path, fullPath(path), Pixels::Ahead);
    if (!t) {
        warnOnce(path);
        return nullptr;
    }
    textures_[path] = t;
    return t;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(TexturePtr)> done, Pixels pixels) {
    if (TexturePtr t = find(path)) {
        pending_.push_back({path, std::move(done), nullptr, t});
        return;
    }
    // A load of the same picture already on its way serves this request too.
    for (const Pending& p : pending_)
        if (p.load && p.path == path) {
            pending_.push_back({path, std::move(done), p.load, nullptr});
            return;
        }
    auto load = std::make_shared<Load>();
    load->path = path;
    load->file = fullPath(path);
    load->generation = generation_;
    load->pixels = pixels;
    pending_.push_back({path, std::move(done), load, nullptr});
    if (decoding_ != Decoding::WithLoad || !kThreadsAvailable || pixels == Pixels::WhenDrawn) {
        // The header (or the bytes) read here: the load completes with no decode to wait for.
        if (ResourceArrival::awaited(load->file)) return;  // read when it comes (readArrived)
        load->started = load->done = true;
        load->texture = readFile(path, load->file, pixels);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(load);
    }
    startLoader();
}

void TextureCache::loaderMain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !requests_.empty() || !jobs_.empty(); });
        if (stopping_) {
            SDL_TLSCleanup();  // SDL's error text of this (non-SDL) thread
            return;
        }
        if (requests_.empty()) {
            std::shared_ptr<DecodeJob> job = jobs_.front().lock();
            jobs_.pop_front();
            if (!job) continue;  // its picture is gone
            lock.unlock();
            job->run();
            job.reset();  // the pixels are the picture's now, or freed with it
            lock.lock();
            continue;
        }
        std::shared_ptr<Load> load = std::move(requests_.front());
        requests_.pop_front();
        if (load->started) continue;  // the game thread took it over
        load->started = true;
        lock.unlock();
        // The loader decodes, so that drawing finds the pixels ready.
        TexturePtr t;
        if (std::optional<DecodedImage> image = decodeImage(load->file, pictureOrder()))
            t = std::make_shared<Texture>(load->path, load->file, std::move(*image));
        lock.lock();
        load->texture = std::move(t);
        load->done = true;
        finished_.notify_all();
    }
}

void TextureCache::finish(Load& load) {
    std::unique_lock lock(mutex_);
    if (load.done) return;
    if (!load.started) {
        load.started = true;
        lock.unlock();
        TexturePtr t = readFile(load.path, load.file, load.pixels);  // pixels decoded when first drawn
        lock.lock();
        load.texture = std::move(t);
        load.done = true;
        return;
    }
    finished_.wait(lock, [&] { return load.done; });
}

TexturePtr TextureCache::adopt(Load& load) {
    if (load.generation != generation_) return nullptr;  // requested before removeAll()
    TexturePtr t = find(load.path);
    if (!t && load.texture) textures_[load.path] = t = load.texture;
    if (!t) warnOnce(load.path);
    return t;
}

TexturePtr TextureCache::find(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::deliverOne() {
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    if (p.load) {
        finish(*p.load);
        p.texture = adopt(*p.load);
    }
    if (p.done) p.done(p.texture);
}

void TextureCache::decodeOneAhead() {
    while (!jobs_.empty()) {
        std::shared_ptr<DecodeJob> job = jobs_.front().lock();
        jobs_.pop_front();
        if (!job) continue;  // its picture is gone
        job->run();
        return;
    }
}

// Loads left waiting for their files (ResourceArrival): read those that came,
// and all of them once nothing more is coming (a file still absent then fails).
void TextureCache::readArrived() {
    for (Pending& p : pending_) {
        Load* load = p.load.get();
        if (!load || load->started || decoding_ == Decoding::WithLoad) continue;
        if (ResourceArrival::awaited(load->file)) continue;
        load->started = load->done = true;
        load->texture = readFile(load->path, load->file, load->pixels);
    }
}

void TextureCache::deliverCompletions() {
    if (delivering_) return;  // a call-back asked for delivery again
    if (decoding_ == Decoding::BetweenFrames) decodeOneAhead();
    if (!pending_.empty()) readArrived();
    // Called every frame: with nothing requested there is nothing to lock or allocate.
    if (pending_.empty()) return;
    delivering_ = true;
    // Call-backs may request more loads (appended behind) or call removeAll().
    if (scheduled_) {
        // One a frame, in order; a picture still on its way holds the queue.
        const Load* front = pending_.front().load.get();
        if (!front || front->started || !ResourceArrival::awaited(front->file)) deliverOne();
    } else {
        while (!pending_.empty()) {
            if (const std::shared_ptr<Load>& load = pending_.front().load) {
                std::lock_guard lock(mutex_);
                if (!load->done) break;
            }
            deliverOne();
        }
    }
    delivering_ = false;
}

void TextureCache::reloadAll() {
    for (auto& [path, texture] : textures_) {
        if (texture->reloadFromFile()) continue;
        texture->invalidateGpu();
        if (!texture->file().empty()) warnOnce(path);  // keep the pixels we have
    }
}

void TextureCache::removeAll() {
    textures_.clear();
    pending_.clear();
    warned_.clear();
    ++generation_;
    std::lock_guard lock(mutex_);
    requests_.clear();
    jobs_.clear();
}

std::vector<std::string> TextureCache::loadedPaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, texture] : textures_) paths.push_back(path);
    return paths;
}

size_t TextureCache::pixelBytes() const {
    size_t bytes = 0;
    for (const auto& [path, texture] : textures_) bytes += texture->pixelBytes();
    return bytes;
}

}  // namespace engine
