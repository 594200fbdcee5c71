/*
 * Builds 2D shapes as signed distance functions, each paired with a bounding box: the distance is
 * negative inside, zero on the edge and positive outside. The basic builders compute the distance
 * from coordinates, while the combining ones copy their operands' functions into a new one, so a
 * result does not depend on the operands staying alive. Nothing is sampled here; the work happens
 * when a caller evaluates the distance at a point. A change to a distance formula must keep the
 * box in step, since the two are computed separately.
 */
#include "assetgen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace AssetGen::Shapes {

namespace {

constexpr float kPi = 3.14159265358979f;

Shape make(std::function<float(float, float)> distance, float minX, float minY, float maxX,
           float maxY) {
    Shape s;
    s.distance = std::move(distance);
    s.minX = minX;
    s.minY = minY;
    s.maxX = maxX;
    s.maxY = maxY;
    return s;
}

} // namespace

Shape rect(float x, float y, float w, float h) {
    return roundRect(x, y, w, h, 0.0f);
}

Shape roundRect(float x, float y, float w, float h, float radius) {
    // Limits the radius to half the shorter side so hx and hy cannot go negative: w=10, h=4,
    // radius=3 gives r=2, hx=3, hy=0, and the distance at the centre is -2.
    const float r = std::min(radius, std::min(w, h) * 0.5f);
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float hx = w * 0.5f - r, hy = h * 0.5f - r;
    return make(
        [=](float px, float py) {
            const float qx = std::fabs(px - cx) - hx;
            const float qy = std::fabs(py - cy) - hy;
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // The root measures points beyond the inner box, the min term measures depth inside
            // it, and one of the two is always zero. Subtracting r then moves the edge outward and
            // rounds the corners.
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
        },
        x, y, x + w, y + h);
}

Shape circle(float cx, float cy, float radius) {
    return make([=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; },
                cx - radius, cy - radius, cx + radius, cy + radius);
}

Shape ellipse(float cx, float cy, float rx, float ry) {
    // Scaled-circle approximation; exact enough for soft decorations.
    const float k = std::min(rx, ry);
    return make(
        [=](float px, float py) {
            const float nx = (px - cx) / rx, ny = (py - cy) / ry;
            // Exact along the shorter axis but too small along the longer one: with rx=4 and ry=2,
            // a point 6 to the right of the centre gives (1.5 - 1) * 2 = 1, though the edge is 2
            // away. Both radii must be nonzero because they are divisors.
            return (std::sqrt(nx * nx + ny * ny) - 1.0f) * k;
        },
        cx - rx, cy - ry, cx + rx, cy + ry);
}

Shape polygon(const std::vector<Vec>& points) {
    // Reads the first point before looping, so the list must hold at least one.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return make(
        [points](float px, float py) {
            // Distance to the nearest edge, negative inside (even-odd winding).
            float best = 1e30f;
            bool inside = false;
            const size_t n = points.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Vec& a = points[i];
                const Vec& b = points[j];
                const float ex = b.x - a.x, ey = b.y - a.y;
                const float wx = px - a.x, wy = py - a.y;
                const float len2 = ex * ex + ey * ey;
                const float t =
                    len2 > 0.0f ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                // The vector to the closest point of the edge. Squared lengths are compared, so
                // one square root after the loop is enough.
                const float dx = wx - ex * t, dy = wy - ey * t;
                best = std::min(best, dx * dx + dy * dy);
                // Counts edges crossed by a ray going right from the point. Comparing one end with
                // the other in this way counts a corner lying exactly on the ray consistently, and
                // rejects horizontal edges before the division by b.y - a.y.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            const float d = std::sqrt(best);
            return inside ? -d : d;
        },
        minX, minY, maxX, maxY);
}

Shape star(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
    std::vector<Vec> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between outer and inner radius at equal angles, 36 degrees apart for 5
        // points. Subtracting 90 puts the first outer tip straight up when the rotation is 0,
        // since y points down. The count must be at least 1, or polygon gets an empty list.
        const float angle = (rotationDeg - 90.0f) * kPi / 180.0f + i * kPi / points;
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return polygon(corners);
}

Shape segment(float x0, float y0, float x1, float y1, float thickness) {
    const float h = thickness * 0.5f;
    return make(
        [=](float px, float py) {
            const float ex = x1 - x0, ey = y1 - y0;
            const float wx = px - x0, wy = py - y0;
            const float len2 = ex * ex + ey * ey;
            // Clamping t to the ends makes the caps round. When both ends coincide, t stays 0 and
            // the result is a disc of diameter thickness.
            const float t = len2 > 0.0f ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
            return std::hypot(wx - ex * t, wy - ey * t) - h;
        },
        std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h);
}

Shape grow(const Shape& s, float distance) {
    auto d = s.distance;
    // Lowering every distance moves the zero line outward, so growing a rect also rounds its
    // corners.
    return make([d, distance](float x, float y) { return d(x, y) - distance; }, s.minX - distance,
                s.minY - distance, s.maxX + distance, s.maxY + distance);
}

Shape outline(const Shape& s, float width) {
    auto d = s.distance;
    const float h = width * 0.5f;
    // A width of 4 keeps the points whose distance lies between -2 and 2. Half the band lies
    // outside the old edge, hence the box grows by h only.
    return make([d, h](float x, float y) { return std::fabs(d(x, y)) - h; }, s.minX - h, s.minY - h,
                s.maxX + h, s.maxY + h);
}

Shape translate(const Shape& s, float dx, float dy) {
    auto d = s.distance;
    // The sample point is moved back by the offset, while the box moves forward by it.
    return make([d, dx, dy](float x, float y) { return d(x - dx, y - dy); }, s.minX + dx,
                s.minY + dy, s.maxX + dx, s.maxY + dy);
}

Shape unite(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    // The smaller distance wins, so a point inside either shape is inside the union. Where the
    // shapes overlap, the value can understate the depth, which matters if the result is then
    // shrunk or outlined.
    return make([da, db](float x, float y) { return std::min(da(x, y), db(x, y)); },
                std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                std::max(a.maxY, b.maxY));
}

Shape intersect(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    // Inside only where both distances are negative. Operands with disjoint boxes give a box whose
    // minimum exceeds its maximum.
    return make([da, db](float x, float y) { return std::max(da(x, y), db(x, y)); },
                std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX),
                std::min(a.maxY, b.maxY));
}

Shape subtract(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    // Negating b's distance swaps its inside and outside. Cutting cannot extend a, so its box is
    // kept, even if the cut leaves less.
    return make([da, db](float x, float y) { return std::max(da(x, y), -db(x, y)); }, a.minX,
                a.minY, a.maxX, a.maxY);
}

} // namespace AssetGen::Shapes
