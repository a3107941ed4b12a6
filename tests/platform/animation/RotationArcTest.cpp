/*
 * Compares a prepared rotation arc with glm's normalized slerp, bit for bit. Random and
 * hand-picked pairs of rotations steer the blend through its separate cases, and each arc is built
 * once and then asked for several times along it.
 */
#include "platform/animation/RotationArc.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace tw {
namespace {

// An arc must give the very bits that glm's blend gives: a headless run replays to the same log only
// so, and a bone a hair off is another picture.

void ExpectSameBits(const Quat& got, const Quat& expected, const char* pair, float t) {
    for (int i = 0; i < 4; ++i) {
        // Comparing the raw bits tells 0.0 from -0.0, which float equality would let pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(expected[i]))
            << pair << " at " << t << ", component " << i;
    }
}

TEST(RotationArcTest, BlendsBitForBitAsGlmDoesOnEveryKindOfArc) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    const auto anyRotation = [&] {
        return glm::normalize(Quat(any(random), any(random), any(random), any(random)));
    };
    const Quat tilt = Math::FromEulerDegrees({8.0f, 0.0f, 0.0f});
    struct Pair {
        const char* name;
        Quat from;
        Quat to;
    };
    for (int round = 0; round < 50; ++round) {
        const Quat a = anyRotation();
        const Quat b = anyRotation();
        // The hair's change of 1e-4 lowers the cosine between the two by about 5e-9 at most, less
        // than float's epsilon of about 1.2e-7, so glm::slerp takes its linear branch there.
        const Pair pairs[] = {
            {"any two", a, b},
            {"the longer way round (negated)", a, -b},
            {"the same rotation (a straight blend)", a, a},
            {"the same rotation negated", a, -a},
            {"a hair apart (a straight blend)", a, glm::normalize(a + Quat(0.0f, 1e-4f, 0.0f, 0.0f))},
            {"a few degrees apart", a, glm::normalize(a * tilt)},
            {"half a turn apart", Math::Identity(), Quat(0.0f, 1.0f, 0.0f, 0.0f)},
        };
        for (const Pair& pair : pairs) {
            const RotationArc arc = RotationArc::Between(pair.from, pair.to);
            // Both ends, the middle, a point just inside each end, and a random one moved from
            // [-1, 1) to [0, 1): -0.5 becomes 0.25.
            for (const float t : {0.0f, 1.0f, 0.5f, 1e-7f, 0.9999999f, (any(random) + 1.0f) * 0.5f}) {
                ExpectSameBits(arc.At(t), glm::normalize(glm::slerp(pair.from, pair.to, t)), pair.name, t);
            }
        }
    }
}

}  // namespace
}  // namespace tw
