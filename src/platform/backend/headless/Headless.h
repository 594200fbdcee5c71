#pragma once

#include "platform/base/Geometry.h"
#include "platform/resources/Surface.h"

namespace Platform::Headless {

class RecordingBackend;

struct Options {
    int frameWidth = 640; // pixels
    int frameHeight = 960;
    SafeAreaInsets safeArea;
};

// The headless platform: no window, a virtual clock that moves only when the caller steps
// it, and touches injected in design units (y up). Every test of the game runs on it.
//
// start() ends any earlier session, installs the recording render backend and a surface of
// the frame size, makes the recording audio backend the audio engine's default, and (once)
// registers the HTTP client's poll with the director. launch() runs the registered
// application delegate as a backend would at program start. stop() releases every scene,
// node, action, listener, cached texture and frame, the delegate, the file search settings
// and the surface.
void start(const Options& options = Options());
// Makes the recording audio backend (RecordingAudioBackend.h) the one every audio engine
// uses until a backend is installed; for tests of the sound without a session.
void useRecordingAudio();
bool launch();
void stop();
bool isStarted();

// One director step of dt seconds.
void step(float dt);
// Steps of frameDtSec until durationSec has passed (the last one shorter if need be).
void advance(float durationSec, float frameDtSec = 1.0f / 60.0f);

// Touches in design units. A touch id stays down from began to ended or cancelled.
void touchBegan(const Vec2& point, int touchId = 0);
void touchMoved(const Vec2& point, int touchId = 0);
void touchEnded(const Vec2& point, int touchId = 0);
void touchCancelled(const Vec2& point, int touchId = 0);
// Began and ended at one point, with no step in between.
void tap(const Vec2& point, int touchId = 0);
// Began at from, `moves` moves along the line, ended at to; each move followed by a step
// of stepDtSec when it is positive.
void drag(const Vec2& from, const Vec2& to, int moves = 4, float stepDtSec = 0.0f, int touchId = 0);

// The app goes to the background / returns (as window minimise and restore).
void enterBackground();
void enterForeground();

// The recording backend of the current session.
RecordingBackend& backend();

// A session for the life of a scope (a test fixture member, for example).
class Session {
public:
    explicit Session(const Options& options = Options()) { start(options); }
    ~Session() { stop(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

} // namespace Platform::Headless
