#pragma once
// Persistent typed key/value settings store, one XML file in the data folder.
// Absent keys read as 0, false, 0.0 and "". Writes stay in memory until
// flush(), which replaces the file atomically (temporary file, fsync, rename).
// A file that cannot be parsed is set aside and the store starts empty; a
// folder that cannot be written is reported once and play goes on.

#include <map>
#include <string>
#include <variant>

namespace engine {

class Store {
public:
    using Value = std::variant<int, bool, float, std::string>;

    // The process-wide store. Its folder must be set before the first read;
    // with no folder it keeps values in memory only.
    static Store& shared();

    // Loads "<directory>/settings.xml" (creating the folder), replacing what is in memory.
    void open(const std::string& directory);
    void reset();                              // forget everything (tests)

    int getInteger(const std::string& key) const;
    bool getBool(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;

    void setInteger(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    // Returns false when the file could not be written (reported once).
    bool flush();

    const std::map<std::string, Value>& entries() const { return values_; }
    const std::string& filePath() const { return path_; }

private:
    std::map<std::string, Value> values_;
    std::string path_;
    bool reportedWriteFailure_ = false;
};

}  // namespace engine
