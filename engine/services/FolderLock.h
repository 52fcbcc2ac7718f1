#pragma once
// One game owns a data folder while it runs: an advisory lock on the file
// "skybolt.lock" in it. A second game on the same folder finds the lock taken
// and plays without saving, so it never writes its older state over the
// first game's progress. The lock goes with the process, also when it is
// killed. Within one process every holder of a folder shares one lock.

#include <memory>
#include <string>

namespace engine {

class FolderLock {
public:
    static constexpr const char* kFileName = "skybolt.lock";

    // The lock on `dir` (an existing folder), or null when another process
    // holds it or the lock file cannot be made (`err`: EWOULDBLOCK when held).
    static std::shared_ptr<FolderLock> acquire(const std::string& dir, int& err);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FolderLock(std::string key, int fd) : key_(std::move(key)), fd_(fd) {}

    std::string key_;
    int fd_;
};

}  // namespace engine
