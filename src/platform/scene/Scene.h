#pragma once

#include "platform/scene/Node.h"

namespace Platform {

// The root of a tree that the director shows. Its content size is the visible size at
// creation, its anchor the lower-left corner. The director owns the scene it runs.
class Scene : public Node {
public:
    Scene();
    static Scene* create();
};

} // namespace Platform
