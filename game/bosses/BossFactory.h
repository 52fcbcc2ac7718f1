#pragma once
// The boss of a level by its number: boss one's commando wave for 1, the
// fighting bosses for the numbers that have one; null for any other number
// (the battle then fights on with no boss).

#include <memory>

namespace engine {
class Node;
}

std::shared_ptr<engine::Node> createBossByNumber(int boss);
