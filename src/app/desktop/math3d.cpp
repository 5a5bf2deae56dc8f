/*
 * Builds the renderer's view and projection matrices, and applies or inverts them. Points are
 * column vectors, so in a * b the matrix b acts first, and a view-projection is the projection
 * times the view. Both projections put the near plane at depth -1 and the far plane at +1.
 */
#include "app/desktop/math3d.h"

#include <cmath>
#include <numbers>

namespace furrow::desktop {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
            r.at(rr, c) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// A w within 1e-12 of zero becomes +1e-12, which avoids a division by zero. Behind a perspective
// camera w is negative and the point comes out mirrored, so check its depth first.
Vec3 Mat4::project(Vec3 p) const {
    Vec3 v = transformPoint(p);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return v / w;
}

Mat4 Mat4::view(Vec3 eye, Quat rotation) {
    Vec3 r = rotation * Vec3::right(), u = rotation * Vec3::up(), f = rotation * Vec3::forward();
    Mat4 v;
    // The rows are the camera's axes, which undoes its rotation; the last column brings the eye to
    // the origin.
    v.at(0, 0) = r.x, v.at(0, 1) = r.y, v.at(0, 2) = r.z, v.at(0, 3) = -dot(r, eye);
    v.at(1, 0) = u.x, v.at(1, 1) = u.y, v.at(1, 2) = u.z, v.at(1, 3) = -dot(u, eye);
    v.at(2, 0) = f.x, v.at(2, 1) = f.y, v.at(2, 2) = f.z, v.at(2, 3) = -dot(f, eye);
    return v;
}

Mat4 Mat4::perspective(float fov, float aspect, float n, float f) {
    float t = 1.f / std::tan(fov * std::numbers::pi_v<float> / 360.f);
    Mat4 p;
    p.m.fill(0);
    p.at(0, 0) = t / aspect;
    p.at(1, 1) = t;
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2.f * f * n / (f - n);
    // Puts the depth in w. With n = 1 and f = 3, z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives (6 -
    // 3) / 3 = 1.
    p.at(3, 2) = 1;
    return p;
}

Mat4 Mat4::orthographic(float hw, float hh, float n, float f) {
    Mat4 p;
    p.at(0, 0) = 1.f / hw;
    p.at(1, 1) = 1.f / hh;
    p.at(2, 2) = 2.f / (f - n);
    p.at(2, 3) = -(f + n) / (f - n);
    return p;
}

Mat4 inverse(const Mat4& a) {
    // Gauss-Jordan on a copy; the renderer only inverts well-formed view-projections.
    float m[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) m[r][c] = c < 4 ? a.at(r, c) : (c - 4 == r ? 1.f : 0.f);
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        // The matrix is singular; the caller gets the identity and no other sign of it.
        if (std::fabs(m[pivot][c]) < 1e-20f) return Mat4{};
        for (int k = 0; k < 8; ++k) std::swap(m[c][k], m[pivot][k]);
        float d = m[c][c];
        for (int k = 0; k < 8; ++k) m[c][k] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            float f = m[r][c];
            for (int k = 0; k < 8; ++k) m[r][k] -= f * m[c][k];
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = m[r][c + 4];
    return out;
}

}  // namespace furrow::desktop
