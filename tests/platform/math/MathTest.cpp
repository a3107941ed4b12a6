/*
 * Checks the single-value maths against geometry rather than against another implementation: where
 * a rotation sends the axes, what a blend gives at and beyond its ends, and how a colour prints.
 */
#include "platform/math/Math.h"

#include <gtest/gtest.h>

#include <random>

namespace tw {
namespace {

TEST(MathTest, LookRotationPointsForwardAlongTheDirectionWithUpNearestPlusY) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    for (int i = 0; i < 2000; ++i) {
        // Every third direction lies flat on the ground, the others may point anywhere.
        Vec3 direction(any(random), any(random) * (i % 3 == 0 ? 0.0f : 1.0f), any(random));
        if (i % 97 == 0) {
            direction = Vec3(0.0f, 0.0f, -1.0f);  // straight back: the trace of the basis is not positive
        }
        // Directions shorter than 0.01 are skipped, as the checks below are meant for a direction
        // with a usable length.
        if (Math::SqrMagnitude(direction) < 1e-4f) {
            continue;
        }
        const Quat q = Math::LookRotation(direction);
        const Vec3 forward = q * Vec3(0.0f, 0.0f, 1.0f);
        const Vec3 right = q * Vec3(1.0f, 0.0f, 0.0f);
        const Vec3 up = q * Vec3(0.0f, 1.0f, 0.0f);
        const Vec3 expected = glm::normalize(direction);
        EXPECT_NEAR(forward.x, expected.x, 1e-5f) << i;
        EXPECT_NEAR(forward.y, expected.y, 1e-5f) << i;
        EXPECT_NEAR(forward.z, expected.z, 1e-5f) << i;
        // A level right axis together with an up axis that does not point below the horizon leaves
        // one possible roll for each direction that is not vertical.
        EXPECT_NEAR(right.y, 0.0f, 1e-5f) << "no roll";
        EXPECT_GE(up.y, -1e-6f) << "up stays on the sky's side";
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    // Without a direction the identity is returned exactly, so this compares without a tolerance.
    EXPECT_EQ(Math::LookRotation(Vec3(0.0f)), Math::Identity());
    const Vec3 straightUp = Math::LookRotation(Vec3(0.0f, 1.0f, 0.0f)) * Vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(straightUp.y, 1.0f, 1e-5f);
}

TEST(MathTest, NlerpBlendsAlongTheShorterArcAndClampsItsFactor) {
    const Quat a = Math::Identity();
    const Quat b = glm::angleAxis(glm::radians(90.0f), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Math::Nlerp(a, b, 2.0f), Math::Nlerp(a, b, 1.0f));
    EXPECT_EQ(Math::Nlerp(a, b, -1.0f), a);
    const Quat half = Math::Nlerp(a, -b, 0.5f);  // -b is the same rotation
    const Vec3 forward = half * Vec3(0.0f, 0.0f, 1.0f);
    // Halfway to 90 degrees is 45, which sends +z to (sin 45, 0, cos 45), about 0.707 each.
    // Without the sign flip for -b the blend would go the long way round and miss this.
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-5f);
}

TEST(MathTest, ColoursPrintWithThreeDecimals) {
    EXPECT_EQ(Math::ToString(Rgba{1.0f, 0.5f, 0.0f, 1.0f}), "RGBA(1.000, 0.500, 0.000, 1.000)");
    EXPECT_EQ(Math::ToString(Rgba{0.2244f, 0.0f, 0.0f, 0.0f}), "RGBA(0.224, 0.000, 0.000, 0.000)");
}

}  // namespace
}  // namespace tw
