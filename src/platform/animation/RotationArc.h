#pragma once
// The turn from one rotation key to the next, with what every blend along it shares worked out once.

#include "platform/math/Math.h"

#include <cmath>

namespace tw {

/// The shorter arc from one rotation to another. Blending along it gives exactly what
/// glm::normalize(glm::slerp(from, to, t)) gives, but the arc's angle and its sine, which glm works
/// out again on every call, are kept: an animator blends every bone of every man every frame.
struct RotationArc {
    /// The arc from `from` to `to`, the way glm::slerp takes it.
    static RotationArc Between(const Quat& from, const Quat& to);

    /// The rotation `t` (0 to 1) of the way along.
    Quat At(float t) const;

    Quat from = Math::Identity();
    Quat to = Math::Identity();  // the target, negated when that is the shorter way round
    float angle = 0.0f;
    float sinAngle = 0.0f;
    // Nearly equal rotations: the sine would be near zero, so glm blends them linearly instead.
    bool straight = true;
};

// Inline, as a pose asks for every bone of every man: called, the rotation would come back through
// memory, and reading it so costs more than the blend.
inline Quat RotationArc::At(float t) const {
    // glm::slerp's last steps and glm::normalize, operation for operation.
    if (straight) {
        return glm::normalize(Quat(glm::mix(from.w, to.w, t), glm::mix(from.x, to.x, t),
                                   glm::mix(from.y, to.y, t), glm::mix(from.z, to.z, t)));
    }
    return glm::normalize((std::sin((1.0f - t) * angle) * from + std::sin(t * angle) * to) / sinAngle);
}

}  // namespace tw
