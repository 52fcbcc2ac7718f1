/*
 * Keeps one shared record of the host's abilities, with the defaults in force until
 * setHostCapabilities overwrites it in place; references handed out earlier then show the new
 * values.
 */
#include "game/state/HostCapabilities.h"

#include "game/state/CGlobalData.h"

namespace {
HostCapabilities& current() {
    static HostCapabilities capabilities;
    return capabilities;
}
}  // namespace

const HostCapabilities& hostCapabilities() { return current(); }

void setHostCapabilities(const HostCapabilities& capabilities) { current() = capabilities; }

bool tiltSteers() { return current().hasTiltSensor && CGlobalData::getSingleton()->gravityControl; }
