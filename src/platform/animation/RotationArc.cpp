#include "platform/animation/RotationArc.h"

#include <cmath>
#include <limits>

namespace tw {

// Both halves follow glm::slerp and glm::normalize operation for operation, so that every bit of the
// result is the same.

RotationArc RotationArc::Between(const Quat& from, const Quat& to) {
    RotationArc arc;
    arc.from = from;
    arc.to = to;
    float cosTheta = glm::dot(from, to);
    if (cosTheta < 0.0f) {
        arc.to = -to;
        cosTheta = -cosTheta;
    }
    arc.straight = cosTheta > 1.0f - std::numeric_limits<float>::epsilon();
    if (!arc.straight) {
        arc.angle = std::acos(cosTheta);
        arc.sinAngle = std::sin(arc.angle);
    }
    return arc;
}

Quat RotationArc::At(float t) const {
    if (straight) {
        return glm::normalize(Quat(glm::mix(from.w, to.w, t), glm::mix(from.x, to.x, t),
                                   glm::mix(from.y, to.y, t), glm::mix(from.z, to.z, t)));
    }
    return glm::normalize((std::sin((1.0f - t) * angle) * from + std::sin(t * angle) * to) / sinAngle);
}

}  // namespace tw
