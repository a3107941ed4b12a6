#pragma once
// The vector maths of Math.h for four points or rotations at once: the same float operations in the
// same order as the one-at-a-time versions (and as glm's), lane by lane, so each lane's result is
// bit for bit the one-at-a-time result. Where the one-at-a-time version would branch off to a rare
// case, the lane is marked instead, for the caller to work that one out the usual way.

#include "platform/math/Float4.h"
#include "platform/math/Math.h"

namespace tw::Math {

/// Four points or directions stored back, a lane each, to be read one man at a time.
struct Vec3Lanes {
    float x[4];
    float y[4];
    float z[4];
    Vec3 operator[](int lane) const { return Vec3(x[lane], y[lane], z[lane]); }
};
inline Vec3Lanes StoreLanes(const Vec3x4& v) {
    Vec3Lanes lanes;
    Store(v.x, lanes.x);
    Store(v.y, lanes.y);
    Store(v.z, lanes.z);
    return lanes;
}

/// Four rotations stored back, a lane each.
struct QuatLanes {
    float w[4];
    float x[4];
    float y[4];
    float z[4];
    Quat operator[](int lane) const { return Quat(w[lane], x[lane], y[lane], z[lane]); }
};
inline QuatLanes StoreLanes(const Quatx4& q) {
    QuatLanes lanes;
    Store(q.w, lanes.w);
    Store(q.x, lanes.x);
    Store(q.y, lanes.y);
    Store(q.z, lanes.z);
    return lanes;
}

/// Vec3(m * Vec4(p, 1)) for four points.
inline Vec3x4 TransformPoints(const Mat4& m, const Vec3x4& p) {
    const Float4 one = Splat(1.0f);
    const auto row = [&](int i) {
        return (Splat(m[0][i]) * p.x + Splat(m[1][i]) * p.y) + (Splat(m[2][i]) * p.z + Splat(m[3][i]) * one);
    };
    return {row(0), row(1), row(2)};
}

inline Float4 SqrMagnitude(const Vec3x4& v) {
    return (v.x * v.x + v.y * v.y) + v.z * v.z;
}

inline Vec3x4 Cross(const Vec3x4& a, const Vec3x4& b) {
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}

/// glm::dot of four pairs of rotations.
inline Float4 Dot(const Quatx4& a, const Quatx4& b) {
    return (a.w * b.w + a.x * b.x) + (a.y * b.y + a.z * b.z);
}

/// p * q for one rotation p and four rotations q.
inline Quatx4 Multiply(const Quat& p, const Quatx4& q) {
    const Float4 pw = Splat(p.w);
    const Float4 px = Splat(p.x);
    const Float4 py = Splat(p.y);
    const Float4 pz = Splat(p.z);
    return {pw * q.w - px * q.x - py * q.y - pz * q.z, pw * q.x + px * q.w + py * q.z - pz * q.y,
            pw * q.y + py * q.w + pz * q.x - px * q.z, pw * q.z + pz * q.w + px * q.y - py * q.x};
}

/// glm::normalize of four rotations. `rare` gains the lanes without a length (glm gives the identity).
inline Quatx4 Normalize(const Quatx4& q, Mask4& rare) {
    const Float4 length = Sqrt(Dot(q, q));
    rare = rare | (length <= Splat(0.0f));
    const Float4 inverse = Splat(1.0f) / length;
    return {q.w * inverse, q.x * inverse, q.y * inverse, q.z * inverse};
}

/// LookRotation(forward) (up +y) of four forwards that point off the ground. `rare` gains the lanes
/// that take another way there: no length, on the ground, straight up or down, or far behind.
inline Quatx4 LookRotationUp(const Vec3x4& forward, Mask4& rare) {
    const Float4 zero = Splat(0.0f);
    const Float4 one = Splat(1.0f);
    const Float4 length = Sqrt(SqrMagnitude(forward));
    rare = rare | !(length > Splat(1e-12f)) | (forward.y == zero);
    const Vec3x4 f{forward.x / length, forward.y / length, forward.z / length};
    const Vec3x4 up{zero, one, zero};
    Vec3x4 right = Cross(up, f);
    const Float4 rightLength = Sqrt(SqrMagnitude(right));
    rare = rare | (rightLength < Splat(1e-6f));
    right = {right.x / rightLength, right.y / rightLength, right.z / rightLength};
    const Vec3x4 trueUp = Cross(f, right);
    const Float4 trace = right.x + trueUp.y + f.z;
    rare = rare | (trace <= zero);
    const Float4 s = Sqrt(trace + one) * Splat(2.0f);
    const Float4 inverse = one / s;
    return {Splat(0.25f) * s, (trueUp.z - f.y) * inverse, (f.x - right.z) * inverse,
            (right.y - trueUp.x) * inverse};
}

/// LookRotation(forward) (up +y) of four forwards on the ground, a turn about +y only, from the half
/// angle's cosine or, far behind, its sine. `rare` gains the lanes that take another way there: no
/// length or off the ground.
inline Quatx4 LookRotationGround(const Vec3x4& forward, Mask4& rare) {
    const Float4 zero = Splat(0.0f);
    const Float4 one = Splat(1.0f);
    const Float4 half = Splat(0.5f);
    const Float4 two = Splat(2.0f);
    const Float4 length = Sqrt(SqrMagnitude(forward));
    rare = rare | !(length > Splat(1e-12f)) | !(forward.y == zero);
    const Float4 c = forward.z / length;
    const Float4 sine = forward.x / length;
    const Mask4 ahead = c > Splat(-0.9f);
    const Float4 halfCos = Sqrt((one + c) * half);
    const Float4 halfSin = CopySign(Sqrt((one - c) * half), forward.x);
    return {Select(ahead, halfCos, sine / (two * halfSin)), zero,
            Select(ahead, sine / (two * halfCos), halfSin), zero};
}

/// Nlerp(from, to, t) of four pairs, t already in [0, 1]. `rare` gains the lanes whose blend has no
/// length (Nlerp gives the identity).
inline Quatx4 Nlerp(const Quatx4& from, const Quatx4& to, float t, Mask4& rare) {
    const Float4 zero = Splat(0.0f);
    const Mask4 flip = Dot(from, to) < zero;
    const Quatx4 target{Select(flip, -to.w, to.w), Select(flip, -to.x, to.x), Select(flip, -to.y, to.y),
                        Select(flip, -to.z, to.z)};
    const Float4 weight = Splat(t);
    const Quatx4 blended{from.w + (target.w - from.w) * weight, from.x + (target.x - from.x) * weight,
                         from.y + (target.y - from.y) * weight, from.z + (target.z - from.z) * weight};
    const Float4 length = Sqrt(Dot(blended, blended));
    rare = rare | (length < Splat(1e-12f));
    return {blended.w / length, blended.x / length, blended.y / length, blended.z / length};
}

}  // namespace tw::Math
