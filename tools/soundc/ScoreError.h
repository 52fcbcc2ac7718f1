#pragma once
#include <stdexcept>
#include <string>

namespace soundc {

// A fault in a source file; what() reads "file:line: message".
class ScoreError : public std::runtime_error {
public:
    ScoreError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}
};

}  // namespace soundc
