#pragma once
// A transform's matrix worked on a column of four floats at a time: the very float operations of
// glm's translate, mat4_cast, scale and matrix product, in the same order, lane by lane, so every
// bit of the result (signed zeros and infinities included) is the one glm gives, and a not-a-number
// is one where glm's is (which of two meeting ones passes on is the compiler's pick of operand
// order, for glm's code as for this). The multiplications by the zeros and ones of the identity
// stay: they are what turn a negative zero or an infinity of one coordinate into the bits of others.

#include "platform/math/Float4.h"
#include "platform/math/Math.h"

namespace tw::Math {

/// A 4x4 matrix as its four columns.
struct Mat4Columns {
    Float4 column[4];
};

inline Mat4Columns LoadColumns(const Mat4& m) {
    return {Load(&m[0][0]), Load(&m[1][0]), Load(&m[2][0]), Load(&m[3][0])};
}

inline void StoreColumns(const Mat4Columns& m, Mat4& out) {
    for (int j = 0; j < 4; ++j) {
        Store(m.column[j], &out[j][0]);
    }
}

/// a * b: each column of b weighs a's columns, summed from the first to the last, as glm's product.
inline Mat4Columns Multiply(const Mat4Columns& a, const Mat4Columns& b) {
    const auto weighed = [&a](Float4 weights) {
        return a.column[0] * Broadcast<0>(weights) + a.column[1] * Broadcast<1>(weights) +
               a.column[2] * Broadcast<2>(weights) + a.column[3] * Broadcast<3>(weights);
    };
    return {weighed(b.column[0]), weighed(b.column[1]), weighed(b.column[2]), weighed(b.column[3])};
}

/// glm::mat4_cast(rotation).
inline Mat4Columns RotationColumns(const Quat& q) {
    const float qxx = q.x * q.x;
    const float qyy = q.y * q.y;
    const float qzz = q.z * q.z;
    const float qxz = q.x * q.z;
    const float qxy = q.x * q.y;
    const float qyz = q.y * q.z;
    const float qwx = q.w * q.x;
    const float qwy = q.w * q.y;
    const float qwz = q.w * q.z;
    return {Lanes(1.0f - 2.0f * (qyy + qzz), 2.0f * (qxy + qwz), 2.0f * (qxz - qwy), 0.0f),
            Lanes(2.0f * (qxy - qwz), 1.0f - 2.0f * (qxx + qzz), 2.0f * (qyz + qwx), 0.0f),
            Lanes(2.0f * (qxz + qwy), 2.0f * (qyz - qwx), 1.0f - 2.0f * (qxx + qyy), 0.0f),
            Lanes(0.0f, 0.0f, 0.0f, 1.0f)};
}

/// glm::scale(glm::translate(Mat4(1), position) * glm::mat4_cast(rotation), scale): the matrix of a
/// position, rotation and scale relative to the parent.
inline Mat4Columns LocalColumns(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const Float4 x = Lanes(1.0f, 0.0f, 0.0f, 0.0f);
    const Float4 y = Lanes(0.0f, 1.0f, 0.0f, 0.0f);
    const Float4 z = Lanes(0.0f, 0.0f, 1.0f, 0.0f);
    const Float4 w = Lanes(0.0f, 0.0f, 0.0f, 1.0f);
    const Mat4Columns translation{
        {x, y, z, x * Splat(position.x) + y * Splat(position.y) + z * Splat(position.z) + w}};
    const Mat4Columns turned = Multiply(translation, RotationColumns(rotation));
    return {turned.column[0] * Splat(scale.x), turned.column[1] * Splat(scale.y),
            turned.column[2] * Splat(scale.z), turned.column[3]};
}

}  // namespace tw::Math
