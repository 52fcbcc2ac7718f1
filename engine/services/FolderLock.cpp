#include "engine/services/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace engine {

namespace {

std::mutex& lockMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<std::string, std::weak_ptr<FolderLock>>& heldLocks() {
    // Never destroyed: the settings store, a static too, lets its lock go at exit.
    static auto* held = new std::map<std::string, std::weak_ptr<FolderLock>>;
    return *held;
}

}  // namespace

std::shared_ptr<FolderLock> FolderLock::acquire(const std::string& dir, int& err) {
    err = 0;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        err = errno;
        return nullptr;
    }
    // The same folder under any name is one key; a forked child holds none of its parent's locks.
    const std::string key =
        std::to_string(::getpid()) + ":" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    std::lock_guard<std::mutex> guard(lockMutex());
    if (std::shared_ptr<FolderLock> held = heldLocks()[key].lock()) return held;
    const std::string file = dir + "/" + kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        err = errno;
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<FolderLock> lock(new FolderLock(key, fd));
    heldLocks()[key] = lock;
    return lock;
}

FolderLock::~FolderLock() {
    std::lock_guard<std::mutex> guard(lockMutex());
    auto it = heldLocks().find(key_);
    if (it != heldLocks().end() && it->second.expired()) heldLocks().erase(it);
    ::close(fd_);
}

}  // namespace engine
