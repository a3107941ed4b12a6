#pragma once
// Four floats worked on at once, lane by lane: each lane gets exactly the rounding that the same
// operation on one float gets, so a loop over many objects can do four of them per step and still
// give the results that doing them one by one gives.

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

#if defined(__SSE2__)

/// Four lanes of a float.
struct Float4 {
    __m128 v;
};

/// Four lanes of a comparison: all bits set where it holds.
struct Mask4 {
    __m128 v;
};

inline Float4 Splat(float value) {
    return {_mm_set1_ps(value)};
}
inline Float4 Lanes(float a, float b, float c, float d) {
    return {_mm_setr_ps(a, b, c, d)};
}
inline Float4 Load(const float in[4]) {
    return {_mm_loadu_ps(in)};
}
inline void Store(Float4 value, float out[4]) {
    _mm_storeu_ps(out, value.v);
}
/// Lane `LANE` of `value` in every lane.
template <int LANE>
inline Float4 Broadcast(Float4 value) {
    return {_mm_shuffle_ps(value.v, value.v, _MM_SHUFFLE(LANE, LANE, LANE, LANE))};
}

inline Float4 operator+(Float4 a, Float4 b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline Float4 operator-(Float4 a, Float4 b) {
    return {_mm_sub_ps(a.v, b.v)};
}
inline Float4 operator*(Float4 a, Float4 b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline Float4 operator/(Float4 a, Float4 b) {
    return {_mm_div_ps(a.v, b.v)};
}
/// The sign flipped, as unary minus does (zero becomes negative zero).
inline Float4 operator-(Float4 a) {
    return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))};
}
inline Float4 Sqrt(Float4 a) {
    return {_mm_sqrt_ps(a.v)};
}

inline Mask4 operator<(Float4 a, Float4 b) {
    return {_mm_cmplt_ps(a.v, b.v)};
}
inline Mask4 operator<=(Float4 a, Float4 b) {
    return {_mm_cmple_ps(a.v, b.v)};
}
inline Mask4 operator>(Float4 a, Float4 b) {
    return {_mm_cmpgt_ps(a.v, b.v)};
}
inline Mask4 operator==(Float4 a, Float4 b) {
    return {_mm_cmpeq_ps(a.v, b.v)};
}
inline Mask4 operator|(Mask4 a, Mask4 b) {
    return {_mm_or_ps(a.v, b.v)};
}
/// Where the comparison does not hold (also where a lane is not a number).
inline Mask4 operator!(Mask4 a) {
    return {_mm_xor_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(-1)))};
}

/// `whenTrue` in the lanes where `mask` holds, `whenFalse` in the others.
inline Float4 Select(Mask4 mask, Float4 whenTrue, Float4 whenFalse) {
    return {_mm_or_ps(_mm_and_ps(mask.v, whenTrue.v), _mm_andnot_ps(mask.v, whenFalse.v))};
}
/// One bit per lane, lane 0 lowest: where the mask holds.
inline int LaneBits(Mask4 mask) {
    return _mm_movemask_ps(mask.v);
}
/// The size of `magnitude` with the sign of `sign`, as std::copysign gives.
inline Float4 CopySign(Float4 magnitude, Float4 sign) {
    const __m128 signBit = _mm_set1_ps(-0.0f);
    return {_mm_or_ps(_mm_andnot_ps(signBit, magnitude.v), _mm_and_ps(signBit, sign.v))};
}

#else

struct Float4 {
    float v[4];
};

struct Mask4 {
    bool v[4];
};

namespace Detail {
template <class Op>
inline Float4 EachLane(Float4 a, Float4 b, const Op& op) {
    return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
}
template <class Op>
inline Mask4 EachTest(Float4 a, Float4 b, const Op& op) {
    return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
}
}  // namespace Detail

inline Float4 Splat(float value) {
    return {{value, value, value, value}};
}
inline Float4 Lanes(float a, float b, float c, float d) {
    return {{a, b, c, d}};
}
inline Float4 Load(const float in[4]) {
    Float4 value;
    std::memcpy(value.v, in, sizeof value.v);
    return value;
}
inline void Store(Float4 value, float out[4]) {
    std::memcpy(out, value.v, sizeof value.v);
}
template <int LANE>
inline Float4 Broadcast(Float4 value) {
    return Splat(value.v[LANE]);
}

inline Float4 operator+(Float4 a, Float4 b) {
    return Detail::EachLane(a, b, [](float x, float y) { return x + y; });
}
inline Float4 operator-(Float4 a, Float4 b) {
    return Detail::EachLane(a, b, [](float x, float y) { return x - y; });
}
inline Float4 operator*(Float4 a, Float4 b) {
    return Detail::EachLane(a, b, [](float x, float y) { return x * y; });
}
inline Float4 operator/(Float4 a, Float4 b) {
    return Detail::EachLane(a, b, [](float x, float y) { return x / y; });
}
inline Float4 operator-(Float4 a) {
    return {{-a.v[0], -a.v[1], -a.v[2], -a.v[3]}};
}
inline Float4 Sqrt(Float4 a) {
    return {{std::sqrt(a.v[0]), std::sqrt(a.v[1]), std::sqrt(a.v[2]), std::sqrt(a.v[3])}};
}

inline Mask4 operator<(Float4 a, Float4 b) {
    return Detail::EachTest(a, b, [](float x, float y) { return x < y; });
}
inline Mask4 operator<=(Float4 a, Float4 b) {
    return Detail::EachTest(a, b, [](float x, float y) { return x <= y; });
}
inline Mask4 operator>(Float4 a, Float4 b) {
    return Detail::EachTest(a, b, [](float x, float y) { return x > y; });
}
inline Mask4 operator==(Float4 a, Float4 b) {
    return Detail::EachTest(a, b, [](float x, float y) { return x == y; });
}
inline Mask4 operator|(Mask4 a, Mask4 b) {
    return {{a.v[0] || b.v[0], a.v[1] || b.v[1], a.v[2] || b.v[2], a.v[3] || b.v[3]}};
}
inline Mask4 operator!(Mask4 a) {
    return {{!a.v[0], !a.v[1], !a.v[2], !a.v[3]}};
}

inline Float4 Select(Mask4 mask, Float4 whenTrue, Float4 whenFalse) {
    Float4 out;
    for (int lane = 0; lane < 4; ++lane) {
        out.v[lane] = mask.v[lane] ? whenTrue.v[lane] : whenFalse.v[lane];
    }
    return out;
}
inline int LaneBits(Mask4 mask) {
    return int(mask.v[0]) | int(mask.v[1]) << 1 | int(mask.v[2]) << 2 | int(mask.v[3]) << 3;
}
inline Float4 CopySign(Float4 magnitude, Float4 sign) {
    Float4 out;
    for (int lane = 0; lane < 4; ++lane) {
        out.v[lane] = std::copysign(magnitude.v[lane], sign.v[lane]);
    }
    return out;
}

#endif

/// Three coordinates of four points (or directions), a lane each.
struct Vec3x4 {
    Float4 x;
    Float4 y;
    Float4 z;
};

/// Four rotations, a lane each.
struct Quatx4 {
    Float4 w;
    Float4 x;
    Float4 y;
    Float4 z;
};

}  // namespace tw
