/*
 * Evaluates keyed curves and reads them from JSON. The constructor puts the keys in time order,
 * and Evaluate relies on that order to find its segment by binary search.
 */
#include "platform/animation/Curve.h"

#include "platform/animation/AnimationJson.h"

#include <algorithm>

namespace tw {

Curve::Curve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    // Stable, so that keys with equal times stay in the order they were given.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return Curve({{startTime, startValue, 0.0f, 0.0f}, {endTime, endValue, 0.0f, 0.0f}});
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float span = endTime - startTime;
    // Two points at the same time have no finite slope, so zero stands in and the division is
    // skipped.
    const float slope = span != 0.0f ? (endValue - startValue) / span : 0.0f;
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // Finds the first key later than the time. Inside the curve that is neither the first key nor
    // past the end, and the key before it is at or before the time, so the span is above zero even
    // among keys with equal times.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // For the default ease at time 0.25, h01 is -0.03125 + 0.1875 = 0.15625, which is also the
    // result, as the other terms are zero.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per time unit, so a segment scales them by its own span.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void Codec<Curve>::Decode(Curve& out, const Json& v, DecodeContext& c, const std::string& path) {
    if (!v.is_array() || v.empty()) {
        c.Fail(path, "a curve: a non-empty array of keys [time, value, inTangent, outTangent]");
        return;
    }
    std::vector<CurveKey> keys;
    const std::size_t errorsBefore = c.errors.Size();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at = path + "/" + std::to_string(i);
        float n[4];
        if (!AnimationJson::ReadNumbers(v[i], n, 4, c, at, "a key [time, value, inTangent, outTangent]")) {
            continue;
        }
        if (!keys.empty() && n[0] <= keys.back().time) {
            c.Fail(at + "/0", "key times in increasing order");
            continue;
        }
        keys.push_back(CurveKey{n[0], n[1], n[2], n[3]});
    }
    // One bad key rejects the whole curve, and the output keeps its former value.
    if (c.errors.Size() == errorsBefore) {
        out = Curve(std::move(keys));
    }
}

}  // namespace tw
