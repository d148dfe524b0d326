#pragma once
// Small vector and rotation maths for scene transforms and camera glides.

namespace spinville {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Rotation as a unit quaternion.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

Quat operator*(Quat a, Quat b);  // a then b applied as a*b (b first)
Vec3 rotate(Quat q, Vec3 v);
Quat inverse(Quat q);

// Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quat quatFromEuler(Vec3 degrees);
Vec3 eulerFromQuat(Quat q);

// a + (b - a) * t with t clamped to 0..1.
float lerpClamped(float a, float b, float t);

// Normalised linear interpolation of rotations, t clamped to 0..1; takes the short way round.
Quat nlerpClamped(Quat a, Quat b, float t);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace spinville
