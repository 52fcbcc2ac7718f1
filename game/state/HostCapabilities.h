#pragma once
// What the device running the game can do, as its host tells it at launch.
// The defaults are a phone's: a tilt sensor and a touch screen. A desktop
// host has neither; the game then steers by the mouse whatever the control
// option says, and shows the desktop's controls and a keyboard focus.

struct HostCapabilities {
    bool hasTiltSensor = true;
    bool isDesktop = false;
};

const HostCapabilities& hostCapabilities();
void setHostCapabilities(const HostCapabilities& capabilities);

// Whether the tilt steers the plane: the "Gravity" option chosen on a device
// that can be tilted. Otherwise the finger (the mouse) steers.
bool tiltSteers();
