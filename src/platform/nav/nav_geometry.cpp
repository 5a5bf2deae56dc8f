/*
 * Turns navigation surfaces and obstacles into world-space triangles with an area code each, ready
 * for a Recast build. Corners are transformed to world space first and slopes measured there, so
 * an object's rotation decides which faces can be walked on. Both shapes share the box builder;
 * obstacles block every face and also get a ground outline.
 */
#include "platform/nav/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/object.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/navigation.h"

namespace furrow {

namespace {

constexpr float kPi = 3.14159265358979f;

void addVertex(NavShapeGeometry& g, Vec3 v) {
    g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
}

void finishBounds(NavShapeGeometry& g) {
    // Without vertices the bounds keep their initial values.
    if (g.verts.empty()) return;
    for (int k = 0; k < 3; ++k) g.bmin[k] = g.bmax[k] = g.verts[k];
    for (std::size_t i = 0; i < g.verts.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            g.bmin[k] = std::min(g.bmin[k], g.verts[i + k]);
            g.bmax[k] = std::max(g.bmax[k], g.verts[i + k]);
        }
}

Vec3 vertex(const NavShapeGeometry& g, int i) {
    return {g.verts[3 * i], g.verts[3 * i + 1], g.verts[3 * i + 2]};
}

// Adds a quad (corners in cyclic order) as two triangles facing `outward`.
void addQuad(NavShapeGeometry& g, std::array<int, 4> q, Vec3 outward, float minUp, unsigned char walkArea) {
    Vec3 a = vertex(g, q[0]), b = vertex(g, q[1]), c = vertex(g, q[2]);
    // Recast takes cross(v1 - v0, v2 - v0) as a triangle's normal.
    Vec3 n = cross(b - a, c - a);
    // Swapping corners 1 and 3 reverses the winding: 0, 1, 2, 3 becomes 0, 3, 2, 1, still in
    // cyclic order.
    if (dot(n, outward) < 0) std::swap(q[1], q[3]);
    for (auto [i, j, k] : {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
        Vec3 tn = cross(vertex(g, j) - vertex(g, i), vertex(g, k) - vertex(g, i));
        float len = tn.length();
        if (len < 1e-9f) continue;  // degenerate (a flat box side)
        g.tris.insert(g.tris.end(), {i, j, k});
        // The normal's height over its length is the cosine of the slope. At a 45 degree limit
        // minUp is about 0.707, so a ramp at 0.9 is walkable and a wall at 0 is blocked. Exactly
        // one area goes in per triangle, keeping both arrays in step.
        g.areas.push_back(tn.y / len > minUp ? walkArea : kBlockedArea);
    }
}

NavShapeGeometry boxGeometry(const Object& o, Vec3 center, Vec3 size, float minUp, unsigned char walkArea) {
    NavShapeGeometry g;
    // A negative size would swap the corners' sides, so its absolute value is used.
    Vec3 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    for (int i = 0; i < 8; ++i) {
        Vec3 local{center.x + (i & 1 ? h.x : -h.x), center.y + (i & 2 ? h.y : -h.y),
                   center.z + (i & 4 ? h.z : -h.z)};
        addVertex(g, o.transformPoint(local));
    }
    Vec3 mid = o.transformPoint(center);
    const std::array<std::array<int, 4>, 6> faces{
        {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}}};
    for (auto& f : faces) {
        Vec3 faceMid = (vertex(g, f[0]) + vertex(g, f[1]) + vertex(g, f[2]) + vertex(g, f[3])) * 0.25f;
        // Outward runs from the box's middle to the face's, so the winding comes out right even
        // under a mirroring transform.
        addQuad(g, f, faceMid - mid, minUp, walkArea);
    }
    finishBounds(g);
    return g;
}

// The convex hull of the vertices projected on the ground plane (monotone chain).
std::vector<float> footprintOf(const NavShapeGeometry& g) {
    std::vector<std::pair<float, float>> pts;
    for (std::size_t i = 0; i < g.verts.size(); i += 3) pts.emplace_back(g.verts[i], g.verts[i + 2]);
    std::sort(pts.begin(), pts.end());
    // Corners above one another project to the same point; an upright box goes from 8 points to 4.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return {};
    auto turn = [](std::pair<float, float> o, std::pair<float, float> a, std::pair<float, float> b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    std::vector<std::pair<float, float>> hull(2 * pts.size());
    std::size_t k = 0;
    // Builds the lower chain from left to right, dropping points that make no left turn, which
    // includes those on a straight edge.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Builds the upper chain on the way back; t keeps it from removing points of the lower one.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The walk ends on its starting point, so the repeated last entry is cut off.
    hull.resize(k - 1);
    std::vector<float> out;
    for (auto [x, z] : hull) out.insert(out.end(), {x, 0.0f, z});
    return out;
}

}  // namespace

NavShapeGeometry surfaceGeometry(const NavSurface& s, float maxSlopeDegrees) {
    // Stopping at 89.9 degrees keeps minUp above zero, so walls and undersides never pass as
    // walkable.
    float minUp = std::cos(std::clamp(maxSlopeDegrees, 0.f, 89.9f) * kPi / 180.f);
    // Codes start at 1, leaving 0 free: area 2 becomes 3, and a negative area becomes 1.
    auto walkArea = static_cast<unsigned char>(1 + std::clamp(s.area, 0, kNavAreaCount - 1));
    const Object& o = s.object();
    if (s.shape == NavShape::Box) return boxGeometry(o, s.center, s.size, minUp, walkArea);
    NavShapeGeometry g;
    float hx = std::fabs(s.size.x) * 0.5f, hz = std::fabs(s.size.z) * 0.5f;
    for (Vec3 c : {Vec3{-hx, 0, -hz}, Vec3{hx, 0, -hz}, Vec3{hx, 0, hz}, Vec3{-hx, 0, hz}})
        addVertex(g, o.transformPoint(s.center + c));
    addQuad(g, {0, 1, 2, 3}, o.up(), minUp, walkArea);
    finishBounds(g);
    return g;
}

NavShapeGeometry obstacleGeometry(const NavObstacle& ob) {
    // No cosine exceeds 2, so not even the top of an obstacle is walkable.
    NavShapeGeometry g = boxGeometry(ob.object(), ob.center, ob.size, 2.0f, kBlockedArea);
    g.obstacle = true;
    g.footprint = footprintOf(g);
    return g;
}

}  // namespace furrow
