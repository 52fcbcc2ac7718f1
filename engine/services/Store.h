#pragma once
// Persistent typed key/value settings store, one XML file in the data folder.
// Absent keys read as 0, false, 0.0 and "". Writes stay in memory until
// flush(), which replaces the file through AtomicFile. The store owns its
// folder (FolderLock) and, owning it, removes the temporary files of
// interrupted saves; with another game on the folder it reads but never
// saves. A file that was read whole but does not parse is set aside and the
// store starts empty; a file that cannot be read (not a regular file, over
// 1 MB) is left alone and never saved over; a folder that cannot be written
// is reported once. Play goes on in every case.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/services/StoreFormat.h"

namespace engine {

class FolderLock;

class Store {
public:
    using Value = StoreValue;

    // The process-wide store. Its folder must be set before the first read;
    // with no folder it keeps values in memory only.
    static Store& shared();

    // Loads "<directory>/settings.xml" (creating the folder), replacing what is in memory.
    void open(const std::string& directory);
    void reset();                              // forget everything (tests)

    // Conversions between types saturate at the limits of the type read.
    int getInteger(const std::string& key) const;
    bool getBool(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;

    void setInteger(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    // Returns false when the file could not be written (reported once) or
    // must not be, because the file found at open could not be read or set aside.
    // When no value changed since the file was last read or written, nothing is written.
    bool flush();

    // Plays on with `values` in place of what was read, never saving them over
    // the player's file; `why` is said once (a replay running with a recording's settings).
    void useWithoutSaving(std::map<std::string, Value> values, const std::string& why);

    // Runs after every write of the file: a host whose files live in memory
    // (a browser) copies the folder to lasting storage then.
    void setSavedHook(std::function<void()> hook) { savedHook_ = std::move(hook); }

    const std::map<std::string, Value>& entries() const { return values_; }
    const std::string& filePath() const { return path_; }
    // Whether this game owns its data folder (no other game running on it) and so may save there.
    bool ownsFolder() const { return !otherGame_; }

private:
    void setAside(const std::string& why);
    void assign(const std::string& key, Value value);

    std::map<std::string, Value> values_;
    std::string path_;
    bool reportedWriteFailure_ = false;
    bool reportedNotSynced_ = false;
    std::shared_ptr<FolderLock> lock_;
    bool otherGame_ = false;  // another game holds the folder's lock
    bool keepFile_ = false;  // the file on disk is the player's and must stay as it is
    bool saved_ = false;     // the file holds exactly `values_`
    std::function<void()> savedHook_;
};

}  // namespace engine
