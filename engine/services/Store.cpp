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

#include "engine/core/TextExcerpt.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/FolderLock.h"
#include "engine/services/RegularFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

bool textIsTrue(const std::string& s) { return s == "true" || s == "yes" || storeTextToInt(s) != 0; }

// No settings file of ours comes near this; a bigger one is not the player's.
constexpr size_t kMaxSettingsBytes = 1 << 20;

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
    reportedNotSynced_ = false;
    keepFile_ = false;
    otherGame_ = false;
    lock_.reset();
    std::error_code ec;
    fs::create_directories(directory, ec);  // failure shows up at the first flush
    path_ = (fs::path(directory) / "settings.xml").string();
    const std::string shown = excerpt(path_);

    int lockErr = 0;
    lock_ = FolderLock::acquire(directory, lockErr);
    if (lock_) {
        removeStaleTemporaries(directory, {"settings.xml", "window.ini"});
    } else if (lockErr == EWOULDBLOCK) {
        // Another game owns the folder: its progress is newer than anything this one could write.
        keepFile_ = true;
        otherGame_ = true;
        std::fprintf(stderr, "skybolt: another game is using the data folder %s; progress will not be saved\n",
                     excerpt(directory).c_str());
    }

    std::string text;
    int err = 0;
    FileRead read = FileRead::Failed;
    try {
        read = readRegularFile(path_, kMaxSettingsBytes, text, err);
    } catch (const std::bad_alloc&) {  // where the reader itself may not catch (the browser build)
        err = ENOMEM;
    }
    switch (read) {
    case FileRead::Missing: return;  // first run
    case FileRead::TooBig:
        keepFile_ = true;
        std::fprintf(stderr, "skybolt: settings file %s is larger than %zu bytes; it is left in place and "
                     "progress will not be saved\n", shown.c_str(), kMaxSettingsBytes);
        return;
    case FileRead::Failed:
        // Not known to be corrupt: the player's progress stays where it is.
        keepFile_ = true;
        std::fprintf(stderr, "skybolt: cannot read settings file %s (%s); playing on without saving progress\n",
                     shown.c_str(), std::strerror(err));
        return;
    case FileRead::Read: break;
    }
    std::string why;
    if (!parseStoreText(text, values_, why)) {
        if (keepFile_) return;  // another game's file: not ours to move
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
                     excerpt(path_).c_str(), why.c_str(), std::strerror(err));
        return;
    }
    if (int syncErr = AtomicFile::syncFolder(folderOf(path_)); syncErr != 0) {
        std::fprintf(stderr, "skybolt: settings file %s is corrupt (%s); moved to %s, but the folder could not be "
                     "synced (%s); starting fresh\n",
                     excerpt(path_).c_str(), why.c_str(), excerpt(aside).c_str(), std::strerror(syncErr));
        return;
    }
    std::fprintf(stderr, "skybolt: settings file %s is corrupt (%s); moved to %s, starting fresh\n",
                 excerpt(path_).c_str(), why.c_str(), excerpt(aside).c_str());
}

void Store::useWithoutSaving(std::map<std::string, Value> values, const std::string& why) {
    values_ = std::move(values);
    saved_ = false;
    if (!keepFile_ && !path_.empty()) std::fprintf(stderr, "skybolt: %s; progress will not be saved\n", why.c_str());
    keepFile_ = true;
}

void Store::reset() {
    values_.clear();
    path_.clear();
    lock_.reset();
    otherGame_ = false;
    reportedNotSynced_ = false;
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

    int err = 0;
    switch (AtomicFile::replace(path_, formatStoreText(values_), err)) {
    case AtomicFile::Result::Written: break;
    case AtomicFile::Result::NotSynced:
        // The file is in place; only its survival of a power cut is in doubt.
        if (!reportedNotSynced_) {
            std::fprintf(stderr, "skybolt: settings saved to %s, but the folder could not be synced (%s)\n",
                         excerpt(path_).c_str(), std::strerror(err));
            reportedNotSynced_ = true;
        }
        break;
    case AtomicFile::Result::Failed:
        if (!reportedWriteFailure_) {
            std::fprintf(stderr, "skybolt: cannot write settings to %s (%s); progress will not be saved\n",
                         excerpt(path_).c_str(), std::strerror(err));
            reportedWriteFailure_ = true;
        }
        return false;
    }
    saved_ = true;
    reportedWriteFailure_ = false;  // a later failure is news again
    if (savedHook_) savedHook_();
    return true;
}

}  // namespace engine
