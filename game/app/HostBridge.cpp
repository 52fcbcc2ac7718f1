/*
 * Shares ownership of the registered bridge; the raw pointer handed out owns nothing, so fetch it
 * afresh.
 */
#include "game/app/HostBridge.h"

namespace skybolt {
namespace {
std::shared_ptr<HostBridge> g_bridge;
}

void setHostBridge(std::shared_ptr<HostBridge> bridge) { g_bridge = std::move(bridge); }
HostBridge* hostBridge() { return g_bridge.get(); }

}  // namespace skybolt
