#pragma once
// What the library asks of the application that hosts it. The JNI host answers
// through the Java class's static methods; the desktop host from its options.

#include <memory>
#include <optional>

namespace skybolt {

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // The host's static "is_open_music" method; nullopt when the host has none.
    virtual std::optional<int> isOpenMusic() = 0;
};

void setHostBridge(std::shared_ptr<HostBridge> bridge);
HostBridge* hostBridge();  // null when no host registered one

}  // namespace skybolt
