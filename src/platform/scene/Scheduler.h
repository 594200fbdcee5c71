#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Node;

// Per-step callbacks of nodes: Node::update (scheduleUpdate) and named callbacks. Called in
// the order they were scheduled, only while their node is running. Unscheduling (or
// destroying the node) from inside a callback is safe.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // intervalSec 0: every step. once: removed after its first call (a delay).
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                  float intervalSec, bool once);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();

    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr; // not owned; the entry is removed before the node goes
        std::string key;        // empty for Node::update
        std::function<void(float)> callback;
        float intervalSec = 0.0f;
        float elapsedSec = 0.0f;
        bool once = false;
        bool removed = false;
    };
    Entry* find(const Node* target, const std::string& key) const;
    void sweep();

    std::vector<std::shared_ptr<Entry>> m_entries;
    int m_locked = 0;
};

} // namespace Platform
