/*
 * Routes touches through two structures: the list of owned listeners and a map from touch id to
 * the listeners that claimed it. A begin walks a priority list built afresh from the drawing order
 * of the shown scene and records claimers; later phases go straight to those claimers, with no
 * second look at order or visibility. Handlers may call back into the dispatcher, so a removal
 * during delivery only marks the listener, and the outermost dispatchTouch frees the marked ones
 * at its end.
 */
#include "platform/scene/EventDispatcher.h"

#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Touch.h"

#include <algorithm>
#include <unordered_map>

namespace Platform {

namespace {

// Numbers the visible nodes of a tree in drawing order.
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Returning here leaves the whole subtree out of the map, which is how a hidden ancestor
    // silences the listeners below it.
    if (!node->isVisible()) {
        return;
    }
    const std::vector<Node*> children = node->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by local z-order, since the loop stops at the first one
    // that is not negative. A node with children at z -1 and 0 gives them 0 and 2 and takes 1
    // itself: higher numbers are drawn later and so lie in front.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i], order);
    }
    order.emplace(node, order.size());
    for (; i < children.size(); ++i) {
        numberInDrawingOrder(children[i], order);
    }
}

} // namespace

std::unique_ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return std::unique_ptr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne);
}

EventListenerTouchOneByOne* EventDispatcher::addEventListenerWithSceneGraphPriority(
    std::unique_ptr<EventListenerTouchOneByOne> listener, Node* node) {
    if (!listener || node == nullptr) {
        return nullptr;
    }
    listener->m_node = node;
    listener->m_removed = false;
    m_listeners.push_back(std::move(listener));
    // The pointer stays good when the vector grows, because only the unique_ptrs move; it dies
    // when the listener is swept.
    return m_listeners.back().get();
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
    if (listener == nullptr) {
        return;
    }
    for (auto& l : m_listeners) {
        if (l.get() == listener) {
            l->m_removed = true;
        }
    }
    // The claim has to go too: the sweep below may free the listener, and the map would be left
    // with a dangling pointer.
    for (auto& [id, active] : m_touches) {
        auto& c = active.claimers;
        c.erase(std::remove(c.begin(), c.end(), listener), c.end());
    }
    if (m_dispatching == 0) {
        sweep();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Collected first because removeEventListener may sweep, which would shift m_listeners under a
    // loop still walking it.
    std::vector<EventListenerTouchOneByOne*> doomed;
    for (auto& l : m_listeners) {
        if (l->m_node == node && !l->m_removed) {
            doomed.push_back(l.get());
        }
    }
    for (EventListenerTouchOneByOne* l : doomed) {
        removeEventListener(l);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListenerTouchOneByOne*> doomed;
    for (auto& l : m_listeners) {
        doomed.push_back(l.get());
    }
    for (EventListenerTouchOneByOne* l : doomed) {
        removeEventListener(l);
    }
    // Touches in progress are forgotten without a cancelled event; their later moves and ends find
    // no entry and are dropped.
    m_touches.clear();
}

void EventDispatcher::setEnabled(bool enabled) {
    if (m_enabled && !enabled) {
        // Cancel what is in progress so no claimer waits for an end that never comes.
        std::vector<int> ids;
        for (auto& [id, active] : m_touches) {
            ids.push_back(id);
        }
        // Works from copied ids because each cancel erases its map entry; the fresh lookup covers
        // a handler that ended another touch on the way.
        for (int id : ids) {
            auto it = m_touches.find(id);
            if (it != m_touches.end()) {
                dispatchTouch(TouchPhase::Cancelled, id, it->second.touch->getLocation());
            }
        }
    }
    m_enabled = enabled;
}

size_t EventDispatcher::getListenerCount() const {
    return static_cast<size_t>(std::count_if(
        m_listeners.begin(), m_listeners.end(),
        [](const std::unique_ptr<EventListenerTouchOneByOne>& l) { return !l->m_removed; }));
}

std::vector<EventListenerTouchOneByOne*> EventDispatcher::listenersInPriorityOrder() const {
    std::unordered_map<const Node*, size_t> order;
    if (Scene* scene = Director::getInstance()->getShownScene()) {
        numberInDrawingOrder(scene, order);
    }
    struct Candidate {
        EventListenerTouchOneByOne* listener;
        size_t drawIndex;
        size_t registration;
    };
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        EventListenerTouchOneByOne* l = m_listeners[i].get();
        if (l->m_removed || !l->m_enabled || !l->m_node->isRunning()) {
            continue;
        }
        auto it = order.find(l->m_node);
        if (it == order.end()) {
            continue; // not in the shown scene, or hidden with an ancestor
        }
        candidates.push_back({l, it->second, i});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.drawIndex != b.drawIndex) {
            return a.drawIndex > b.drawIndex;
        }
        return a.registration > b.registration;
    });
    std::vector<EventListenerTouchOneByOne*> result;
    for (const Candidate& c : candidates) {
        result.push_back(c.listener);
    }
    return result;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location) {
    ++m_dispatching;
    if (phase == TouchPhase::Began) {
        // A new id begun while touches are off gets no entry, so its later phases do nothing
        // either. A second begin for an id already down leaves the first one's claimers alone.
        if (m_enabled && m_touches.find(touchId) == m_touches.end()) {
            ActiveTouch& active = m_touches[touchId];
            active.touch = std::make_shared<Touch>(touchId, location);
            const std::shared_ptr<Touch> keep = active.touch;
            Touch* touch = keep.get();
            for (EventListenerTouchOneByOne* l : listenersInPriorityOrder()) {
                if (l->m_removed || !l->onTouchBegan) {
                    continue;
                }
                if (l->onTouchBegan(touch)) {
                    // Looked up again because the handler may have ended the touch or cleared the
                    // map; the claim is recorded only if both the touch and the listener survived
                    // the call.
                    auto it = m_touches.find(touchId);
                    if (it == m_touches.end() || l->m_removed) {
                        break;
                    }
                    it->second.claimers.push_back(l);
                    if (l->m_swallow) {
                        break;
                    }
                }
            }
        }
    } else {
        auto it = m_touches.find(touchId);
        if (it != m_touches.end()) {
            const std::shared_ptr<Touch> keep = it->second.touch;
            Touch* touch = keep.get();
            touch->moveTo(location);
            // Copy: a handler may remove listeners, which edits the claimer list.
            const std::vector<EventListenerTouchOneByOne*> claimers = it->second.claimers;
            if (phase != TouchPhase::Moved) {
                m_touches.erase(it); // ended before the handlers run, so none can end it twice
            }
            for (EventListenerTouchOneByOne* l : claimers) {
                if (l->m_removed) {
                    continue;
                }
                if (phase == TouchPhase::Moved && l->onTouchMoved) {
                    l->onTouchMoved(touch);
                } else if (phase == TouchPhase::Ended && l->onTouchEnded) {
                    l->onTouchEnded(touch);
                } else if (phase == TouchPhase::Cancelled && l->onTouchCancelled) {
                    l->onTouchCancelled(touch);
                }
            }
        }
    }
    --m_dispatching;
    if (m_dispatching == 0) {
        sweep();
    }
}

// Called only at dispatch depth zero: freeing a listener earlier could destroy the std::function
// being executed and leave stale pointers in the lists being walked.
void EventDispatcher::sweep() {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [](const std::unique_ptr<EventListenerTouchOneByOne>& l) {
                                         return l->m_removed;
                                     }),
                      m_listeners.end());
}

} // namespace Platform
