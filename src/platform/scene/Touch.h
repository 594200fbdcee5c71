#pragma once

#include "platform/base/Geometry.h"

namespace Platform {

// One finger (or the mouse) on the screen. Points are in design units of the scene, y up.
class Touch {
public:
    Touch(int id, const Vec2& location)
        : m_id(id), m_start(location), m_previous(location), m_location(location) {}

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }

    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_location;
};

} // namespace Platform
