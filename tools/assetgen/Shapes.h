#pragma once

#include "assetgen/Canvas.h"

#include <vector>

namespace AssetGen {

struct Vec {
    float x = 0.0f, y = 0.0f;
};

// Shape builders, all in drawing units with y down.
namespace Shapes {

Shape rect(float x, float y, float w, float h);
Shape roundRect(float x, float y, float w, float h, float radius);
Shape circle(float cx, float cy, float radius);
Shape ellipse(float cx, float cy, float rx, float ry);
// A closed polygon; its points in order (either direction).
Shape polygon(const std::vector<Vec>& points);
// A star of n points around (cx, cy).
Shape star(float cx, float cy, float outer, float inner, int points, float rotationDeg = 0.0f);
// A line segment of the given thickness with round ends.
Shape segment(float x0, float y0, float x1, float y1, float thickness);

// Grows (positive) or shrinks (negative) a shape by a distance.
Shape grow(const Shape& s, float distance);
// The band of the given width centred on the outline.
Shape outline(const Shape& s, float width);
Shape translate(const Shape& s, float dx, float dy);
Shape unite(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);

} // namespace Shapes
} // namespace AssetGen
