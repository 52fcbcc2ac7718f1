#pragma once
// The application object a game derives from: the engine calls its launch
// handler once when run() starts, and its background / foreground handlers
// when the host reports them. There is at most one at a time.

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    static Application* shared();

    // Sets up the director and runs the first scene. False: the launch failed.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Runs the launch handler; the host drives the frames from then on.
    // Returns 0 when launching succeeded, 1 otherwise.
    virtual int run();

private:
    static Application* current_;
};

}  // namespace engine
