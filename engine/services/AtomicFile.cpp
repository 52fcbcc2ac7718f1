/*
 * Builds a file's new contents in a temporary file beside it and swaps them in with a rename. The
 * order is open(), any number of write() calls, then commit() or discard(). error_ carries a
 * failed write forward, so commit() removes the temporary instead of renaming it, while fd_ and
 * temporary_ tell discard() what is left to clean up.
 */
#include "engine/services/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace engine {

namespace {

std::atomic<int> g_folderSyncFailure{0};
std::atomic<unsigned long long> g_temporaryCount{0};

// A bare "save.dat" has an empty parent, which open() would refuse, so it gives ".";
// "data/save.dat" gives "data".
std::string folderOf(const std::string& file) {
    const std::string dir = std::filesystem::path(file).parent_path().string();
    return dir.empty() ? "." : dir;
}

}  // namespace

// A file system without folder sync counts as success.
int AtomicFile::syncFolder(const std::string& dir) {
    if (int forced = g_folderSyncFailure.load()) return forced;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is read before close() can overwrite it.
    const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return err;
}

namespace {

// Past a file-size limit the kernel sends SIGXFSZ, which ends the process by
// default; ignored, the write fails with EFBIG and is reported like any other.
void ignoreFileSizeSignal() {
    static const bool done = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

// The plain rename that replaces the old file; the one call to change on a
// platform whose rename cannot replace.
int replaceName(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(const std::string& path) {
    discard();
    ignoreFileSizeSignal();
    path_ = path;
    error_ = 0;
    static std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        // The count separates files of one process and the process id separates running processes;
        // the random part helps against names left by an earlier process with the same id.
        std::snprintf(suffix, sizeof suffix, "%s%ld-%llu-%08x", kTemporaryMark, long(::getpid()),
                      ++g_temporaryCount, unsigned(entropy()));
        temporary_ = path + suffix;
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ >= 0) return true;
        // Only a name already taken is worth another try; an error such as a missing folder would
        // just come back.
        if (errno != EEXIST) break;
    }
    error_ = errno;
    // Cleared so that discard() cannot unlink a file of that name which this object did not
    // create.
    temporary_.clear();
    return false;
}

bool AtomicFile::write(std::string_view data) {
    if (fd_ < 0 || error_ != 0) return false;
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // write() may take part of the data, say 4096 of 10000 bytes; the loop then goes on with
        // the other 5904.
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

AtomicFile::Result AtomicFile::commit() {
    if (fd_ < 0) return Result::Failed;
    // The contents must be on disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
    // Closed even after an error, to free the descriptor; a delayed write error may first show up
    // here.
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0) error_ = replaceName(temporary_, path_);
    if (error_ != 0) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return Result::Failed;
    }
    temporary_.clear();
    // The new file is already in place, so a failure from here on is NotSynced, not Failed.
    error_ = syncFolder(folderOf(path_));
    return error_ == 0 ? Result::Written : Result::NotSynced;
}

void AtomicFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

AtomicFile::Result AtomicFile::replace(const std::string& path, std::string_view data, int& err) {
    AtomicFile file;
    Result result = Result::Failed;
    if (file.open(path)) {
        // The result can be dropped: a failed write leaves error_ set, and commit() then returns
        // Failed.
        file.write(data);
        result = file.commit();
    }
    err = file.error();
    return result;
}

void AtomicFile::failFolderSyncForTesting(int err) { g_folderSyncFailure = err; }

int removeStaleTemporaries(const std::string& dir, std::initializer_list<const char*> names) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        for (const char* name : names) {
            // With the mark included, "settings" matches "settings.tmp-12-1-0000abcd" but neither
            // "settings" itself nor "settings2.tmp-12-1-0000abcd".
            const std::string prefix = std::string(name) + AtomicFile::kTemporaryMark;
            if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) {
                if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) ++removed;
                break;
            }
        }
    }
    ::closedir(d);
    return removed;
}

}  // namespace engine
