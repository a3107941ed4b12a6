#pragma once
// Easing curves: keyed values with slopes, evaluated as cubic Hermite segments.

#include "platform/assets/Codecs.h"

#include <vector>

namespace tw {

/// One key of a curve: a value at a time, with the slope arriving at it and the slope leaving it
/// (value units per time unit).
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const CurveKey&) const = default;
};

/// A curve through its keys: between two keys a cubic Hermite segment that leaves the first with its
/// out-slope and reaches the second with its in-slope; before the first key and after the last, the
/// value of that key. A curve without keys is 0 everywhere.
class Curve {
public:
    Curve() = default;
    /// Keys in any order; they are kept in time order.
    explicit Curve(std::vector<CurveKey> keys);

    /// From (startTime, startValue) to (endTime, endValue) with zero slope at both ends; with the
    /// defaults, 3t² − 2t³ on [0, 1].
    static Curve EaseInOut(float startTime = 0.0f, float startValue = 0.0f, float endTime = 1.0f,
                           float endValue = 1.0f);
    /// A straight line between the two points.
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return _keys; }

    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> _keys;
};

/// A curve as [[time, value, inTangent, outTangent], ...]: at least one key, times increasing.
template <>
struct Codec<Curve> {
    static void Decode(Curve& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(Curve&, const RemapTable&) {}
};

}  // namespace tw
