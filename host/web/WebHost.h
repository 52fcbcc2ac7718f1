#pragma once
// The browser host: the game on the page's animation frames. It mounts the
// saves (IndexedDB) before the store opens and copies the store's folder back
// after every save, opens the canvas (WebGL where the browser has it, the
// engine's rasteriser otherwise, the picture letterboxed and drawn at the
// screen's pixel density), and turns the finger, the mouse, the keyboard,
// the page's tilt readings, Escape / the browser's back and the page being
// hidden into the library's entry points. The game advances in fixed 1/60-s
// steps as on the desktop; the page and the tests drive it further through
// script command lines of the desktop's format (host/web/WebExports.cpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "host/desktop/ControlState.h"
#include "host/desktop/ScriptCommand.h"
#include "host/desktop/ScriptRecorder.h"
#include "host/desktop/StepScheduler.h"

namespace engine {
class Renderer;
}

namespace skybolt {

class WebHost {
public:
    static constexpr const char* kSavesFolder = "/saves";
    static constexpr const char* kResourcesFolder = "/resources";
    // Where the input is recorded when the page asks for it (WebExports.cpp).
    static constexpr const char* kRecordingFile = "/recording.script";

    static WebHost& shared();

    // Mounts the saves; the game starts once they are read (savesReady).
    void start();
    void savesReady();
    bool ready() const { return started_; }
    long long frames() const { return frames_; }
    const char* drawing() const;
    // Every resource has arrived (the second data package too).
    bool resourcesComplete() const;
    // Main-thread time of the last animation frame's steps and drawing, in ms.
    double lastFrameMillis() const { return lastFrameMillis_; }
    // When the first frame was drawn, in ms since the page's navigation (0 before).
    double firstFrameAt() const { return firstFrameAt_; }

    // One script command line. Empty when it ran, else the error message.
    std::string command(const std::string& line);
    // Device tilt in the game's units (g; x to the right, y to the top of the screen).
    void tilt(float x, float y, float z);
    void setHidden(bool hidden);
    // The recorded input so far as a script; empty when not recording.
    std::string recording();

private:
    using Kind = ScriptCommand::Kind;

    class NativeSink : public ControlSink {
    public:
        void hostAction(int action) override;
        void backKey() override;
        void steer(engine::Vec2 direction) override;
    };

    static void frameThunk();
    void frame();
    void step();
    void draw();
    void pollEvents();
    void handleEvent(const void* event);
    std::string execute(const ScriptCommand& c);
    // A point of the canvas in CSS pixels as a logical point (outside the
    // logical screen when it lies in the bars).
    engine::Vec2 toLogical(float x, float y) const;
    static bool inPicture(engine::Vec2 p);
    static engine::Vec2 clamped(engine::Vec2 p);
    // Input from the devices and from commands alike; each is recorded.
    void touch(Kind kind, engine::Vec2 logical);
    void back();
    void press(Control control, bool down);
    void stick(float x, float y);
    void focusLost();
    void setAutopilot(bool on);
    void surfaceRecreated();
    void startRecording();
    void record(const ScriptCommand& command);

    std::unique_ptr<engine::Renderer> renderer_;
    NativeSink sink_;
    ControlState controls_{sink_};
    StepScheduler scheduler_;
    bool started_ = false;
    bool hidden_ = false;
    long long frames_ = 0;
    double lastFrameMillis_ = 0.0;
    double firstFrameAt_ = 0.0;
    bool tapUpPending_ = false;
    engine::Vec2 tapAt_;
    std::optional<int64_t> finger_;  // the touch the game follows; other fingers are ignored
    bool mouseDown_ = false;
    ScriptRecorder recorder_;
    long long framesSinceInput_ = 0;  // stepped since the last recorded line
};

}  // namespace skybolt
