#pragma once
// Whether OpenGL here could run on a graphics card, judged without loading
// it. Loading an OpenGL driver costs a tenth of a second and tens of
// megabytes, wasted where the only driver there is draws in software: then
// the engine's rasteriser presents through the window system instead.

#include <string>

namespace engine {

// A graphics card's device node under `devRoot` ("/dev") that this process
// may open: a DRM render or card node ("dri/renderD*", "dri/card*") or the
// NVIDIA driver's control node ("nvidiactl").
bool graphicsCardReachable(const std::string& devRoot = "/dev");

// The environment asks OpenGL to draw in software (LIBGL_ALWAYS_SOFTWARE set
// to anything but 0/false, or GALLIUM_DRIVER naming a software driver).
bool softwareOpenGlRequested();

}  // namespace engine
