#pragma once
// Vectors, rotations and colours of the game world. World units are metres; +z is forward along
// the road, +x is to the right, +y is up. Screen positions are Vec2 in pixels.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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

float Clamp01(float value);
float Clamp(float value, float min, float max);

/// The identity rotation: facing +z with +y up.
inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

/// The rotation whose forward axis (+z) points along `forward`, with up as close to `up` as
/// possible. A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

/// A pure yaw whose forward axis points along the horizontal part of `direction`.
Quat YawTowards(const Vec3& direction);

/// Normalised linear blend of two rotations, t clamped to [0, 1], along the shorter arc.
Quat Nlerp(const Quat& from, const Quat& to, float t);

/// Rotation from Euler angles in degrees, applied as roll (z), then pitch (x), then yaw (y).
Quat FromEulerDegrees(const Vec3& degrees);
Vec3 ToEulerDegrees(const Quat& rotation);

/// `v` divided by its length, or zero when its length is `epsilon` or less.
Vec3 NormalizedOrZero(const Vec3& v, float epsilon = 0.00001f);

float SqrMagnitude(const Vec3& v);

/// A colour as "RGBA(r, g, b, a)" with three decimals per component.
std::string ToString(const Rgba& color);

}  // namespace Math
}  // namespace tw
