/*
 * Runs per-step and timed callbacks for nodes from one list of shared entries, in the order they
 * were added. Removal has two stages: an entry is first flagged, and sweep erases flagged entries
 * once no update is in progress, which m_locked counts. An empty key marks the entry that drives
 * Node::update, so named callbacks must have a non-empty one.
 */
#include "platform/scene/Scheduler.h"

#include "platform/scene/Node.h"

#include <algorithm>

namespace Platform {

Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) const {
    for (const auto& e : m_entries) {
        if (!e->removed && e->target == target && e->key == key) {
            return e.get();
        }
    }
    return nullptr;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (target == nullptr || find(target, std::string()) != nullptr) {
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    m_entries.push_back(std::move(entry));
}

void Scheduler::unscheduleUpdate(Node* target) {
    unschedule(target, std::string());
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                         float intervalSec, bool once) {
    if (target == nullptr || key.empty() || !callback) {
        return;
    }
    // The replacement goes to the back of the call order and starts with no elapsed time.
    if (Entry* old = find(target, key)) {
        old->removed = true;
    }
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    entry->key = key;
    entry->callback = std::move(callback);
    entry->intervalSec = intervalSec > 0.0f ? intervalSec : 0.0f;
    entry->once = once;
    m_entries.push_back(std::move(entry));
    if (m_locked == 0) {
        sweep();
    }
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Entry* e = find(target, key)) {
        e->removed = true;
        if (m_locked == 0) {
            sweep();
        }
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    bool any = false;
    for (auto& e : m_entries) {
        if (e->target == target && !e->removed) {
            e->removed = true;
            any = true;
        }
    }
    if (any && m_locked == 0) {
        sweep();
    }
}

void Scheduler::unscheduleAll() {
    for (auto& e : m_entries) {
        e->removed = true;
    }
    if (m_locked == 0) {
        sweep();
    }
}

void Scheduler::update(float dt) {
    ++m_locked;
    // The copy keeps entries alive through the loop and fixes the list: what a callback schedules
    // waits for a later update.
    const std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
    for (const auto& e : snapshot) {
        // The flag is tested first because the target of a removed entry may already be destroyed.
        if (e->removed || !e->target->isRunning()) {
            continue;
        }
        if (e->key.empty()) {
            e->target->update(dt);
            continue;
        }
        e->elapsedSec += dt;
        // The tolerance absorbs float rounding when steps are added up.
        if (e->elapsedSec + 1e-6f < e->intervalSec) {
            continue;
        }
        const float elapsed = e->intervalSec > 0.0f ? e->elapsedSec : dt;
        // Time beyond the interval is dropped: with interval 0.5 and steps of 0.3, the second step
        // calls back with 0.6 and counting restarts at 0.
        e->elapsedSec = 0.0f;
        // Flagged before the call, so the callback can schedule the same key again without find
        // returning this entry.
        if (e->once) {
            e->removed = true;
        }
        // Copy: the callback may unschedule itself, which must not destroy the running function.
        std::function<void(float)> callback = e->callback;
        callback(elapsed);
    }
    --m_locked;
    if (m_locked == 0) {
        sweep();
    }
}

void Scheduler::sweep() {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const std::shared_ptr<Entry>& e) { return e->removed; }),
                    m_entries.end());
}

} // namespace Platform
