#pragma once
// The desktop host: owns the window (or none, headless), turns mouse, keys,
// gamepad and window events into the library's entry points, runs the
// automation script and records the input. Exit status: 0 normal end, 1 no
// window, 2 bad arguments (unreadable script, unwritable record), 3 a bad
// script line, 4 a replay whose battle no longer matches a checkpoint.
//
// The game advances in fixed 1/60-s steps. Each display frame polls the
// events, runs the steps the StepScheduler gives for the time that passed
// (headless: one, as fast as possible) and draws once. Script lines, held
// directions and the recorder all count steps, so a windowed run and its
// headless replay are the same game.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Canvas.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/ControlState.h"
#include "host/desktop/FramePacer.h"
#include "host/desktop/PadInput.h"
#include "host/desktop/PlayReport.h"
#include "host/desktop/ScriptCommand.h"
#include "host/desktop/ScriptReader.h"
#include "host/desktop/RecordingHeader.h"
#include "host/desktop/ScriptRecorder.h"
#include "host/desktop/StepScheduler.h"
#include "host/desktop/SurfaceScale.h"
#include "host/desktop/WindowSettings.h"

namespace engine {
class Renderer;
}

namespace skybolt {

class DesktopHost {
public:
    explicit DesktopHost(HostOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    int run();

private:
    enum class Step { Continue, Quit, Fail, Done, Unreadable, Desync };

    // Forwards the controls' game inputs to the library.
    class NativeSink : public ControlSink {
    public:
        void hostAction(int action) override;
        void backKey() override;
        void steer(engine::Vec2 direction) override;
    };

    bool setUp(int& status);
    bool openWindow();
    void measureSurface();
    void setWindowIcon();
    void placeWindow();
    void rememberPosition();
    void pollEvents();
    void handleWindowEvent(const void* event);
    void handleKey(const void* event);
    // Steps the display frame that starts now runs.
    int stepsThisFrame();
    // One game step: due script lines and input, held directions, the step.
    Step step();
    // Runs script lines until one asks for frames or the script ends.
    Step runScript();
    Step execute(const ScriptCommand& command);
    // A recording's end line: the replay must stand where the recording ended.
    Step checkRecordingEnd(const std::string& line);
    // Writes the recording's end line and puts the file in place; false (reported) on a failure.
    bool finishRecording();
    void useRecordedSettings();
    void drawFrame();
    void toggleFullscreen();
    void resized();
    void saveWindowSettings();

    // Input shared by the script and the real devices; each is recorded.
    void touch(ScriptCommand::Kind kind, float lx, float ly);
    void tilt(float x, float y);
    void backKey();
    void background();
    void foreground();
    void surfaceRecreated();
    void press(Control control);
    void release(Control control);
    void stick(float x, float y);
    void releaseAll();
    void focusLost();
    void setAutopilot(bool on);

    HostOptions options_;
    std::unique_ptr<engine::Renderer> renderer_;
    NativeSink sink_;
    ControlState controls_{sink_};
    PadInput pad_;
    StepScheduler scheduler_;
    std::optional<FramePacer> pacer_;  // a window whose presents do not wait for the display
    long long displayFrames_ = 0;  // of the simulated display (--display-hz)
    int64_t lastFrameNanos_ = 0;   // start of the last real display frame
    std::string dataDir_;
    std::string resourcesDir_;
    WindowSettings window_;
    SurfaceScale scale_;
    ScriptReader script_;
    bool scriptRunning_ = false;
    long long framesToRun_ = 0;
    bool tapUpPending_ = false;
    float tapX_ = 0.f, tapY_ = 0.f;
    ScriptRecorder recorder_;
    RecordedRun recorded_;            // what the script's header says, when it is a recording
    bool scriptIsRecording_ = false;  // the script has a "# run" header: it must end with its end line
    bool recordingEndSeen_ = false;
    std::unique_ptr<PlayReport> playReport_;  // headless autopilot play without a script
    bool quit_ = false;
    bool inBackground_ = false;
    bool mouseDown_ = false;
    long battleSerial_ = 0;
    bool autopilotForThisBattle_ = false;  // switched on by F2: off when the next battle starts
    long autopilotBattle_ = 0;             // the battle F2 switched it on for
    int surfaceWidth_ = 480;
    int surfaceHeight_ = 800;
};

}  // namespace skybolt
