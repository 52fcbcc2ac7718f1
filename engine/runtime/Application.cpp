/*
 * Tracks the latest constructed application for shared() and turns the launch handler's result
 * into an exit code.
 */
#include "engine/runtime/Application.h"

namespace engine {

Application* Application::current_ = nullptr;

Application::Application() { current_ = this; }

Application::~Application() {
    if (current_ == this) current_ = nullptr;
}

Application* Application::shared() { return current_; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace engine
