/*
 * Turns directions and Euler angles into rotations and back, beside small stateless helpers for
 * floats, vectors and colours. Looking along a direction builds three perpendicular axes first,
 * then reads the quaternion off them, by the trace where it is positive and through glm otherwise.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tw::Math {

float Sin(float radians) { return std::sin(radians); }
float Cos(float radians) { return std::cos(radians); }

// With min above max the result is min, and a not-a-number value also gives min.
float Clamp(float value, float min, float max) { return std::max(min, std::min(value, max)); }

Vec3 NormalizedOrZero(const Vec3& v, float epsilon) {
    const float length = std::sqrt(SqrMagnitude(v));
    // Equality counts, so an epsilon of 0 still keeps the zero vector from being divided by its
    // length.
    if (length <= epsilon) {
        return Vec3(0.0f);
    }
    return v / length;
}

namespace {

// The rotation whose axes are the orthonormal basis (right, up, forward), from the trace of its
// matrix when it is positive (the usual case: forward not far behind +z); null otherwise.
bool QuatFromPositiveTrace(const Vec3& r, const Vec3& u, const Vec3& f, Quat& q) {
    const float trace = r.x + u.y + f.z;
    if (trace <= 0.0f) {
        return false;
    }
    // The trace is 4w² - 1, so s is 4w: no turn has trace 3, s = 4 and w = 1. A positive trace
    // keeps s above 2, well away from dividing by zero. LookRotationUp in Math4.h repeats these
    // operations in this order to match bit for bit.
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    const float inverse = 1.0f / s;
    q = Quat(0.25f * s, (u.z - f.y) * inverse, (f.x - r.z) * inverse, (r.y - u.x) * inverse);
    return true;
}

}  // namespace

Quat Detail::LookRotationFree(const Vec3& forward, const Vec3& up, float length) {
    // The caller has already ruled out a zero length.
    const Vec3 f = forward / length;
    Vec3 right = glm::cross(up, f);
    float rightLength = std::sqrt(SqrMagnitude(right));
    if (rightLength < 1e-6f) {
        // Looking straight up or down: any right axis perpendicular to forward serves.
        right = glm::cross(Vec3(0.0f, 0.0f, 1.0f), f);
        rightLength = std::sqrt(SqrMagnitude(right));
        // Still no length when forward lies along z and up is parallel to it; +x is then
        // perpendicular to forward.
        if (rightLength < 1e-6f) {
            right = Vec3(1.0f, 0.0f, 0.0f);
            rightLength = 1.0f;
        }
    }
    right /= rightLength;
    const Vec3 trueUp = glm::cross(f, right);
    Quat q;
    if (QuatFromPositiveTrace(right, trueUp, f, q)) {
        return q;
    }
    // Turns of 120 degrees or more land here, where w may be near zero; quat_cast divides by the
    // largest component instead.
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quat YawTowards(const Vec3& direction) {
    // Dropping y leads LookRotation to its yaw-only path; a vertical direction becomes zero and
    // gives the identity.
    return LookRotation(Vec3(direction.x, 0.0f, direction.z), Vec3(0.0f, 1.0f, 0.0f));
}

Quat FromEulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat yaw = glm::angleAxis(r.y, Vec3(0.0f, 1.0f, 0.0f));
    const Quat pitch = glm::angleAxis(r.x, Vec3(1.0f, 0.0f, 0.0f));
    const Quat roll = glm::angleAxis(r.z, Vec3(0.0f, 0.0f, 1.0f));
    return glm::normalize(yaw * pitch * roll);
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of yaw * pitch * roll.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can carry the sine just past 1, where asin would give not-a-number.
    const float sinPitch = Clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about a degree of straight up or down, yaw and roll turn about the same axis, so
        // roll stays 0 and yaw takes both: pitch 90, yaw 30, roll 10 comes back as 90, 20, 0.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return glm::degrees(Vec3(pitch, yaw, roll));
}

std::string ToString(const Rgba& color) {
    char text[96];
    // Text too long for the buffer is cut short, still terminated.
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", color.r, color.g, color.b, color.a);
    return text;
}

}  // namespace tw::Math
