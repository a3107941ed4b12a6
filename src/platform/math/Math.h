#pragma once
// Vectors, rotations and colours of the game world. World units are metres; +z is forward along
// the road, +x is to the right, +y is up. Screen positions are Vec2 in pixels.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour of four floats, each 0 to 1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const Rgba&) const = default;
};

namespace Math {

/// Single-precision sine and cosine, rounded to nearest.
float Sin(float radians);
float Cos(float radians);

inline float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
float Clamp(float value, float min, float max);

/// The identity rotation: facing +z with +y up.
inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

/// The rotation whose forward axis (+z) points along `forward`, with up as close to `up` as
/// possible. A zero forward gives the identity.
inline Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

/// A pure yaw whose forward axis points along the horizontal part of `direction`.
Quat YawTowards(const Vec3& direction);

/// Normalised linear blend of two rotations, t clamped to [0, 1], along the shorter arc.
inline Quat Nlerp(const Quat& from, const Quat& to, float t);

/// Rotation from Euler angles in degrees, applied as roll (z), then pitch (x), then yaw (y).
Quat FromEulerDegrees(const Vec3& degrees);
Vec3 ToEulerDegrees(const Quat& rotation);

/// `v` divided by its length, or zero when its length is `epsilon` or less.
Vec3 NormalizedOrZero(const Vec3& v, float epsilon = 0.00001f);

inline float SqrMagnitude(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

/// A colour as "RGBA(r, g, b, a)" with three decimals per component.
std::string ToString(const Rgba& color);

namespace Detail {

// A turn about +y only, for a forward direction on the ground (men on the road): from the half
// angles of the direction's own cosine and sine, one square root and one division.
inline Quat YawOnly(float x, float z, float length) {
    const float c = z / length;
    if (c > -0.9f) {
        const float halfCos = std::sqrt((1.0f + c) * 0.5f);
        return Quat(halfCos, 0.0f, (x / length) / (2.0f * halfCos), 0.0f);
    }
    const float halfSin = std::copysign(std::sqrt((1.0f - c) * 0.5f), x);
    return Quat((x / length) / (2.0f * halfSin), 0.0f, halfSin, 0.0f);
}

/// The general case of LookRotation: a forward off the ground or an up other than +y.
Quat LookRotationFree(const Vec3& forward, const Vec3& up, float length);

}  // namespace Detail

// The men's every-frame turns go through these two: defined here so that a crowd's loop runs them
// without a call per man (the same operations in the same order as anywhere else).
inline Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float length = std::sqrt(SqrMagnitude(forward));
    if (!(length > 1e-12f)) {
        return Identity();
    }
    if (forward.y == 0.0f && up == Vec3(0.0f, 1.0f, 0.0f)) {
        return Detail::YawOnly(forward.x, forward.z, length);
    }
    return Detail::LookRotationFree(forward, up, length);
}

inline Quat Nlerp(const Quat& from, const Quat& to, float t) {
    t = Clamp01(t);
    Quat target = to;
    if (glm::dot(from, to) < 0.0f) {
        target = -to;
    }
    Quat blended(from.w + (target.w - from.w) * t, from.x + (target.x - from.x) * t,
                 from.y + (target.y - from.y) * t, from.z + (target.z - from.z) * t);
    const float length = std::sqrt(glm::dot(blended, blended));
    if (length < 1e-12f) {
        return Identity();
    }
    return blended / length;
}

}  // namespace Math
}  // namespace tw
