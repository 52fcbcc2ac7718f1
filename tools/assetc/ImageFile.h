#pragma once
// Reading and writing picture files. PNG output is byte-for-byte the same for
// the same pixels (fixed compression settings, no time stamps).

#include <string>

#include "tools/assetc/Image.h"

namespace assetc {

// Return false and set `error` on failure.
bool writePng(const Image& image, const std::string& path, std::string& error);
bool writeJpeg(const Image& image, const std::string& path, int quality, std::string& error);
bool readPng(const std::string& path, Image& image, std::string& error);

}  // namespace assetc
