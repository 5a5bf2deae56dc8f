/*
 * Generates the unit meshes and works out how to scale them to a requested size. The shape
 * functions feed vertices and faces to a Builder, which normalises normals and settles the
 * winding, so they need not care which way round they list a face. buildShape() picks the shape
 * function and its subdivision from the level of detail; fitShape() is independent of it and
 * depends only on shape and size.
 */
#include "app/desktop/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace furrow::desktop {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class Builder {
public:
    // Any non-zero `n` will do, since it is normalised here. The returned index has 16 bits, so a
    // mesh can hold at most 65536 vertices.
    std::uint16_t vertex(Vec3 p, Vec3 n, float cap = 0) {
        n = n.normalized();
        mesh.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, cap});
        return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
    }
    // Keeps every triangle clockwise seen from the side its normals face.
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        auto p = [&](std::uint16_t i) {
            auto& v = mesh.vertices[i];
            // Capsule halves are moved half a unit apart for this test only. Unmoved, the two
            // equator rings coincide, the band between them has no area, and its winding could not
            // be told.
            return Vec3{v.x, v.y + v.cap * 0.5f, v.z};
        };
        auto n = [&](std::uint16_t i) {
            auto& v = mesh.vertices[i];
            return Vec3{v.nx, v.ny, v.nz};
        };
        Vec3 face = cross(p(b) - p(a), p(c) - p(a));
        // A face vector pointing against the summed normals means the order is reversed; swapping
        // two corners turns it round.
        if (dot(face, n(a) + n(b) + n(c)) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // The corners must follow the outline in either direction, because the split runs along the
    // diagonal from a to c.
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    ShapeMesh mesh;
};

ShapeMesh box() {
    Builder b;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets its own four corners so its normal stays flat across it: 24 vertices and 36
    // indices in all.
    for (Vec3 n : normals) {
        // Two axes across the face.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 v = cross(n, u);
        Vec3 c = n * 0.5f;
        auto corner = [&](float su, float sv) { return b.vertex(c + u * (0.5f * su) + v * (0.5f * sv), n); };
        // The four calls may run in any order, which only changes where the vertices are stored;
        // the quad uses the returned indices.
        b.quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
    return b.mesh;
}

// Both faces, so a plane shows from below too (a raised floor, a sign).
ShapeMesh plane() {
    Builder b;
    // The two sides cannot share vertices because their normals are opposite.
    for (float side : {1.f, -1.f}) {
        Vec3 n{0, side, 0};
        b.quad(b.vertex({-0.5f, 0, -0.5f}, n), b.vertex({0.5f, 0, -0.5f}, n), b.vertex({0.5f, 0, 0.5f}, n),
               b.vertex({-0.5f, 0, 0.5f}, n));
    }
    return b.mesh;
}

// A disc facing `n` at height y.
void disc(Builder& b, float y, Vec3 n, int segments) {
    std::uint16_t centre = b.vertex({0, y, 0}, n);
    std::uint16_t first = 0;
    for (int i = 0; i <= segments; ++i) {
        // The modulo makes the closing rim vertex repeat angle 0 exactly, so rounding leaves no
        // crack at the seam.
        float a = 2 * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        std::uint16_t v = b.vertex({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n);
        // Rim vertices are added one after another, so `v - 1` is the previous one; the first has
        // no predecessor and makes no triangle.
        if (i > 0)
            b.triangle(centre, static_cast<std::uint16_t>(v - 1), v);
        else
            first = v;
    }
    (void)first;
}

ShapeMesh cylinder(bool cone, int segments) {
    Builder b;
    // A cone's side leans in: its normal tilts up by the slope (radius 0.5 over height 1).
    float slope = cone ? 0.5f : 0.f;
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        Vec3 out{std::cos(a), 0, std::sin(a)};
        // For the cone the side runs along (-0.5, 1) in radius and height, and (1, 0.5) is
        // perpendicular to it: -0.5 + 0.5 = 0.
        Vec3 n{out.x, slope, out.z};
        std::uint16_t lo = b.vertex({0.5f * out.x, -0.5f, 0.5f * out.z}, n);
        // The cone's tip is repeated at every step so that each copy can carry the normal of its
        // own direction.
        std::uint16_t hi = cone ? b.vertex({0, 0.5f, 0}, n) : b.vertex({0.5f * out.x, 0.5f, 0.5f * out.z}, n);
        if (i > 0) {
            // Each step adds exactly two vertices, so the previous pair lies two indices back.
            // Adding another vertex per step would break this.
            auto pl = static_cast<std::uint16_t>(lo - 2), ph = static_cast<std::uint16_t>(hi - 2);
            if (cone)
                b.triangle(pl, lo, hi);
            else
                b.quad(pl, lo, hi, ph);
        }
    }
    // The ends have rim vertices of their own, since they need flat normals rather than the
    // side's. A cone has only the base.
    disc(b, -0.5f, {0, -1, 0}, segments);
    if (!cone) disc(b, 0.5f, {0, 1, 0}, segments);
    return b.mesh;
}

// A sphere 1 across; with `capsule` each half is tagged and the equator is doubled
// so the halves can be pulled apart into a capsule.
ShapeMesh sphere(bool capsule, int segments, int rings) {
    Builder b;  // rings: even, so the equator is a ring
    std::vector<std::vector<std::uint16_t>> grid;
    for (int r = 0; r <= rings; ++r) {
        float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        float y = 0.5f * std::cos(polar), radius = 0.5f * std::sin(polar);
        // The equator of a capsule appears twice: once for each half.
        int copies = capsule && r == rings / 2 ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            float cap = 0;
            // Upper rings and the first equator copy belong to the top half, the rest to the
            // bottom. A plain sphere keeps 0 and is never pulled apart.
            if (capsule) cap = r < rings / 2 || (r == rings / 2 && copy == 0) ? 1.f : -1.f;
            std::vector<std::uint16_t> row;
            for (int s = 0; s <= segments; ++s) {
                float a = 2 * kPi * static_cast<float>(s % segments) / static_cast<float>(segments);
                Vec3 p{radius * std::cos(a), y, radius * std::sin(a)};
                // The sphere is centred on the origin, so a position is also its outward
                // direction.
                row.push_back(b.vertex(p, p, cap));
            }
            grid.push_back(std::move(row));
        }
    }
    // Neighbouring rows are joined; with 10 rings there are 11 rows, or 12 for a capsule. The
    // first and last rows shrink to a point, so one triangle per step is enough there.
    for (std::size_t r = 0; r + 1 < grid.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            auto i = static_cast<std::size_t>(s);
            std::uint16_t a = grid[r][i], bb = grid[r][i + 1], c = grid[r + 1][i + 1], d = grid[r + 1][i];
            // Skip slivers at the poles.
            if (r == 0)
                b.triangle(a, c, d);
            else if (r + 2 == grid.size())
                b.triangle(a, bb, c);
            else
                b.quad(a, bb, c, d);
        }
    return b.mesh;
}

}  // namespace

ShapeMesh buildShape(MeshShape shape, ShapeDetail detail) {
    // Indexed by ShapeDetail, so the order must match the enum. Ring counts must stay even, or
    // sphere() has no ring at the equator.
    constexpr int kSegments[kShapeDetails] = {18, 10, 6, 5}, kRings[kShapeDetails] = {10, 6, 4, 2};
    int round = kSegments[static_cast<int>(detail)], rings = kRings[static_cast<int>(detail)];
    switch (shape) {
        case MeshShape::Box:
            return box();
        case MeshShape::Plane:
            return plane();
        case MeshShape::Cylinder:
            return cylinder(false, round);
        case MeshShape::Cone:
            return cylinder(true, round);
        case MeshShape::Sphere:
            return sphere(false, round, rings);
        case MeshShape::Capsule:
            return sphere(true, round, rings);
    }
    // Reached only by a value outside the enum.
    return box();
}

ShapeFit fitShape(MeshShape shape, Vec3 size) {
    switch (shape) {
        case MeshShape::Sphere:
            // Only the x size counts, so a sphere starts out round whatever the other two say.
            return {{size.x, size.x, size.x}, 0};
        case MeshShape::Capsule: {
            // Size (2, 5, 2) gives d = 2 and stretch (5 - 2) / 4 = 0.75. Scaled by 2, each half
            // moves out 1.5, and 2 + 3 makes the height 5. A height below the width clamps to no
            // stretch, and the tiny minimum keeps a zero width from dividing by zero.
            float d = std::max(size.x, 1e-6f);
            return {{size.x, d, size.z}, std::max(0.f, (size.y - d) / (2 * d))};
        }
        default:
            return {size, 0};
    }
}

}  // namespace furrow::desktop
