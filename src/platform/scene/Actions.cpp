/*
 * Changes a node's position, opacity or scale over time, calls functions, and combines actions
 * into sequences or eased ones. The actions that change a node read its value in
 * startWithTarget(), and update(t) then computes the new value from that start and the fraction t,
 * so no error builds up from frame to frame. Sequence and EaseElasticOut own their children and
 * pass start, stop and the abort flag on to them.
 */
#include "platform/scene/Actions.h"

#include "platform/base/Log.h"
#include "platform/scene/Node.h"

#include <cmath>

namespace Platform {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// An elastic ease can push t above 1, so the value is clamped before the cast: from 200 to 255 at
// t = 1.2 gives 266, stored as 255. Halves round up: 0 to 255 at t = 0.5 gives 128.
uint8_t lerpOpacity(uint8_t from, uint8_t to, float t) {
    const float value = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, value))));
}

} // namespace

// --- MoveTo -------------------------------------------------------------------------------

std::unique_ptr<MoveTo> MoveTo::create(float durationSec, const Vec2& position) {
    return std::unique_ptr<MoveTo>(new MoveTo(durationSec, position));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

// With t above 1 the node moves past m_end, which is how an elastic ease overshoots.
void MoveTo::update(float t) {
    if (m_target != nullptr) {
        m_target->setPosition(m_start + (m_end - m_start) * t);
    }
}

// --- FadeTo, FadeIn, FadeOut --------------------------------------------------------------

std::unique_ptr<FadeTo> FadeTo::create(float durationSec, uint8_t opacity) {
    return std::unique_ptr<FadeTo>(new FadeTo(durationSec, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target != nullptr) {
        m_target->setOpacity(lerpOpacity(m_start, m_end, t));
    }
}

std::unique_ptr<FadeIn> FadeIn::create(float durationSec) {
    return std::unique_ptr<FadeIn>(new FadeIn(durationSec));
}

std::unique_ptr<FadeOut> FadeOut::create(float durationSec) {
    return std::unique_ptr<FadeOut>(new FadeOut(durationSec));
}

// --- DelayTime, ScaleTo, CallFunc ---------------------------------------------------------

std::unique_ptr<DelayTime> DelayTime::create(float durationSec) {
    return std::unique_ptr<DelayTime>(new DelayTime(durationSec));
}

std::unique_ptr<ScaleTo> ScaleTo::create(float durationSec, float scale) {
    return create(durationSec, scale, scale);
}

std::unique_ptr<ScaleTo> ScaleTo::create(float durationSec, float scaleX, float scaleY) {
    return std::unique_ptr<ScaleTo>(new ScaleTo(durationSec, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (m_target != nullptr) {
        m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
    }
}

std::unique_ptr<CallFunc> CallFunc::create(std::function<void()> function) {
    return std::unique_ptr<CallFunc>(new CallFunc(std::move(function)));
}

void CallFunc::execute() {
    if (m_function) {
        m_function();
    }
}

// --- Sequence -----------------------------------------------------------------------------

namespace {

float totalDuration(const std::vector<std::unique_ptr<FiniteTimeAction>>& actions) {
    float sum = 0.0f;
    for (const auto& a : actions) {
        sum += a->getDuration();
    }
    return sum;
}

} // namespace

std::unique_ptr<Sequence>
Sequence::createWithVector(std::vector<std::unique_ptr<FiniteTimeAction>> actions) {
    // With the empty entries gone, the other methods can use the elements of m_actions without a
    // null check.
    std::vector<std::unique_ptr<FiniteTimeAction>> kept;
    for (auto& a : actions) {
        if (a) {
            kept.push_back(std::move(a));
        }
    }
    // Summed before kept is moved from, as the order in which call arguments are evaluated is not
    // fixed.
    const float duration = totalDuration(kept);
    return std::unique_ptr<Sequence>(new Sequence(std::move(kept), duration));
}

Sequence::Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> actions, float durationSec)
    : ActionInterval(durationSec), m_actions(std::move(actions)) {}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

// Only the child in progress is stopped; finished ones were stopped by update() and later ones
// have not started.
void Sequence::stop() {
    if (m_currentStarted && m_current < m_actions.size()) {
        m_actions[m_current]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

// The children share one flag, so a nested Sequence also sees that the outermost action was
// aborted.
void Sequence::setAbortFlag(std::shared_ptr<const bool> flag) {
    for (auto& a : m_actions) {
        a->setAbortFlag(flag);
    }
    ActionInterval::setAbortFlag(std::move(flag));
}

void Sequence::update(float t) {
    // Walk the timeline up to time t * duration: finish every action that ends before it,
    // then bring the one it falls in to its fraction.
    const float now = t * m_durationSec;
    // With children of 1 s and 2 s, t = 0.5 gives now = 1.5: the first child gets update(1) and
    // stop(), start becomes 1, and the second gets update(0.25).
    float start = 0.0f;
    for (size_t i = 0; i < m_current; ++i) {
        start += m_actions[i]->getDuration();
    }
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current].get();
        const float duration = action->getDuration();
        // At t = 1 the last child is run to its end whatever the float sums say, so rounding
        // cannot leave it short.
        const bool last = m_current + 1 == m_actions.size();
        if (now < start && !(last && t >= 1.0f)) {
            break;
        }
        if (!m_currentStarted) {
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        const bool finished = now >= start + duration || (last && t >= 1.0f);
        // The division never sees a zero duration: such a child gets here with now >= start, or as
        // the last one at t = 1, and both make it finished.
        action->update(finished ? 1.0f : (now - start) / duration);
        if (isAborted() || m_target == nullptr) {
            return; // a callback removed this sequence or its node
        }
        if (!finished) {
            break;
        }
        action->stop();
        m_currentStarted = false;
        start += duration;
        ++m_current;
    }
}

// --- EaseElasticOut -----------------------------------------------------------------------

std::unique_ptr<EaseElasticOut> EaseElasticOut::create(std::unique_ptr<ActionInterval> inner,
                                                       float period) {
    if (!inner) {
        log("Action", "EaseElasticOut: no inner action");
        return nullptr;
    }
    return std::unique_ptr<EaseElasticOut>(new EaseElasticOut(std::move(inner), period));
}

// The base is initialised first, so inner still holds the action when its duration is read. A
// period of zero or less becomes 0.3, as ease() divides by it.
EaseElasticOut::EaseElasticOut(std::unique_ptr<ActionInterval> inner, float period)
    : ActionInterval(inner->getDuration()), m_inner(std::move(inner)),
      m_period(period > 0.0f ? period : 0.3f) {}

float EaseElasticOut::ease(float t, float period) {
    // The formula only comes near 1 at t = 1, so the end values are returned exactly.
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    // The quarter-period shift makes the sine -1 at t = 0, so the curve leaves 0 without a jump.
    // For period 0.3 and t = 0.15 the sine is 1 and the power about 0.354, giving 1.354.
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

void EaseElasticOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseElasticOut::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void EaseElasticOut::setAbortFlag(std::shared_ptr<const bool> flag) {
    m_inner->setAbortFlag(flag);
    ActionInterval::setAbortFlag(std::move(flag));
}

void EaseElasticOut::update(float t) {
    m_inner->update(ease(t, m_period));
}

} // namespace Platform
