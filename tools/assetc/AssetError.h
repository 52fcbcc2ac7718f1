#pragma once
// An error in the art sources: where it is (file and 1-based line) and what is wrong.
// The compiler prints it as "file:line: message" and stops.

#include <stdexcept>
#include <string>

namespace assetc {

class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, int line, const std::string& message)
        : std::runtime_error(message), file_(std::move(file)), line_(line) {}

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    std::string describe() const { return file_ + ":" + std::to_string(line_) + ": " + what(); }

private:
    std::string file_;
    int line_;
};

// An error without a place yet; whoever knows the place turns it into an AssetError.
class ExprError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace assetc
