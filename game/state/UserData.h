#pragma once
// Small settings wrapper that keeps every value as Base64 text in the shared
// store. Used for the start-up flags; keys written here must only be written
// through here, because readers always decode.

#include <string>

class UserData {
public:
    static void setIntegerForKey(const std::string& key, int value);
    static int getIntegerForKey(const std::string& key);
    // False for empty text, "0" and "false"; true for anything else.
    static bool getBoolForKey(const std::string& key);
    static void setStringForKey(const std::string& key, const std::string& value);
    static std::string getStringForKey(const std::string& key);

    // Standard Base64 with "=" padding and no line breaks.
    static std::string SaveData(const std::string& bytes);
    // Stops at the end, at the first "=" or at the first character outside the
    // alphabet; a trailing group of 2 or 3 characters gives 1 or 2 bytes.
    static std::string ParseData(const std::string& text);
};
