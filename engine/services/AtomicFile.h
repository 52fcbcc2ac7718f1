#pragma once
// The one way the game replaces a file it saves (settings, window file,
// recordings, screenshots, dumps): the new contents go to a temporary file
// beside the real one under a name no other writer uses, created exclusively
// (never through a link, never a FIFO), synced, renamed over the real name,
// and the folder synced. After a crash or a power cut the real name holds
// either the old file or the new one, never part of one. A file-size limit
// makes a write fail (EFBIG) instead of ending the process.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    enum class Result {
        Written,    // in place and the folder synced
        NotSynced,  // in place, but the folder could not be synced
        Failed,     // not written; the old file (if any) is untouched
    };

    // What temporary names look like: "<name>.tmp-<process>-<count>-<random>".
    static constexpr const char* kTemporaryMark = ".tmp-";

    AtomicFile() = default;
    ~AtomicFile();  // an uncommitted temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts a new file for `path`. False (error() set) when no temporary can be created.
    bool open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // Appends; false (error() set) on a failure, after which commit() fails too.
    bool write(std::string_view data);
    // Syncs the file, renames it over the path and syncs the folder.
    Result commit();
    // Removes the temporary file, leaving the old file in place.
    void discard();
    int error() const { return error_; }
    // Where the new contents are while the file is open (empty otherwise).
    const std::string& temporaryPath() const { return temporary_; }

    // The whole file in one call; `err` is the errno of a failure.
    static Result replace(const std::string& path, std::string_view data, int& err);

    // Syncs the folder `dir` (after a rename in it): 0, or the errno.
    static int syncFolder(const std::string& dir);

    // For tests: every folder sync fails with `err` (0 puts back the real sync).
    static void failFolderSyncForTesting(int err);

private:
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
};

// Removes the temporary files that interrupted saves of `names` left in
// `dir` (only for the game that owns the folder: another writer's are live).
// Returns how many were removed.
int removeStaleTemporaries(const std::string& dir, std::initializer_list<const char*> names);

}  // namespace engine
