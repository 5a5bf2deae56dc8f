/*
 * Builds, combines and converts the quaternions that hold rotations, taking and giving degrees
 * while computing in radians. euler() chains three axisAngle() turns and eulerAngles() reads such
 * angles back. lookRotation() and fromTo() derive a rotation from directions, and a zero-length
 * direction gives the identity.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <numbers>

namespace furrow {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    // Quaternions store half the angle: 90 degrees about y gives y = w = 0.707.
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    return axisAngle(Vec3::up(), yDeg) * axisAngle(Vec3::right(), xDeg) * axisAngle(Vec3::forward(), zDeg);
}

// The right-hand factor turns first: (a * b) * v equals a * (b * v).
Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q * v * inverse(q) with fewer multiplications, which holds only for a unit quaternion.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.f;
    return v + t * w + cross(q, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return {};
    return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): q = Ry * Rx * Rz.
    float sinX = 2.f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin returns NaN.
    sinX = std::clamp(sinX, -1.f, 1.f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
    } else {
        // At x = +-90 the y and z turns share an axis, so z is set to 0 and y carries both:
        // euler(90, 50, 20) reads back as (90, 30, 0).
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
        ez = 0;
    }
    auto wrap = [](float d) { return d < 0 ? d + 360.f : d; };
    return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.length() < 1e-6f) return {};
    Vec3 r = cross(up, f);
    if (r.length() < 1e-6f) r = cross(Vec3::forward(), f);  // forward parallel to up
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times the component it solves first. Picking a large one keeps s
    // well away from zero; the identity has trace 3, so s = 4 and w = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::fromTo(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = dot(a, b);
    if (d > 0.999999f) return {};
    // Opposite directions have no unique axis and would leave cross and 1 + d near zero, so a half
    // turn about a perpendicular is used.
    if (d < -0.999999f) {
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.length() < 1e-6f) axis = cross(Vec3::up(), a);
        return axisAngle(axis, 180.f);
    }
    Vec3 c = cross(a, b);
    // Adding 1 to the dot product halves the angle once normalized: x onto y gives (0, 0, 1, 1), a
    // 90 degree turn about z.
    return Quat{c.x, c.y, c.z, 1.f + d}.normalized();
}

}  // namespace furrow
