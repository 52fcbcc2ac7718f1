#include "engine/services/Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>

namespace engine {

namespace {

namespace fs = std::filesystem;

bool textIsTrue(const std::string& s) { return s == "true" || s == "yes" || storeTextToInt(s) != 0; }

enum class ReadResult { Read, Missing, Failed };

// Reads the whole file into `data`; `err` is the errno of a failure.
ReadResult readWhole(const std::string& path, std::string& data, int& err) {
    // Non-blocking, so that a FIFO in the file's place cannot stall the start.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        err = errno;
        return err == ENOENT || err == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;  // no file, or no folder
    }
    struct stat st {};
    ReadResult result = ReadResult::Read;
    if (::fstat(fd, &st) != 0) {
        err = errno;
        result = ReadResult::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        result = ReadResult::Failed;
    }
    try {
        char buf[65536];
        while (result == ReadResult::Read) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                err = errno;
                result = ReadResult::Failed;
            } else if (n == 0) {
                break;
            } else {
                data.append(buf, size_t(n));
            }
        }
    } catch (const std::bad_alloc&) {
        err = ENOMEM;
        result = ReadResult::Failed;
    }
    ::close(fd);
    return result;
}

// Writes all of `data` to `fd` and syncs it to the disk; closes `fd`.
bool writeSynced(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    bool ok = ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0) return false;
    errno = err;
    return ok;
}

// 0 on success, else the errno. A file system without folder sync counts as success.
int syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return err;
}

// Renames `from` to `to` unless `to` exists (also when another process races for it).
#ifdef __EMSCRIPTEN__
// A browser's file system has neither the flag nor hard links, and only this
// page writes to it: a look before the rename has no race to lose.
int renameNoReplace(const std::string& from, const std::string& to) {
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
#else
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the flag: a hard link is never made over an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}
#endif

std::string folderOf(const std::string& file) {
    const std::string dir = fs::path(file).parent_path().string();
    return dir.empty() ? "." : dir;
}

}  // namespace

Store& Store::shared() {
    static Store store;
    return store;
}

void Store::open(const std::string& directory) {
    values_.clear();
    saved_ = false;
    reportedWriteFailure_ = false;
    keepFile_ = false;
    std::error_code ec;
    fs::create_directories(directory, ec);  // failure shows up at the first flush
    path_ = (fs::path(directory) / "settings.xml").string();

    std::string text;
    int err = 0;
    switch (readWhole(path_, text, err)) {
    case ReadResult::Missing: return;  // first run
    case ReadResult::Failed:
        // Not known to be corrupt: the player's progress stays where it is.
        keepFile_ = true;
        std::fprintf(stderr, "skybolt: cannot read settings file %s (%s); playing on without saving progress\n",
                     path_.c_str(), std::strerror(err));
        return;
    case ReadResult::Read: break;
    }
    std::string why;
    if (!parseStoreText(text, values_, why)) {
        setAside(why);
        return;
    }
    saved_ = true;  // until a value changes
}

// Never lose the player's data: a corrupt file goes to a free name beside it.
void Store::setAside(const std::string& why) {
    std::string aside;
    int err = 0;
    for (int n = 1;; ++n) {
        aside = path_ + ".corrupt-" + std::to_string(n);
        err = renameNoReplace(path_, aside);
        if (err != EEXIST) break;
    }
    if (err != 0) {
        keepFile_ = true;
        std::fprintf(stderr,
                     "skybolt: settings file %s is corrupt (%s) and could not be moved aside (%s); "
                     "it is left in place and progress will not be saved\n",
                     path_.c_str(), why.c_str(), std::strerror(err));
        return;
    }
    if (int syncErr = syncDirectory(folderOf(path_)); syncErr != 0) {
        std::fprintf(stderr, "skybolt: settings file %s is corrupt (%s); moved to %s, but the folder could not be "
                     "synced (%s); starting fresh\n",
                     path_.c_str(), why.c_str(), aside.c_str(), std::strerror(syncErr));
        return;
    }
    std::fprintf(stderr, "skybolt: settings file %s is corrupt (%s); moved to %s, starting fresh\n", path_.c_str(),
                 why.c_str(), aside.c_str());
}

void Store::reset() {
    values_.clear();
    path_.clear();
    reportedWriteFailure_ = false;
    keepFile_ = false;
    saved_ = false;
}

int Store::getInteger(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const Value& v = it->second;
    if (auto p = std::get_if<int>(&v)) return *p;
    if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
    if (auto p = std::get_if<float>(&v)) return storeFloatToInt(*p);
    return storeTextToInt(std::get<std::string>(v));
}

bool Store::getBool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    const Value& v = it->second;
    if (auto p = std::get_if<int>(&v)) return *p != 0;
    if (auto p = std::get_if<bool>(&v)) return *p;
    if (auto p = std::get_if<float>(&v)) return *p != 0.f;
    return textIsTrue(std::get<std::string>(v));
}

float Store::getFloat(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.f;
    const Value& v = it->second;
    if (auto p = std::get_if<int>(&v)) return float(*p);
    if (auto p = std::get_if<bool>(&v)) return *p ? 1.f : 0.f;
    if (auto p = std::get_if<float>(&v)) return *p;
    return std::strtof(std::get<std::string>(v).c_str(), nullptr);  // saturates to infinity
}

std::string Store::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const Value& v = it->second;
    if (auto p = std::get_if<int>(&v)) return std::to_string(*p);
    if (auto p = std::get_if<bool>(&v)) return *p ? "true" : "false";
    if (auto p = std::get_if<float>(&v)) return storeFloatText(*p);
    return std::get<std::string>(v);
}

void Store::setInteger(const std::string& key, int value) { assign(key, value); }
void Store::setBool(const std::string& key, bool value) { assign(key, value); }
void Store::setFloat(const std::string& key, float value) { assign(key, value); }
void Store::setString(const std::string& key, const std::string& value) { assign(key, value); }

void Store::assign(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(key, std::move(value));
    saved_ = false;
}

bool Store::flush() {
    if (path_.empty()) return true;  // memory-only store
    if (keepFile_) return false;     // reported at open
    if (saved_) return true;         // the file already holds every value: no write, no disk sync

    // Write beside the real file and rename over it: after a power cut the
    // folder holds either the old file or the new one, never half of one.
    // The temporary name is this writer's alone and is created exclusively,
    // so it never follows a link, never reuses a file and never meets another
    // game writing to the same folder: the last complete save wins.
    const std::string text = formatStoreText(values_);
    std::string tmp;
    int fd = -1;
    static std::random_device entropy;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%llu-%08x", long(::getpid()), ++tempCounter_,
                      unsigned(entropy()));
        tmp = path_ + suffix;
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    bool ok = fd >= 0 && writeSynced(fd, text) && std::rename(tmp.c_str(), path_.c_str()) == 0;
    int err = errno;
    if (ok) {
        err = syncDirectory(folderOf(path_));
        ok = err == 0;
    } else if (fd >= 0) {
        ::unlink(tmp.c_str());
    }
    if (!ok) {
        if (!reportedWriteFailure_) {
            std::fprintf(stderr, "skybolt: cannot write settings to %s (%s); progress will not be saved\n",
                         path_.c_str(), std::strerror(err));
            reportedWriteFailure_ = true;
        }
        return false;
    }
    saved_ = true;
    if (savedHook_) savedHook_();
    return true;
}

}  // namespace engine
