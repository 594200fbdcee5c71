#pragma once

#include <memory>
#include <vector>

namespace Platform {

class Node;

namespace detail {

// Owns nodes that have no parent yet (just created) or no longer (just removed), until the
// end of the current director step. See Node for the ownership rules.
class ReleasePool {
public:
    static ReleasePool& instance();

    void add(Node* node);                   // takes ownership; a node already here is ignored
    std::unique_ptr<Node> take(Node* node); // gives ownership back, or nullptr if not here
    void add(std::unique_ptr<Node> node);
    bool contains(const Node* node) const;
    // Destroys everything held, including nodes that were added while draining.
    void drain();
    size_t size() const { return m_nodes.size(); }

private:
    std::vector<std::unique_ptr<Node>> m_nodes;
};

} // namespace detail
} // namespace Platform
