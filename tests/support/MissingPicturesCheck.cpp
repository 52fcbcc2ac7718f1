// Linked into the test programs that play the game with its built pictures:
// a test during which the game asked for a picture name that the built
// sheets and files lack fails, naming it. Tests that run on their own small
// fixture of frames (or none) are not judged here.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/MissingPictures.h"

namespace {

bool isBuiltResources(const std::string& root) {
    if (root.empty()) return false;
    std::error_code a, b;
    const auto built = std::filesystem::weakly_canonical(SKYBOLT_BUILD_RESOURCES, a);
    const auto used = std::filesystem::weakly_canonical(root, b);
    return !a && !b && built == used;
}

class MissingPicturesCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::takeMissingPictures(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::string names;
        for (const engine::MissingPicture& m : engine::takeMissingPictures()) {
            if (isBuiltResources(m.resourceRoot) && names.find("'" + m.name + "'") == std::string::npos)
                names += " '" + m.name + "'";
        }
        if (!names.empty()) ADD_FAILURE() << "the game asked for pictures the built resources lack:" << names;
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new MissingPicturesCheck);
    return true;
}();

}  // namespace
