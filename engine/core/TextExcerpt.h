#pragma once
// Input quoted back in a message: at most kExcerptBytes characters and "...",
// every byte that is not printable ASCII shown as \xNN, so that a message can
// neither grow with its input nor carry control sequences to the terminal.

#include <string>

namespace engine {

constexpr size_t kExcerptBytes = 40;

std::string excerpt(const std::string& text);

}  // namespace engine
