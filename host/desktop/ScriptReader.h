#pragma once
// Reads an automation script line by line from a file or standard input,
// telling a line from the end, from a read failure and from a line too long
// to be a command (which is never read whole into memory).

#include <string>
#include <vector>

namespace skybolt {

class ScriptReader {
public:
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    enum class Status { Line, End, TooLong, ReadFailed };

    ScriptReader() = default;
    ~ScriptReader();
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    // "-" is standard input. False with `error` (what failed) when the file
    // cannot be opened or is a folder.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return fd_ >= 0; }

    // The next line without its line break. `error` says what failed for ReadFailed.
    Status next(std::string& line, std::string& error);
    // The comment lines at the very start (a recording's header); next()
    // goes on from the first line after them, so nothing is skipped.
    std::vector<std::string> leadingComments();
    long long lineNumber() const { return lineNumber_; }

private:
    bool fill(std::string& error);
    Status read(std::string& line, std::string& error);

    struct Pending {
        Status status;
        std::string line, error;
    };
    std::vector<Pending> pending_;  // read by leadingComments(), not yet handed out

    int fd_ = -1;
    bool ownsFd_ = false;
    bool atEnd_ = false;
    std::string buffer_;
    size_t start_ = 0;  // first unread byte of buffer_
    long long lineNumber_ = 0;
};

}  // namespace skybolt
