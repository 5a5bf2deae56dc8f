#pragma once
// 4x4 matrices for the renderer, column-major as GL expects. The world is
// left-handed: x right, y up, z forward (what a camera looks along).

#include <array>

#include "platform/core/math.h"

namespace furrow::desktop {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& o) const;
    // (x, y, z, 1) through the matrix, divided by w.
    Vec3 project(Vec3 p) const;
    Vec3 transformPoint(Vec3 p) const;  // without the division

    // A view from a camera at `eye` turned by `rotation`: camera space has x right, y up,
    // z forward (positive depth in front).
    static Mat4 view(Vec3 eye, Quat rotation);
    // Depth in front of the camera from `nearZ` to `farZ` maps to -1..1.
    static Mat4 perspective(float verticalFovDegrees, float aspect, float nearZ, float farZ);
    static Mat4 orthographic(float halfWidth, float halfHeight, float nearZ, float farZ);
};

Mat4 inverse(const Mat4& a);

}  // namespace furrow::desktop
