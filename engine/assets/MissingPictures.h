#pragma once
// A picture asked for by name that no sheet or file provides. The sprite
// stays empty and the game goes on, but each such name is told once on
// standard error, and every report is kept for the tests: a scenario test
// that meets one fails (tests/support/MissingPicturesCheck.cpp).

#include <string>
#include <vector>

namespace engine {

struct MissingPicture {
    std::string name;
    std::string resourceRoot;  // the texture cache's root when it was asked for
};

// `told`: the caller has already said so (the texture cache tells of a file it cannot load).
void reportMissingPicture(const std::string& name, bool told = false);
// Every report since the last call, each time a name was asked for.
std::vector<MissingPicture> takeMissingPictures();

}  // namespace engine
