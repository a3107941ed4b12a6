#include "platform/animation/RotationArc.h"

#include <cmath>
#include <limits>

namespace tw {

RotationArc RotationArc::Between(const Quat& from, const Quat& to) {
    // glm::slerp's first steps, operation for operation, so that every bit of each blend is glm's.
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

}  // namespace tw
