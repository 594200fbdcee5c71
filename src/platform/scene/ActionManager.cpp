/*
 * Starts actions on nodes, steps them on every update and drops them once done or removed. Each
 * Entry is shared by m_entries, which sets the stepping order, and m_byTarget, which finds it by
 * node. Removal has two stages: abort() raises a flag shared with the action and stops it, and
 * sweep() later destroys what is flagged. While m_locked is above zero the sweep waits, so an
 * action outlives its own step().
 */
#include "platform/scene/ActionManager.h"

#include "platform/scene/Action.h"
#include "platform/scene/Node.h"

#include <algorithm>

namespace Platform {

Action* ActionManager::addAction(std::unique_ptr<Action> action, Node* target) {
    if (!action || target == nullptr) {
        return nullptr;
    }
    // operator[] leaves an empty pointer for a node without an entry. A node cleared by
    // removeAllActionsFromTarget() during a pass gets a fresh Entry here, since the old one has
    // already left the map.
    std::shared_ptr<Entry>& entry = m_byTarget[target];
    if (!entry) {
        entry = std::make_shared<Entry>();
        entry->target = target;
        m_entries.push_back(entry);
    }
    Running running;
    running.abort = std::make_shared<bool>(false);
    action->setAbortFlag(running.abort);
    Action* raw = action.get();
    running.action = std::move(action);
    // Stored before it starts, so code run by startWithTarget() can already find or remove it.
    entry->actions.push_back(std::move(running));
    raw->startWithTarget(target);
    return raw;
}

void ActionManager::abort(Running& running) {
    // stop() runs at most once through here: removing an action again before the sweep finds the
    // flag set.
    if (*running.abort) {
        return;
    }
    *running.abort = true;
    running.action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    for (auto& entry : m_entries) {
        for (Running& running : entry->actions) {
            if (running.action.get() == action) {
                abort(running);
                if (m_locked == 0) {
                    sweep();
                }
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) {
        return;
    }
    for (Running& running : it->second->actions) {
        if (!*running.abort && running.action->getTag() == tag) {
            abort(running);
            break;
        }
    }
    if (m_locked == 0) {
        sweep();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) {
        return;
    }
    // This copy keeps the Entry alive once the map lets go of it. Unlinking comes before the
    // stops, so an action added to this node by a stop() goes into a new Entry.
    std::shared_ptr<Entry> entry = it->second;
    m_byTarget.erase(it);
    entry->removed = true;
    for (Running& running : entry->actions) {
        abort(running);
    }
    if (m_locked == 0) {
        sweep();
    }
}

void ActionManager::removeAllActions() {
    // Targets are gathered first because a removal may sweep and so erase from m_entries.
    std::vector<Node*> targets;
    for (auto& entry : m_entries) {
        if (!entry->removed) {
            targets.push_back(entry->target);
        }
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) {
        return 0;
    }
    return static_cast<size_t>(std::count_if(it->second->actions.begin(), it->second->actions.end(),
                                             [](const Running& r) { return !*r.abort; }));
}

void ActionManager::update(float dt) {
    // A counter, not a flag, so that a nested update() leaves the sweep to the outermost one.
    ++m_locked;
    // Entries and actions added during the pass start on the next step.
    const std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
    for (const auto& entry : snapshot) {
        if (entry->removed || !entry->target->isRunning()) {
            continue;
        }
        const size_t count = entry->actions.size();
        for (size_t i = 0; i < count && i < entry->actions.size(); ++i) {
            if (*entry->actions[i].abort) {
                continue;
            }
            // The Running record may move if the vector grows; the action itself does not.
            Action* action = entry->actions[i].action.get();
            std::shared_ptr<bool> flag = entry->actions[i].abort;
            action->step(dt);
            if (entry->removed) {
                break; // the node was cleaned up or destroyed by a callback
            }
            if (!*flag && action->isDone()) {
                abort(entry->actions[i]);
            }
        }
    }
    --m_locked;
    if (m_locked == 0) {
        sweep();
    }
}

void ActionManager::sweep() {
    for (auto& entry : m_entries) {
        auto& actions = entry->actions;
        actions.erase(std::remove_if(actions.begin(), actions.end(),
                                     [](const Running& r) { return *r.abort; }),
                      actions.end());
        // An entry already marked removed must not touch the map: its node may have a new Entry
        // there by now.
        if (actions.empty() && !entry->removed) {
            m_byTarget.erase(entry->target);
            entry->removed = true;
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const std::shared_ptr<Entry>& e) { return e->removed; }),
                    m_entries.end());
}

} // namespace Platform
