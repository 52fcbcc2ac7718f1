/*
 * Cuts a byte stream into lines through a buffer that fill() extends and read() consumes from
 * start_ on. next() is the way in for callers; it first hands out what leadingComments() read
 * ahead and only then reads further. Status keeps the outcomes apart, so a failed read is not
 * mistaken for the end of the script. open() has to succeed first, as an unopened reader just
 * reports End.
 */
#include "host/desktop/ScriptReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace skybolt {

ScriptReader::~ScriptReader() {
    // Standard input belongs to the process and is left open.
    if (ownsFd_) ::close(fd_);
}

bool ScriptReader::open(const std::string& path, std::string& error) {
    int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Opening a folder for reading succeeds on POSIX systems; without this test the failure would
    // only show at the first read.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        if (fd != STDIN_FILENO) ::close(fd);
        error = std::strerror(EISDIR);
        return false;
    }
    fd_ = fd;
    ownsFd_ = fd != STDIN_FILENO;
    return true;
}

// Appends the next chunk to the buffer; false at the end or on a failure (`error` set).
bool ScriptReader::fill(std::string& error) {
    char chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        // A signal interrupted the call before any data came; that is no failure, so try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (n == 0) {
            // Both the end and a failure return false; this flag is how read() tells them apart.
            atEnd_ = true;
            return false;
        }
        buffer_.append(chunk, size_t(n));
        return true;
    }
}

std::vector<std::string> ScriptReader::leadingComments() {
    std::vector<std::string> comments;
    const long long counted = lineNumber_;
    for (;;) {
        Pending p{Status::End, {}, {}};
        p.status = read(p.line, p.error);
        // Everything read ahead is queued, the comments as well as the line or status that ended
        // the search, so next() returns all of it again in order.
        pending_.push_back(p);
        if (p.status != Status::Line || p.line.empty() || p.line[0] != '#' || comments.size() >= 64) break;
        comments.push_back(p.line);
    }
    lineNumber_ = counted;  // counted again as next() hands them out
    return comments;
}

ScriptReader::Status ScriptReader::next(std::string& line, std::string& error) {
    if (!pending_.empty()) {
        Pending p = std::move(pending_.front());
        pending_.erase(pending_.begin());
        ++lineNumber_;
        // read() does not count an end or a failure as a line, so neither may the replay from the
        // queue.
        if (p.status == Status::End || p.status == Status::ReadFailed) --lineNumber_;
        line = std::move(p.line);
        error = std::move(p.error);
        return p.status;
    }
    return read(line, error);
}

ScriptReader::Status ScriptReader::read(std::string& line, std::string& error) {
    if (fd_ < 0) return Status::End;
    // Bytes already searched are not searched again after a refill, which keeps a long line from
    // costing more with each chunk.
    size_t searched = start_;
    for (;;) {
        const size_t eol = buffer_.find('\n', searched);
        if (eol != std::string::npos && eol - start_ <= kMaxLineBytes) {
            ++lineNumber_;
            line.assign(buffer_, start_, eol - start_);
            start_ = eol + 1;
            if (start_ > 65536) {  // keep the buffer small: drop what was read
                buffer_.erase(0, start_);
                start_ = 0;
            }
            return Status::Line;
        }
        // start_ does not move, so this result is final: a further call meets the same line again.
        if (buffer_.size() - start_ > kMaxLineBytes) {
            ++lineNumber_;
            return Status::TooLong;
        }
        searched = buffer_.size();
        if (atEnd_ || !fill(error)) {
            // Checked before the leftover bytes are looked at, so a line cut off by a read failure
            // is not returned as a whole one.
            if (!atEnd_) return Status::ReadFailed;
            if (start_ == buffer_.size()) return Status::End;
            ++lineNumber_;  // a last line without a line break
            line.assign(buffer_, start_, std::string::npos);
            start_ = buffer_.size();
            return Status::Line;
        }
    }
}

}  // namespace skybolt
