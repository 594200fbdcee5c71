#pragma once

#include "platform/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Action;
class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;

namespace detail {
class Renderer;
}

// A node of the scene graph.
//
// Ownership. A parent owns its children. Nodes are made on the heap by a static create()
// (or by new followed by autorelease()); such a node waits in the director's release pool,
// owned by the pool, until addChild takes it over. A node still in the pool when the current
// director step ends is destroyed then, so a node made and never added does not leak.
// removeChild / removeFromParent hand the node back to the pool: it stays valid until the end
// of the current step (so a button may remove its own dialog from inside its callback) and
// can be added again before then. Everything else (views, states, tests) keeps plain pointers
// and must forget them when it removes the node. A node may also be a plain member of a game
// object (a helper that is "a node" but never shown); such a node is never added to a parent.
//
// Coordinates. Design units, y up. The node's own space has its origin at the lower-left
// corner of its content box; position places the anchor point (a fraction of the content
// size) in the parent's space; scale, then rotation (degrees, clockwise as drawn) turn the
// node around its anchor.
//
// Drawing order. Children are drawn in ascending z-order, ties in the order they were added
// (reorderChild counts as adding again); children with negative z-order before their parent,
// the others after it. Colour and opacity always cascade: what is drawn is the node's own
// colour and opacity multiplied by those of all its ancestors.
//
// Managers. A node registers its actions, schedules and touch listeners with the managers of
// the director it was made under, which it keeps from its construction on; its destructor
// takes its entries out of those same managers.
class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // An empty node in the release pool (see above).
    static Node* create();

    // Puts a node made with new into the release pool; returns it.
    Node* autorelease();

    // --- tree -------------------------------------------------------------------------
    // Takes ownership of child (out of the pool, or of a node made with new). A child that
    // already has a parent, nullptr, or this node itself is refused with a log line.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // Cleanup stops the actions and schedules of the child and its whole subtree.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    // Removes child and hands it to the caller instead of the pool, for a holder that keeps
    // a node off screen across steps (give it back with addChild(owned.release())).
    std::unique_ptr<Node> releaseChild(Node* child, bool cleanup = false);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // The first child (in drawing order) with the tag, or nullptr.
    Node* getChildByTag(int tag) const;
    // Children in drawing order.
    std::vector<Node*> getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    void reorderChild(Node* child, int zOrder);
    // The scene at the root of this node's tree, or nullptr.
    Scene* getScene();

    int getLocalZOrder() const { return m_zOrder; }
    void setLocalZOrder(int zOrder);
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // --- geometry ---------------------------------------------------------------------
    const Vec2& getPosition() const { return m_position; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    const Vec2& getAnchorPoint() const { return m_anchor; }
    void setAnchorPoint(const Vec2& anchor) { m_anchor = anchor; }
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& size);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    float getScale() const { return m_scaleX; }
    void setScale(float scale) { m_scaleX = m_scaleY = scale; }
    void setScale(float scaleX, float scaleY) {
        m_scaleX = scaleX;
        m_scaleY = scaleY;
    }
    void setScaleX(float scaleX) { m_scaleX = scaleX; }
    void setScaleY(float scaleY) { m_scaleY = scaleY; }
    float getRotation() const { return m_rotationDegrees; }
    void setRotation(float degrees) { m_rotationDegrees = degrees; }

    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    const Color3B& getColor() const { return m_color; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }

    // Own space to the parent's space, and to the scene's (the root's) space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // The content box in the parent's space, rotation and scale included.
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& pointInScene) const;
    Vec2 convertToWorldSpace(const Vec2& pointInNode) const;

    // --- actions and scheduling -------------------------------------------------------
    // Takes the action (nullptr is ignored) and returns it for stopAction. Actions of a node
    // that is not running (not in the shown scene, or removed without cleanup) wait until it
    // runs again.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    size_t getNumberOfRunningActions() const;

    // update(dt) is called every director step while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // A named callback every intervalSec (0: every step) while the node is running; a
    // second schedule with the same key replaces the first.
    void schedule(std::function<void(float)> callback, const std::string& key,
                  float intervalSec = 0.0f);
    // The same, called once after delaySec.
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delaySec);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // Stops the actions and schedules of this node and all its descendants.
    void cleanup();

    // --- life cycle -------------------------------------------------------------------
    // Called when the node joins / leaves the shown scene (or its tree does). Overrides must
    // call the base version.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }

    EventDispatcher* getEventDispatcher() const;

    // --- drawing (core and backends) --------------------------------------------------
    // Emits this node's own quads; world maps the node's space to the scene.
    virtual void draw(detail::Renderer& renderer, const AffineTransform& world,
                      const Color3B& color, uint8_t opacity);
    // Visits the subtree in drawing order, skipping invisible nodes.
    void visit(detail::Renderer& renderer, const AffineTransform& parentWorld,
               const Color3B& parentColor, uint8_t parentOpacity);

private:
    void insertChild(std::unique_ptr<Node> child, int zOrder);
    std::unique_ptr<Node> detachChild(Node* child, bool cleanup);

    // The director's managers, which outlive every node.
    ActionManager* const m_actionManager;
    Scheduler* const m_scheduler;
    EventDispatcher* const m_eventDispatcher;

    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children; // kept in drawing order
    int m_zOrder = 0;
    uint64_t m_arrival = 0;
    int m_tag = -1;
    std::string m_name;
    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotationDegrees = 0.0f;
    bool m_visible = true;
    bool m_running = false;
    Color3B m_color;
    uint8_t m_opacity = 255;
};

// The tag a node has until it is given one.
constexpr int kInvalidTag = -1;

} // namespace Platform
