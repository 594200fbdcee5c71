/*
 * Implements the scene tree: ownership of children, geometry, life cycle and recursive drawing. A
 * parent owns its children through unique_ptr, while m_parent is a plain back pointer; addChild
 * takes a node out of the release pool and removeChild hands it back. Children stay sorted by
 * z-order, then arrival, which lets visit draw a whole level in one pass. Loops that call into
 * children's life cycle methods run over the copy from getChildren, since those calls may change
 * the list. Actions, timers and listeners live in the director's managers, registered with the
 * node as target.
 */
#include "platform/scene/Node.h"

#include "platform/base/Log.h"
#include "platform/resources/Renderer.h"
#include "platform/scene/Action.h"
#include "platform/scene/ActionManager.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/ReleasePool.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Platform {

namespace {

// One counter serves all parents, and a reordered node draws a new number, so a later insertion
// has the higher value.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

constexpr float kPi = 3.14159265358979323846f;

} // namespace

// The managers are fetched once and kept as plain pointers. They must exist before the first node
// is made and outlive the last one, as the destructor calls them.
Node::Node()
    : m_actionManager(Director::getInstance()->getActionManager()),
      m_scheduler(Director::getInstance()->getScheduler()),
      m_eventDispatcher(Director::getInstance()->getEventDispatcher()) {}

Node::~Node() {
    // A node dies either in its parent's child list, in the release pool or as a member of a
    // game object; in every case it must not leave entries behind in the managers.
    m_actionManager->removeAllActionsFromTarget(this);
    m_scheduler->unscheduleAllForTarget(this);
    m_eventDispatcher->removeEventListenersForTarget(this);
    // The negated string literal is false, so the assert fails on a non-null parent and prints the
    // text.
    assert(m_parent == nullptr || !"a node was destroyed while still a child");
    // Children die first, while this node is still whole.
    std::vector<std::unique_ptr<Node>> children;
    // The swap leaves m_children empty while the children are destroyed. Clearing their m_parent
    // first satisfies the assert in their own destructors and keeps them from reaching this
    // half-destroyed parent.
    children.swap(m_children);
    for (auto& child : children) {
        child->m_parent = nullptr;
    }
    children.clear();
}

Node* Node::create() {
    return (new Node)->autorelease();
}

Node* Node::autorelease() {
    // A node with a parent is already owned by it; putting it into the pool as well would give it
    // two owners.
    if (m_parent == nullptr) {
        detail::ReleasePool::instance().add(this);
    }
    return this;
}

// --- tree ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps a z-order that was set before the node had a parent.
    addChild(child, child != nullptr ? child->m_zOrder : 0);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (child != nullptr) {
        // Set before the node is added, because onEnter may run inside addChild and should see the
        // new tag.
        child->m_tag = tag;
    }
    addChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder) {
    if (child == nullptr) {
        log("Node", "addChild: no child given (was a picture missing?)");
        return;
    }
    if (child == this || child->m_parent != nullptr) {
        log("Node", "addChild: the node already has a parent; not added again");
        return;
    }
    // Walks up to the root. Without this check a node could own its own ancestor, and loops that
    // follow m_parent, such as the one in getScene, would not end.
    for (const Node* p = this; p != nullptr; p = p->m_parent) {
        if (p == child) {
            log("Node", "addChild: a node cannot become a child of its own descendant");
            return;
        }
    }
    std::unique_ptr<Node> owned = detail::ReleasePool::instance().take(child);
    if (!owned) {
        owned.reset(child); // made with new and never autoreleased: ownership passes here
    }
    // List entry and parent pointer are both in place before onEnter, so the child can use its
    // parent and siblings there. If this node is not running, the child enters later, from this
    // node's own onEnter.
    insertChild(std::move(owned), zOrder);
    child->m_parent = this;
    if (m_running) {
        child->onEnter();
    }
}

void Node::insertChild(std::unique_ptr<Node> child, int zOrder) {
    child->m_zOrder = zOrder;
    child->m_arrival = nextArrival();
    // Keep the list sorted by (z-order, arrival): the new child goes after every child whose
    // z-order is not greater.
    auto it =
        std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                         [](int z, const std::unique_ptr<Node>& n) { return z < n->m_zOrder; });
    // With z-orders 0, 0, 5, a new child of 0 goes in at index 2, before the 5. The vector may
    // reallocate, but the nodes themselves do not move.
    m_children.insert(it, std::move(child));
}

std::unique_ptr<Node> Node::detachChild(Node* child, bool cleanupChild) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const std::unique_ptr<Node>& n) { return n.get() == child; });
    if (it == m_children.end()) {
        return nullptr;
    }
    // The child leaves the stage while still attached, so its onExit can reach its parent.
    if (child->m_running) {
        child->onExit();
    }
    // Without cleanup the actions and timers stay registered, for a node that is to be added
    // again.
    if (cleanupChild) {
        child->cleanup();
    }
    // onExit may have changed the list; look the child up again.
    it = std::find_if(m_children.begin(), m_children.end(),
                      [child](const std::unique_ptr<Node>& n) { return n.get() == child; });
    if (it == m_children.end()) {
        return nullptr;
    }
    // Moving out leaves a null entry, which the erase removes at once; other code dereferences the
    // entries unchecked. With m_parent cleared, addChild accepts the node again.
    std::unique_ptr<Node> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    return owned;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (child == nullptr || child->m_parent != this) {
        return;
    }
    // Ownership goes to the pool instead of ending here, so a node can be removed from within one
    // of its own methods.
    detail::ReleasePool::instance().add(detachChild(child, cleanupChild));
}

// Unlike removeChild, this hands ownership to the caller; dropping the result destroys the node at
// once.
std::unique_ptr<Node> Node::releaseChild(Node* child, bool cleanupChild) {
    if (child == nullptr || child->m_parent != this) {
        return nullptr;
    }
    return detachChild(child, cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanupChild);
    } else {
        logf("Node", "removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
    // A copy is needed because removeChild erases from m_children during the loop.
    for (Node* child : getChildren()) {
        removeChild(child, cleanupChildren);
    }
}

void Node::removeFromParentAndCleanup(bool cleanupThis) {
    if (m_parent != nullptr) {
        m_parent->removeChild(this, cleanupThis);
    }
}

Node* Node::getChildByTag(int tag) const {
    // With duplicate tags, the first child in drawing order is found.
    for (const auto& child : m_children) {
        if (child->m_tag == tag) {
            return child.get();
        }
    }
    return nullptr;
}

std::vector<Node*> Node::getChildren() const {
    std::vector<Node*> result;
    result.reserve(m_children.size());
    for (const auto& child : m_children) {
        result.push_back(child.get());
    }
    return result;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (child == nullptr || child->m_parent != this) {
        return;
    }
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const std::unique_ptr<Node>& n) { return n.get() == child; });
    // The node only changes place, without onExit or onEnter. Even an unchanged z-order moves it
    // behind its equals in the list: for A, B at 0, reordering A to 0 gives B, A, so A is drawn
    // last.
    std::unique_ptr<Node> owned = std::move(*it);
    m_children.erase(it);
    insertChild(std::move(owned), zOrder);
}

void Node::setLocalZOrder(int zOrder) {
    if (m_parent != nullptr) {
        // The parent must move the entry too, since writing m_zOrder alone would break the sorting
        // that insertChild and visit rely on.
        m_parent->reorderChild(this, zOrder);
    } else {
        m_zOrder = zOrder;
    }
}

Scene* Node::getScene() {
    Node* root = this;
    while (root->m_parent != nullptr) {
        root = root->m_parent;
    }
    // Gives nullptr when the top node is not a Scene, as in a detached subtree.
    return dynamic_cast<Scene*>(root);
}

// --- geometry -----------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    m_position = position;
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}

AffineTransform Node::getNodeToParentTransform() const {
    // translate(position) * rotate(clockwise) * scale * translate(-anchor in points)
    const float radians = m_rotationDegrees * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float ax = m_anchor.x * m_contentSize.width;
    const float ay = m_anchor.y * m_contentSize.height;
    AffineTransform t;
    // (a, b) is where the node's x axis points and (c, d) its y axis. At 90 degrees and scale 1,
    // (a, b) is (0, -1): the x axis points down, which is clockwise with y up.
    t.a = c * m_scaleX;
    t.b = -s * m_scaleX;
    t.c = s * m_scaleY;
    t.d = c * m_scaleY;
    // Chosen so that the anchor point lands on m_position: an unrotated 60 x 20 node with a centre
    // anchor at (100, 50) gets (70, 40).
    t.tx = m_position.x - (t.a * ax + t.c * ay);
    t.ty = m_position.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p != nullptr; p = p->m_parent) {
        // The parent's transform goes on the left because it is applied after the child's. Nothing
        // is cached, so the cost grows with the depth.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's coordinates and covers this node's content size only, not its
    // children.
    return getNodeToParentTransform().applyToRect(
        Rect(0.0f, 0.0f, m_contentSize.width, m_contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& pointInScene) const {
    return getWorldToNodeTransform().apply(pointInScene);
}

Vec2 Node::convertToWorldSpace(const Vec2& pointInNode) const {
    return getNodeToWorldTransform().apply(pointInNode);
}

// --- actions and scheduling ---------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) {
        return nullptr;
    }
    return m_actionManager->addAction(std::move(action), this);
}

void Node::stopAllActions() {
    m_actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    m_actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    m_actionManager->removeActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return m_actionManager->numberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() {
    m_scheduler->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    m_scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key,
                    float intervalSec) {
    // Same call as in scheduleOnce but for the last flag; both register under this node and key,
    // which unschedule uses as well.
    m_scheduler->schedule(this, key, std::move(callback), intervalSec, false);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key,
                        float delaySec) {
    m_scheduler->schedule(this, key, std::move(callback), delaySec, true);
}

void Node::unschedule(const std::string& key) {
    m_scheduler->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return m_scheduler->isScheduled(this, key);
}

// Stops actions and timers in the whole subtree. Event listeners are left alone; the destructor
// removes those.
void Node::cleanup() {
    stopAllActions();
    m_scheduler->unscheduleAllForTarget(this);
    for (Node* child : getChildren()) {
        child->cleanup();
    }
}

// --- life cycle ---------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the loop, so a child added by another child's onEnter is entered by addChild at
    // once; the m_running test then keeps it from entering twice. An override must call this
    // version, or the children never enter.
    m_running = true;
    for (Node* child : getChildren()) {
        if (!child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    // Cleared first, so that a child added during the exit is not entered.
    m_running = false;
    for (Node* child : getChildren()) {
        if (child->m_running) {
            child->onExit();
        }
    }
}

EventDispatcher* Node::getEventDispatcher() const {
    return m_eventDispatcher;
}

// --- drawing ------------------------------------------------------------------------------

void Node::draw(detail::Renderer&, const AffineTransform&, const Color3B&, uint8_t) {}

void Node::visit(detail::Renderer& renderer, const AffineTransform& parentWorld,
                 const Color3B& parentColor, uint8_t parentOpacity) {
    // Hides the whole subtree, as the children are only reached from here.
    if (!m_visible) {
        return;
    }
    const AffineTransform world = parentWorld * getNodeToParentTransform();
    // Channels multiply as fractions of 255, rounded down: 200 under a parent of 128 gives 100,
    // and 255 leaves the other value unchanged.
    const Color3B color(static_cast<uint8_t>(parentColor.r * m_color.r / 255),
                        static_cast<uint8_t>(parentColor.g * m_color.g / 255),
                        static_cast<uint8_t>(parentColor.b * m_color.b / 255));
    const uint8_t opacity = static_cast<uint8_t>(parentOpacity * m_opacity / 255);
    // The children list can change only from callbacks, never while drawing; index anyway.
    size_t i = 0;
    // Relies on the sorted list: children with a negative z-order come first and are drawn behind
    // this node. The index carries on into the second loop, which draws the rest in front.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) {
        m_children[i]->visit(renderer, world, color, opacity);
    }
    draw(renderer, world, color, opacity);
    for (; i < m_children.size(); ++i) {
        m_children[i]->visit(renderer, world, color, opacity);
    }
}

} // namespace Platform
