#pragma once
// Whether a window manager looks after the window. Without one (a bare X
// server, a kiosk) nobody acts on a full-screen request: the window keeps its
// size while SDL draws for the display's, and shows a zoomed crop.

struct SDL_Window;

namespace engine {

// True where it cannot tell (not X11): other window systems always have a compositor.
bool windowManagerRunning(SDL_Window* window);

}  // namespace engine
