/*
 * Keeps the run state of actions: starting resets it, and stepping turns time into a call to
 * update().
 */
#include "platform/scene/Action.h"

#include <algorithm>

namespace Platform {

void Action::startWithTarget(Node* target) {
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsedSec = 0.0f;
    m_done = false;
}

void ActionInterval::step(float dt) {
    if (m_done) {
        return;
    }
    m_elapsedSec += std::max(dt, 0.0f);
    // With duration 2, a first step of 0.5 gives t = 0.25. A zero duration goes straight to 1.
    const float t = m_durationSec > 0.0f ? std::min(1.0f, m_elapsedSec / m_durationSec) : 1.0f;
    if (t >= 1.0f) {
        m_done = true;
    }
    update(t);
}

bool ActionInterval::isDone() const {
    return m_done;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    update(1.0f);
}

void ActionInstant::update(float) {
    if (!m_done) {
        // Set before execute(), so a nested update() cannot run the work twice.
        m_done = true;
        execute();
    }
}

} // namespace Platform
