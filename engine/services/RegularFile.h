#pragma once
// Reading a file the game did not write itself (settings, window file,
// resources): only a regular file, opened without blocking, so that a FIFO or
// a device in its place can neither stall the game nor fill its memory, and
// never more than a given size.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class FileRead {
    Read,     // the whole file (or, with a prefix read, its first bytes)
    Missing,  // no such file or folder
    TooBig,   // larger than the limit; nothing read
    Failed,   // not a regular file, or a read error
};

// The whole file into `data` when it holds at most `maxBytes`; `err` is the
// errno of a failure (EINVAL for a FIFO or device, EFBIG for TooBig).
FileRead readRegularFile(const std::string& path, size_t maxBytes, std::string& data, int& err);
FileRead readRegularFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& data, int& err);
// At most the first `maxBytes` of the file, whatever its size.
FileRead readRegularFilePrefix(const std::string& path, size_t maxBytes, std::vector<unsigned char>& data, int& err);

}  // namespace engine
