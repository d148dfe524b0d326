/*
 * Rotation maths on quaternions, with Euler angles in degrees at the edges. Products apply the
 * right-hand factor first, and quatFromEuler() and eulerFromQuat() rely on the same order of axes.
 * Rotations are expected to have unit length; a zero quaternion is turned into the identity where
 * a division would fail.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace spinville {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// The axis must have unit length. A quaternion holds half the angle: 90 degrees about y gives y
// and w of about 0.707 each.
Quat axisAngle(float ax, float ay, float az, float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}

// Angles in 0..360, as an editor shows them.
float wrapDegrees(float degrees) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270 in the next step.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which has to come out as 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Quat normalised(Quat q) {
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len <= 0) return {};
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// q must have unit length, as this formula does not divide by it.
Vec3 rotate(Quat q, Vec3 v) {
    // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part of q.
    Vec3 u{q.x, q.y, q.z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

Quat inverse(Quat q) {
    // Dividing by the squared length gives the true inverse even when q has drifted from unit
    // length.
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n <= 0) return {};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat quatFromEuler(Vec3 degrees) {
    // z first, then x, then y.
    return axisAngle(0, 1, 0, degrees.y) * axisAngle(1, 0, 0, degrees.x) *
           axisAngle(0, 0, 1, degrees.z);
}

Vec3 eulerFromQuat(Quat q) {
    q = normalised(q);
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    Vec3 e;
    // Near 90 degrees both arguments of the other two atan2 calls approach zero, so y and z could
    // no longer be told apart.
    if (std::fabs(sinX) < 0.99999f) {
        e.x = std::asin(sinX);
        e.y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        e.z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // Looking straight up or down: only y + z (or y - z) is defined; put it all into y.
        e.x = std::copysign(3.14159265358979323846f / 2.0f, sinX);
        e.y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        e.z = 0;
    }
    // Negative angles are wrapped, so a pitch of -30 is returned as 330.
    return {wrapDegrees(e.x * kRadToDeg), wrapDegrees(e.y * kRadToDeg),
            wrapDegrees(e.z * kRadToDeg)};
}

float lerpClamped(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

Quat nlerpClamped(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation. A negative dot product means b is the far one of the pair,
    // and blending towards it would turn the long way round.
    if (dot < 0) b = {-b.x, -b.y, -b.z, -b.w};
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    // A straight blend of two unit quaternions is usually shorter than 1, so its length has to be
    // restored.
    return normalised(r);
}

}  // namespace spinville
