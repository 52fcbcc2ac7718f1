#pragma once
// The library's entry points, as every host calls them: the JNI host through
// host/jni, the desktop host directly. All but `nativeDump` return nothing the
// host uses. Touch coordinates are surface pixels with the origin at the top
// left, as a phone reports them.

#include <string>

namespace skybolt {

enum TouchPhase { TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3 };

// The rendering surface exists (again). The first call creates the application
// and runs the start scene; later calls take the re-initialisation path.
void nativeInit(int width, int height);
// The surface changed size without being re-created (a resized window).
void nativeResize(int width, int height);
// One frame: input already delivered, then the director steps and draws.
void nativeRender();
// Fixed frame time for every later frame; 0 means measured time.
void nativeSetFrameTime(float seconds);
void nativeTouch(int phase, float x, float y);
void nativeAccelerometer(float x, float y, float z, double timestamp);
void nativeBackKey();
void nativeOnPause();
void nativeOnResume();
// The automation state dump as one JSON object.
std::string nativeDump();

// For hosts and tests: whether the application object exists, and how many were made.
bool nativeInitialised();
int nativeApplicationsCreated();
// Drops the application and the running scene so that the next nativeInit
// launches afresh (tests that run several launches in one process).
void nativeShutdown();

}  // namespace skybolt
