/*
 * Reads a file into memory through one template shared by the string and byte-vector functions. It
 * opens the path, checks the type and size on the open descriptor, then reads in chunks up to the
 * limit. Once the file is open, every outcome passes the same close, and the data stays empty
 * unless the result is Read.
 */
#include "engine/services/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace engine {

namespace {

template <class Bytes>
FileRead readFile(const std::string& path, size_t maxBytes, bool prefix, Bytes& data, int& err) {
    data.clear();
    err = 0;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        err = errno;
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist there
        // either.
        return err == ENOENT || err == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    }
    FileRead result = FileRead::Read;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = errno;
        result = FileRead::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        result = FileRead::Failed;
    } else if (!prefix && st.st_size > 0 && size_t(st.st_size) > maxBytes) {
        err = EFBIG;
        result = FileRead::TooBig;
    }
    try {
        // The reported size is only a hint for reserving: it may be 0 for a file with content, as
        // under /proc, so the loop reads on to the end.
        if (result == FileRead::Read && st.st_size > 0) data.reserve(std::min(size_t(st.st_size), maxBytes));
        char buf[65536];
        // One byte past the limit tells a file that grew while it was read.
        const size_t want = prefix ? maxBytes : maxBytes + 1;
        while (result == FileRead::Read && data.size() < want) {
            // For a whole read with a limit of 100000, want is 100001: at most 65536 bytes come
            // first, then at most 34465.
            const size_t chunk = std::min(sizeof buf, want - data.size());
            const ssize_t n = ::read(fd, buf, chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                err = errno;
                result = FileRead::Failed;
            } else if (n == 0) {
                break;
            } else {
                data.insert(data.end(), buf, buf + n);
            }
        }
        // A file of exactly maxBytes ends the loop at n == 0 and stays Read.
        if (result == FileRead::Read && !prefix && data.size() > maxBytes) {
            err = EFBIG;
            result = FileRead::TooBig;
        }
    } catch (const std::bad_alloc&) {
        // Caught here so that the descriptor is still closed below.
        err = ENOMEM;
        result = FileRead::Failed;
    }
    ::close(fd);
    if (result != FileRead::Read) data.clear();
    return result;
}

}  // namespace

FileRead readRegularFile(const std::string& path, size_t maxBytes, std::string& data, int& err) {
    return readFile(path, maxBytes, false, data, err);
}

FileRead readRegularFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& data, int& err) {
    return readFile(path, maxBytes, false, data, err);
}

FileRead readRegularFilePrefix(const std::string& path, size_t maxBytes, std::vector<unsigned char>& data, int& err) {
    return readFile(path, maxBytes, true, data, err);
}

}  // namespace engine
