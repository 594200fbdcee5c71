#pragma once

#include "platform/base/Geometry.h"

#include <cstdint>
#include <functional>

namespace Platform {

enum class TouchPhase : int32_t { Began, Moved, Ended, Cancelled };

// What a backend hands to the frame loop: a touch in design units (y up), or the app going to
// the background and returning (on the desktop: the window minimised and restored). Backends
// produce these and hand them to the sink they were given; the director handles them.
struct InputEvent {
    enum class Kind : int32_t { Touch, EnterBackground, EnterForeground };

    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    int touchId = 0;
    Vec2 point;

    static InputEvent touch(TouchPhase phase, int touchId, const Vec2& point) {
        InputEvent event;
        event.phase = phase;
        event.touchId = touchId;
        event.point = point;
        return event;
    }
    static InputEvent lifecycle(Kind kind) {
        InputEvent event;
        event.kind = kind;
        return event;
    }
};

using InputSink = std::function<void(const InputEvent&)>;

} // namespace Platform
