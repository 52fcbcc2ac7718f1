#pragma once
// Pictures that carry text exist twice, "CN_..." for a Chinese device and
// "EN_..." for every other language.

#include <string>

#include "engine/services/Device.h"

inline const char* languagePrefix() { return engine::Device::isChinese() ? "CN_" : "EN_"; }

// The picture name for the device language: localizedName("Continue.png") is "EN_Continue.png".
inline std::string localizedName(const std::string& name) { return languagePrefix() + name; }
