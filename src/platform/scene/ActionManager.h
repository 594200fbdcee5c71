#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform {

class Action;
class Node;

// Runs the actions of every node, once per director step, after the scheduled updates.
// Actions of a node that is not running are kept but not advanced. Removing actions (or
// destroying their node) from inside an action's callback is safe: the actions are marked
// and destroyed after the pass.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts action on target and keeps it; returns it.
    Action* addAction(std::unique_ptr<Action> action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    size_t numberOfRunningActionsInTarget(const Node* target) const;

    void update(float dt);

private:
    struct Running {
        std::unique_ptr<Action> action;
        std::shared_ptr<bool> abort;
    };
    struct Entry {
        Node* target = nullptr; // not owned; the entry goes before the node does
        std::vector<Running> actions;
        bool removed = false;
    };

    void abort(Running& running);
    void sweep();

    std::vector<std::shared_ptr<Entry>> m_entries; // in order of first action
    std::unordered_map<const Node*, std::shared_ptr<Entry>> m_byTarget;
    int m_locked = 0;
};

} // namespace Platform
