/*
 * Feeds the same random and hand-picked inputs to the four-lane functions in Math and to their
 * single-value counterparts, then compares each lane bit for bit. Inputs are built as plain
 * arrays, turned into lanes by FourVectors and FourRotations, and read back through Lane and Bits.
 * A Mask4 passed alongside collects the lanes that the four-lane code does not answer for itself;
 * those lanes are checked for being marked, not for their value. So the tests pin both halves of
 * the contract: the exact result where a lane is unmarked, and which inputs may be marked.
 */
#include "platform/math/Math4.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>

namespace tw {
namespace {

// The four-lane maths must give each lane the very bits of the one-at-a-time maths: a headless run
// replays to the same log only so.

std::uint32_t Bits(float value) {
    // Comparing patterns is stricter than comparing floats: 0.0f and -0.0f differ here although ==
    // calls them equal, and a NaN equals itself if its bits match.
    return std::bit_cast<std::uint32_t>(value);
}

// Writes all four lanes to memory and picks one, so lane must be 0 to 3.
float Lane(Float4 value, int lane) {
    float out[4];
    Store(value, out);
    return out[lane];
}

// Turns four whole vectors into one row per component: lane i of x, y and z together hold v[i].
// Every lane index in the tests relies on this order.
Vec3x4 FourVectors(const std::array<Vec3, 4>& v) {
    return {Lanes(v[0].x, v[1].x, v[2].x, v[3].x), Lanes(v[0].y, v[1].y, v[2].y, v[3].y),
            Lanes(v[0].z, v[1].z, v[2].z, v[3].z)};
}

// The order is w, x, y, z both in the braces here and in the Quat constructor calls below. Quat(0,
// 1, 0, 0) is therefore a half turn about x, not the identity.
Quatx4 FourRotations(const std::array<Quat, 4>& q) {
    return {Lanes(q[0].w, q[1].w, q[2].w, q[3].w), Lanes(q[0].x, q[1].x, q[2].x, q[3].x),
            Lanes(q[0].y, q[1].y, q[2].y, q[3].y), Lanes(q[0].z, q[1].z, q[2].z, q[3].z)};
}

// EXPECT rather than ASSERT lets the remaining components be reported after a first mismatch.
void ExpectSameBits(const Vec3x4& four, int lane, const Vec3& one) {
    EXPECT_EQ(Bits(Lane(four.x, lane)), Bits(one.x)) << "lane " << lane;
    EXPECT_EQ(Bits(Lane(four.y, lane)), Bits(one.y)) << "lane " << lane;
    EXPECT_EQ(Bits(Lane(four.z, lane)), Bits(one.z)) << "lane " << lane;
}

void ExpectSameBits(const Quatx4& four, int lane, const Quat& one) {
    EXPECT_EQ(Bits(Lane(four.w, lane)), Bits(one.w)) << "lane " << lane;
    EXPECT_EQ(Bits(Lane(four.x, lane)), Bits(one.x)) << "lane " << lane;
    EXPECT_EQ(Bits(Lane(four.y, lane)), Bits(one.y)) << "lane " << lane;
    EXPECT_EQ(Bits(Lane(four.z, lane)), Bits(one.z)) << "lane " << lane;
}

// Bit n stands for lane n, so a mask of 0b1001 marks lanes 0 and 3.
bool IsRare(Mask4 rare, int lane) {
    return (LaneBits(rare) & (1 << lane)) != 0;
}

// The compiler may draw the four arguments in any order, so the rotations can differ between
// builds. The tests hold regardless, since both sides of a comparison get the same values.
Quat AnyRotation(std::mt19937& random) {
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    return glm::normalize(Quat(any(random), any(random), any(random), any(random)));
}

TEST(Math4Test, PointsAndRotationsComeOutAsOneAtATime) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> any(-40.0f, 40.0f);
    // glm::scale and glm::translate multiply on the right, so a point is first scaled, then
    // rotated, then moved. The uneven scale and the large z offset make rounding depend on the
    // order of the sums, which a bit comparison notices.
    const Mat4 pose = glm::scale(
        glm::translate(Mat4(1.0f), Vec3(1.5f, -0.25f, 130.0f)) * glm::mat4_cast(AnyRotation(random)),
        Vec3(1.0f, 0.7f, 1.3f));
    const Quat turn = AnyRotation(random);
    for (int round = 0; round < 200; ++round) {
        std::array<Vec3, 4> points;
        std::array<Quat, 4> rotations;
        for (int lane = 0; lane < 4; ++lane) {
            points[lane] = Vec3(any(random), any(random), any(random));
            // Odd rounds use quaternions far from unit length, so Normalize has real work to do.
            // The fixed z of 1 keeps their length at 1 or more, which is why no lane may be marked
            // below.
            rotations[lane] =
                round % 2 == 0 ? AnyRotation(random) : Quat(any(random), any(random), 0.0f, 1.0f);
        }
        const Vec3x4 moved = Math::TransformPoints(pose, FourVectors(points));
        Mask4 rare{};
        const Quatx4 turned = Math::Normalize(Math::Multiply(turn, FourRotations(rotations)), rare);
        EXPECT_EQ(LaneBits(rare), 0);
        for (int lane = 0; lane < 4; ++lane) {
            ExpectSameBits(moved, lane, Vec3(pose * Vec4(points[lane], 1.0f)));
            ExpectSameBits(turned, lane, glm::normalize(turn * rotations[lane]));
        }
    }
    Mask4 rare{};
    // Lanes 0 and 3 have length zero and lanes 1 and 2 are the identity, so bits 1 and 8 make up
    // the expected 0b1001.
    Math::Normalize(FourRotations({Quat(0.0f, 0.0f, 0.0f, 0.0f), Math::Identity(), Math::Identity(),
                                   Quat(0.0f, 0.0f, 0.0f, 0.0f)}),
                    rare);
    EXPECT_EQ(LaneBits(rare), 0b1001) << "a rotation without length is left to glm";
}

TEST(Math4Test, LookRotationMatchesOffTheGroundAndMarksEveryOtherWay) {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    for (int round = 0; round < 500; ++round) {
        std::array<Vec3, 4> forwards;
        for (Vec3& forward : forwards) {
            // Heights stay within 0.05 of the ground and z runs from -0.5 to 1.5, so most
            // directions look ahead and some look behind. Marked lanes are skipped here; the table
            // below fixes which inputs must be marked.
            forward = Vec3(any(random), any(random) * 0.05f, any(random) + 0.5f);
        }
        Mask4 rare{};
        const Quatx4 looks = Math::LookRotationUp(FourVectors(forwards), rare);
        for (int lane = 0; lane < 4; ++lane) {
            if (!IsRare(rare, lane)) {
                ExpectSameBits(looks, lane, Math::LookRotation(forwards[lane]));
            }
        }
    }
    const struct {
        Vec3 forward;
        bool rare;
    } cases[] = {
        {Vec3(0.3f, 0.01f, 0.9f), false},
        {Vec3(0.3f, -0.2f, 0.1f), false},
        {Vec3(0.3f, 0.0f, 0.9f), true},     // on the ground: the turn about +y alone
        {Vec3(0.0f), true},                 // no length: the identity
        {Vec3(0.0f, 1.0f, 0.0f), true},     // straight up: no right axis from +y
        {Vec3(0.0f, -1.0f, 0.0f), true},    // straight down
        {Vec3(0.01f, 0.02f, -1.0f), true},  // far behind: the trace is not positive
        {Vec3(1e-20f, 1e-20f, 1e-20f), true},
    };
    // The last case is there for its size: 1e-20f squared is 1e-40, less than the smallest normal
    // float, so its squared length has lost precision.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
        Mask4 rare{};
        // The case sits in lanes 1 and 3 and an ordinary direction in lanes 0 and 2, hence 0b1010.
        // Checking lane 0 even when its neighbours are marked shows that a rare lane does not
        // spoil the others.
        const Quatx4 looks = Math::LookRotationUp(
            FourVectors({Vec3(0.2f, 0.1f, 1.0f), c.forward, Vec3(0.2f, 0.1f, 1.0f), c.forward}), rare);
        EXPECT_EQ(LaneBits(rare), c.rare ? 0b1010 : 0);
        if (!c.rare) {
            ExpectSameBits(looks, 1, Math::LookRotation(c.forward));
        }
        ExpectSameBits(looks, 0, Math::LookRotation(Vec3(0.2f, 0.1f, 1.0f)));
    }
}

TEST(Math4Test, LookRotationOnTheGroundMatchesAheadAndBehindAndMarksEveryOtherWay) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> any(-30.0f, 30.0f);
    for (int round = 0; round < 500; ++round) {
        std::array<Vec3, 4> forwards;
        for (Vec3& forward : forwards) {
            // With the height exactly zero the ground version has to answer for every direction,
            // ahead or behind, so unlike the loop for LookRotationUp no lane is skipped.
            forward = Vec3(any(random), 0.0f, any(random));
        }
        Mask4 rare{};
        const Quatx4 looks = Math::LookRotationGround(FourVectors(forwards), rare);
        EXPECT_EQ(LaneBits(rare), 0);
        for (int lane = 0; lane < 4; ++lane) {
            ExpectSameBits(looks, lane, Math::LookRotation(forwards[lane]));
        }
    }
    const struct {
        Vec3 forward;
        bool rare;
    } cases[] = {
        {Vec3(0.3f, 0.0f, 0.9f), false},
        {Vec3(-4.0f, -0.0f, -1.0f), false},  // a negative zero height is on the ground too
        {Vec3(1.0f, 0.0f, -1.0f), false},    // well behind, still short of the far-behind turn
        {Vec3(0.1f, 0.0f, -1.0f), false},    // far behind: the half sine's way
        {Vec3(-0.1f, 0.0f, -1.0f), false},   // far behind on the other side
        {Vec3(0.0f, 0.0f, -1.0f), false},    // straight behind
        {Vec3(-0.0f, 0.0f, -1.0f), false},   // straight behind, the sine's sign from a negative zero
        {Vec3(0.3f, 0.01f, 0.9f), true},     // off the ground
        {Vec3(0.0f), true},                  // no length: the identity
        {Vec3(1e-20f, 0.0f, 1e-20f), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
        Mask4 rare{};
        // Here the case takes lanes 0 and 2, the reverse of the previous test, so a marked case
        // gives 0b0101 and lane 1 is the untouched neighbour.
        const Quatx4 looks = Math::LookRotationGround(
            FourVectors({c.forward, Vec3(0.2f, 0.0f, 1.0f), c.forward, Vec3(0.2f, 0.0f, 1.0f)}), rare);
        EXPECT_EQ(LaneBits(rare), c.rare ? 0b0101 : 0);
        if (!c.rare) {
            ExpectSameBits(looks, 0, Math::LookRotation(c.forward));
        }
        ExpectSameBits(looks, 1, Math::LookRotation(Vec3(0.2f, 0.0f, 1.0f)));
    }
}

TEST(Math4Test, NlerpMatchesAlongTheShorterArcAndMarksABlendWithoutLength) {
    std::mt19937 random(3);
    for (float t : {0.0f, 0.08333f, 0.5f, 1.0f}) {
        for (int round = 0; round < 100; ++round) {
            std::array<Quat, 4> from;
            std::array<Quat, 4> to;
            for (int lane = 0; lane < 4; ++lane) {
                from[lane] = AnyRotation(random);
                // Lane 2 always has a negative dot product, so the flip to the shorter arc is
                // certain to be used. Without it, t = 0.5 would add half of q to half of -q and
                // leave no length, and the lane would be marked.
                to[lane] = lane == 2 ? -from[lane] : AnyRotation(random);  // the same turn the long way
            }
            Mask4 rare{};
            const Quatx4 blended = Math::Nlerp(FourRotations(from), FourRotations(to), t, rare);
            EXPECT_EQ(LaneBits(rare), 0);
            for (int lane = 0; lane < 4; ++lane) {
                ExpectSameBits(blended, lane, Math::Nlerp(from[lane], to[lane], t));
            }
        }
    }
    // A whole blend into a rotation without length has none either: Nlerp gives the identity there.
    const Quat a(0.0f, 1.0f, 0.0f, 0.0f);
    const Quat b(0.0f, 0.0f, 1.0f, 0.0f);
    Mask4 rare{};
    // At t = 1 only the second rotation counts. Lane 2 goes from the identity to all zeros and
    // ends without length, while the other lanes end on a or b, so just bit 2 is set.
    Math::Nlerp(FourRotations({a, a, Quat(1.0f, 0.0f, 0.0f, 0.0f), a}),
                FourRotations({b, a, Quat(0.0f, 0.0f, 0.0f, 0.0f), b}), 1.0f, rare);
    EXPECT_EQ(LaneBits(rare), 0b0100);
}

}  // namespace
}  // namespace tw
