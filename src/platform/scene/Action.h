#pragma once

#include <memory>

namespace Platform {

class Node;

// Something that changes a node over time. Actions are owned by unique_ptr: by the caller
// until runAction or a composite (Sequence, EaseElasticOut) takes them, then by the director's
// action manager while they run. An action runs on one node; it is destroyed when it is done,
// stopped, or its node is cleaned up or destroyed.
class Action {
public:
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Called when the action starts on target (which must outlive the run).
    virtual void startWithTarget(Node* target);
    // Called once when the action ends, is stopped or its target goes; forgets the target.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Set by the action manager when the action is removed while it runs (for example by a
    // callback inside it): composites stop at once instead of touching a node that may be gone.
    virtual void setAbortFlag(std::shared_ptr<const bool> flag) { m_abort = std::move(flag); }
    bool isAborted() const { return m_abort && *m_abort; }

protected:
    Action() = default;
    Node* m_target = nullptr; // not owned; valid between startWithTarget and stop
    int m_tag = -1;

private:
    std::shared_ptr<const bool> m_abort;
};

// An action with a fixed duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_durationSec; }
    // Applies the state at fraction t of the duration (t may leave 0..1 under easing).
    virtual void update(float t) = 0;

protected:
    explicit FiniteTimeAction(float durationSec)
        : m_durationSec(durationSec > 0 ? durationSec : 0) {}
    float m_durationSec;
};

// An action that spreads over its duration: update(t) gets the elapsed fraction t in 0..1
// (easing may push it outside). The first step after start advances by its full dt, so an
// action run before step(0.25) has progressed 0.25 s.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return m_elapsedSec; }

protected:
    explicit ActionInterval(float durationSec) : FiniteTimeAction(durationSec) {}
    float m_elapsedSec = 0.0f;
    bool m_done = false;
};

// An action that happens at once (its duration is 0).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override; // runs execute() the first time only
    bool isDone() const override { return m_done; }
    // Does the action's work; called once.
    virtual void execute() = 0;

protected:
    ActionInstant() : FiniteTimeAction(0.0f) {}
    bool m_done = false;
};

} // namespace Platform
