#include "platform/scene/ReleasePool.h"

#include "platform/scene/Node.h"

#include <algorithm>

namespace Platform::detail {

ReleasePool& ReleasePool::instance() {
    // Never destroyed: nodes may be released from static destructors at exit.
    static ReleasePool* pool = new ReleasePool;
    return *pool;
}

void ReleasePool::add(Node* node) {
    if (node == nullptr || contains(node)) {
        return;
    }
    m_nodes.emplace_back(node);
}

void ReleasePool::add(std::unique_ptr<Node> node) {
    if (node) {
        m_nodes.push_back(std::move(node));
    }
}

std::unique_ptr<Node> ReleasePool::take(Node* node) {
    // Recently added nodes are at the back: search from there.
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        if (it->get() == node) {
            std::unique_ptr<Node> owned = std::move(*it);
            m_nodes.erase(std::next(it).base());
            return owned;
        }
    }
    return nullptr;
}

bool ReleasePool::contains(const Node* node) const {
    return std::any_of(m_nodes.begin(), m_nodes.end(),
                       [node](const std::unique_ptr<Node>& n) { return n.get() == node; });
}

void ReleasePool::drain() {
    // A destructor may release further nodes; keep going until nothing is left.
    while (!m_nodes.empty()) {
        std::vector<std::unique_ptr<Node>> batch;
        batch.swap(m_nodes);
        batch.clear();
    }
}

} // namespace Platform::detail
