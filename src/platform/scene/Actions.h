#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Action.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// The concrete actions. Each create() returns a unique_ptr to hand to Node::runAction or to a
// composite. Durations are in seconds. Start values (position, opacity, scale) are read from
// the node when the action starts, which inside a Sequence is when the sequence reaches it.

class MoveTo : public ActionInterval {
public:
    static std::unique_ptr<MoveTo> create(float durationSec, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float durationSec, const Vec2& position)
        : ActionInterval(durationSec), m_end(position) {}
    Vec2 m_start;
    Vec2 m_end;
};

// Opacity from its value at start to a target value (rounded to the nearest step).
class FadeTo : public ActionInterval {
public:
    static std::unique_ptr<FadeTo> create(float durationSec, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float durationSec, uint8_t opacity) : ActionInterval(durationSec), m_end(opacity) {}

private:
    uint8_t m_start = 0;
    uint8_t m_end;
};

// To opacity 255.
class FadeIn : public FadeTo {
public:
    static std::unique_ptr<FadeIn> create(float durationSec);

private:
    explicit FadeIn(float durationSec) : FadeTo(durationSec, 255) {}
};

// To opacity 0.
class FadeOut : public FadeTo {
public:
    static std::unique_ptr<FadeOut> create(float durationSec);

private:
    explicit FadeOut(float durationSec) : FadeTo(durationSec, 0) {}
};

class DelayTime : public ActionInterval {
public:
    static std::unique_ptr<DelayTime> create(float durationSec);
    void update(float) override {}

private:
    explicit DelayTime(float durationSec) : ActionInterval(durationSec) {}
};

class ScaleTo : public ActionInterval {
public:
    static std::unique_ptr<ScaleTo> create(float durationSec, float scale);
    static std::unique_ptr<ScaleTo> create(float durationSec, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float durationSec, float sx, float sy)
        : ActionInterval(durationSec), m_endX(sx), m_endY(sy) {}
    float m_startX = 1.0f, m_startY = 1.0f;
    float m_endX, m_endY;
};

// Calls a function once. The function may remove or destroy the node the action runs on.
class CallFunc : public ActionInstant {
public:
    static std::unique_ptr<CallFunc> create(std::function<void()> function);
    void execute() override;

private:
    explicit CallFunc(std::function<void()> function) : m_function(std::move(function)) {}
    std::function<void()> m_function;
};

// Runs its actions one after the other; its duration is their sum. Time left over when one
// action ends goes to the next within the same step. nullptr entries are skipped.
class Sequence : public ActionInterval {
public:
    template <class... A> static std::unique_ptr<Sequence> create(std::unique_ptr<A>... actions) {
        std::vector<std::unique_ptr<FiniteTimeAction>> list;
        (list.push_back(std::move(actions)), ...);
        return createWithVector(std::move(list));
    }
    static std::unique_ptr<Sequence>
    createWithVector(std::vector<std::unique_ptr<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void setAbortFlag(std::shared_ptr<const bool> flag) override;

private:
    Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> actions, float durationSec);
    std::vector<std::unique_ptr<FiniteTimeAction>> m_actions;
    size_t m_current = 0; // first action not finished yet
    bool m_currentStarted = false;
};

// Elastic ease-out of an inner action: it overshoots and settles, ending exactly where the
// inner action ends. period is the oscillation period as a fraction of the duration.
class EaseElasticOut : public ActionInterval {
public:
    static std::unique_ptr<EaseElasticOut> create(std::unique_ptr<ActionInterval> inner,
                                                  float period = 0.3f);
    // The easing curve itself: 0 at 0, exactly 1 at 1.
    static float ease(float t, float period);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void setAbortFlag(std::shared_ptr<const bool> flag) override;

private:
    EaseElasticOut(std::unique_ptr<ActionInterval> inner, float period);
    std::unique_ptr<ActionInterval> m_inner;
    float m_period;
};

} // namespace Platform
