#pragma once
// The turn from one rotation key to the next, with what every blend along it shares worked out once.

#include "platform/math/Math.h"

#include <cmath>

namespace tw {

/// The sines by which a blend along a curved arc weighs its two ends.
struct ArcWeights {
    float from = 0.0f;
    float to = 0.0f;
};

/// The shorter arc from one rotation to another. Blending along it gives exactly what
/// glm::normalize(glm::slerp(from, to, t)) gives, but the arc's angle and its sine, which glm works
/// out again on every call, are kept: an animator blends every bone of every man every frame.
struct RotationArc {
    /// The arc from `from` to `to`, the way glm::slerp takes it.
    static RotationArc Between(const Quat& from, const Quat& to);

    /// The rotation `t` (0 to 1) of the way along.
    Quat At(float t) const { return At(t, straight ? ArcWeights{} : WeightsAt(t)); }
    /// The weights of the ends `t` of the way along a curved arc (a straight one needs none).
    ArcWeights WeightsAt(float t) const;
    /// The rotation `t` of the way along, given the weights WeightsAt(t) has for a curved arc.
    Quat At(float t, const ArcWeights& weights) const;

    Quat from = Math::Identity();
    Quat to = Math::Identity();  // the target, negated when that is the shorter way round
    float angle = 0.0f;
    float sinAngle = 0.0f;
    // Nearly equal rotations: the sine would be near zero, so glm blends them linearly instead.
    bool straight = true;
};

// Inline, as a pose asks for every bone of every man: called, the rotation would come back through
// memory, and reading it so costs more than the blend. Both follow glm::slerp's last steps and
// glm::normalize operation for operation.

inline ArcWeights RotationArc::WeightsAt(float t) const {
    return {std::sin((1.0f - t) * angle), std::sin(t * angle)};
}

inline Quat RotationArc::At(float t, const ArcWeights& weights) const {
    if (straight) {
        return glm::normalize(Quat(glm::mix(from.w, to.w, t), glm::mix(from.x, to.x, t),
                                   glm::mix(from.y, to.y, t), glm::mix(from.z, to.z, t)));
    }
    return glm::normalize((weights.from * from + weights.to * to) / sinAngle);
}

}  // namespace tw
