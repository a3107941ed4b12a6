#include "freeroam/CharacterMover.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tw {
namespace {

using test::TestWorld;

constexpr float DT = 1.0f / 60.0f;
const float SQRT_HALF = 1.0f / std::sqrt(2.0f);

/// Yaw of a direction in degrees, clockwise seen from above (+z is 0, +x is 90).
float Yaw(const Vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

/// A character on a wide floor: controller, animator over animation/mover.json ("Hor", "Vert", "State",
/// "IsJump") and mover, at the origin facing +z. The mover is added in SetUp so that a test can change
/// the settings before it wakes.
class CharacterMoverTest : public ::testing::Test {
protected:
    CharacterMoverTest() {
        SceneObject& floor = world.ActiveScene().CreateObject("Floor");
        floor.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        floor.AddBehaviour<BoxCollider>()->SetSize(Vec3(200.0f, 1.0f, 200.0f));
        hero = &world.ActiveScene().CreateObject("Hero");
        controller = hero->AddBehaviour<CharacterController>();
        controller->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        LoadErrors errors;
        animator = hero->AddBehaviour<Animator>();
        animator->SetRuntimeController(
            world.engine.Assets().Load<AnimatorController>("animation/mover.json", errors));
        EXPECT_TRUE(errors.Empty()) << errors.Describe();
    }

    CharacterMover& Mover(CharacterMover::Space space = CharacterMover::Space::Self,
                          float jumpHeight = 5.0f) {
        auto mover = std::make_unique<CharacterMover>();
        mover->m_Space = space;
        mover->m_JumpHeight = jumpHeight;
        this->mover = static_cast<CharacterMover*>(hero->AddBehaviour(std::move(mover)));
        return *this->mover;
    }

    /// Frames with the same input each frame, as the input reader gives it.
    void Frames(int count, const Vec2& axis, const Vec3& target, bool run = false, bool jump = false) {
        for (int i = 0; i < count; ++i) {
            mover->SetInput(axis, target, run, jump);
            world.Frames(1, DT);
        }
    }

    /// Lets the capsule settle on the floor.
    void Settle() { Frames(5, Vec2(0.0f), Vec3(0.0f, 0.0f, 10.0f)); }

    TestWorld world;
    SceneObject* hero = nullptr;
    CharacterController* controller = nullptr;
    Animator* animator = nullptr;
    CharacterMover* mover = nullptr;
};

TEST_F(CharacterMoverTest, TheAxisIsKeptAtMostOneLongAndAZeroAxisIsNoMovement) {
    Mover();
    struct Case {
        Vec2 in;
        Vec2 out;
        bool moving;
    };
    const std::vector<Case> cases = {
        {{1.0f, 1.0f}, {SQRT_HALF, SQRT_HALF}, true}, {{0.3f, 0.4f}, {0.3f, 0.4f}, true},
        {{3.0f, -4.0f}, {0.6f, -0.8f}, true},         {{0.0f, 1.0f}, {0.0f, 1.0f}, true},
        {{0.0f, 0.0f}, {0.0f, 0.0f}, false},          {{1e-30f, 0.0f}, {0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        mover->SetInput(c.in, Vec3(1.0f, 2.0f, 3.0f), true, false);
        EXPECT_NEAR(mover->Axis().x, c.out.x, 1e-6f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(mover->Axis().y, c.out.y, 1e-6f) << c.in.x << "," << c.in.y;
        EXPECT_EQ(mover->IsMoving(), c.moving);
        EXPECT_EQ(mover->Target(), Vec3(1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(mover->IsRun());
    }
}

TEST_F(CharacterMoverTest, SelfSpaceWalksTowardsTheTargetAndWorldSpaceAlongTheWorldAxes) {
    struct Case {
        CharacterMover::Space space;
        Vec2 axis;
        Vec3 expectedDirection;
    };
    // The target stands off to the right (+x); the character starts facing +z.
    const std::vector<Case> cases = {
        {CharacterMover::Space::Self, {0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},
        {CharacterMover::Space::Self, {1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},  // to the target's right
        {CharacterMover::Space::World, {0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {CharacterMover::Space::World, {1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        hero->SetPose(Vec3(0.0f), Math::Identity());
        if (mover != nullptr) {
            world.ActiveScene().Destroy(*mover);
            world.engine.FlushDestroyed();
        }
        Mover(c.space);
        Settle();
        const Vec3 start = hero->Position();
        Frames(60, c.axis, start + Vec3(1000.0f, 0.0f, 0.0f));
        const Vec3 moved = hero->Position() - start;
        // Walking speed 1 m/s for one second, along the expected direction.
        EXPECT_NEAR(moved.x, c.expectedDirection.x, 0.02f) << static_cast<int>(c.space) << " " << c.axis.x;
        EXPECT_NEAR(moved.z, c.expectedDirection.z, 0.02f) << static_cast<int>(c.space) << " " << c.axis.x;
        EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
        // A moving character always turns to the target direction (a metre aside, 0.06 degrees off +x).
        EXPECT_NEAR(Yaw(hero->Forward()), 90.0f, 0.1f);
    }
}

TEST_F(CharacterMoverTest, AStandingCharacterTurnsOnlyForATargetAtLeast75DegreesOff) {
    Mover();
    Settle();
    const Vec3 here = hero->Position();
    const auto target = [&here](float yawDegrees) {
        const float r = glm::radians(yawDegrees);
        return here + Vec3(std::sin(r), 0.0f, std::cos(r)) * 10.0f;
    };
    Frames(120, Vec2(0.0f), target(70.0f));
    EXPECT_NEAR(Yaw(hero->Forward()), 0.0f, 1e-4f);
    EXPECT_FALSE(mover->Movement()->IsRotating());
    EXPECT_NEAR(glm::length(hero->Position() - here), 0.0f, 1e-4f);

    Frames(120, Vec2(0.0f), target(-80.0f));
    EXPECT_NEAR(Yaw(hero->Forward()), -80.0f, 1e-3f);
    // Once facing, a target 70 degrees off no longer turns the character.
    Frames(120, Vec2(0.0f), target(-10.0f));
    EXPECT_NEAR(Yaw(hero->Forward()), -80.0f, 1e-3f);
}

TEST_F(CharacterMoverTest, ATurnEndsWithOneFinalStepOnceTheRestIsWithinTheMargin) {
    Mover();  // 90 degrees per second: 1.5 degrees a frame at 60 frames per second
    Settle();
    const Vec3 target = hero->Position() + Vec3(10.0f, 0.0f, 0.0f);
    std::vector<float> steps;
    float yaw = Yaw(hero->Forward());
    for (int i = 0; i < 70; ++i) {
        Frames(1, Vec2(0.0f), target);
        const float now = Yaw(hero->Forward());
        steps.push_back(now - yaw);
        yaw = now;
    }
    // 90 − 55 × 1.5 = 7.5 is within 1.5 + 2π: the 56th frame turns the whole rest at once.
    for (int i = 0; i < 55; ++i) {
        EXPECT_NEAR(steps[static_cast<std::size_t>(i)], 1.5f, 1e-3f) << i;
    }
    EXPECT_NEAR(steps[55], 7.5f, 1e-3f);
    for (std::size_t i = 56; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], 0.0f, 1e-4f) << i;
    }
    EXPECT_FALSE(mover->Movement()->IsRotating());
    EXPECT_NEAR(yaw, 90.0f, 1e-3f);
}

TEST_F(CharacterMoverTest, HoldingJumpJumpsOncePerSecondAndOnlyFromTheGround) {
    Mover(CharacterMover::Space::Self, 2.0f);  // take-off at sqrt(9.81 × 12) − 9.81 ≈ 1.04 m/s: a short hop
    Settle();

    std::vector<int> takeOffs;
    bool wasAir = false;
    for (int frame = 0; frame < 210; ++frame) {
        Frames(1, Vec2(0.0f), Vec3(0.0f, 0.0f, 10.0f), false, true);
        const bool air = mover->IsInAir();
        if (air && !wasAir) {
            takeOffs.push_back(frame);
        }
        // The animator's jump bool is the air flag of this frame, never the jump input itself.
        EXPECT_EQ(animator->GetBool("IsJump"), air) << frame;
        if (!air) {
            EXPECT_TRUE(controller->IsGrounded()) << frame;
        }
        wasAir = air;
    }
    ASSERT_EQ(takeOffs.size(), 4u);  // at 0, 1, 2 and 3 seconds
    for (std::size_t i = 1; i < takeOffs.size(); ++i) {
        EXPECT_NEAR(takeOffs[i] - takeOffs[i - 1], 60, 1) << i;
    }
}

TEST_F(CharacterMoverTest, AJumpAddsItsSpeedToTheStandingGravityTerm) {
    Mover();
    Settle();
    const float g = 9.81f;
    EXPECT_NEAR(mover->Movement()->GravityAcceleration().y, -g, 1e-5f);
    Frames(1, Vec2(0.0f), Vec3(0.0f, 0.0f, 10.0f), false, true);
    EXPECT_NEAR(mover->Movement()->GravityAcceleration().y, -g + std::sqrt(g * 5.0f * 6.0f), 1e-4f);
    EXPECT_NEAR(mover->Movement()->JumpTimer(), 1.0f, 1e-6f);
    const float rise = hero->Position().y;
    EXPECT_NEAR(rise, (std::sqrt(g * 30.0f) - g) * DT, 2e-3f);  // about 7.345 m/s upwards
}

TEST_F(CharacterMoverTest, FloorsBecomeTheMovementPlaneAndWallsNever) {
    struct Case {
        float stepOffset;
        Vec3 plane;
    };
    const std::vector<Case> cases = {
        {0.3f, {0.0f, 1.0f, 0.0f}}, {0.99f, {0.0f, 1.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, 0.0f}}};
    SceneObject& wall = world.ActiveScene().CreateObject("Wall");
    wall.SetPosition(Vec3(0.0f, 1.0f, 1.2f));
    wall.AddBehaviour<BoxCollider>()->SetSize(Vec3(10.0f, 2.0f, 0.4f));
    for (const Case& c : cases) {
        hero->SetPose(Vec3(0.0f), Math::Identity());
        if (mover != nullptr) {
            world.ActiveScene().Destroy(*mover);
            world.engine.FlushDestroyed();
        }
        controller->SetStepOffset(c.stepOffset);
        Mover(CharacterMover::Space::World);
        Settle();
        Frames(60, Vec2(0.0f, 1.0f), Vec3(0.0f, 0.0f, 10.0f));         // into the wall
        EXPECT_NEAR(hero->Position().z, 0.5f, 0.02f) << c.stepOffset;  // stopped by the wall
        EXPECT_EQ(mover->Movement()->Normal(), c.plane) << c.stepOffset;
    }
}

TEST_F(CharacterMoverTest, TheMovementFollowsTheSlopeItStandsOn) {
    Mover(CharacterMover::Space::World);
    Settle();
    const Vec3 slope = glm::normalize(Vec3(0.0f, 1.0f, -1.0f));  // a 45 degree surface rising along +z
    mover->Movement()->SetSurface(slope);
    Vec2 animAxis(0.0f);
    bool isAir = true;
    const Vec3 start = hero->Position();
    mover->Movement()->Move(DT, Vec2(0.0f, 1.0f), Vec3(0.0f, 0.0f, 10.0f), false, false, true, animAxis,
                            isAir);
    // Forward projected on the slope is (0, 0.5, 0.5): half as far ahead, and half a step up (the
    // capsule's gravity term pulls it back down onto the flat floor of this test).
    EXPECT_NEAR((hero->Position() - start).z, 0.5f * DT, 1e-4f);
    EXPECT_NEAR(animAxis.y, 0.5f, 1e-5f);
    EXPECT_NEAR(animAxis.x, 0.0f, 1e-6f);
}

TEST_F(CharacterMoverTest, RunningChangesTheSpeedAtOnceAndTheStateFollowsAt4Point5PerSecond) {
    Mover(CharacterMover::Space::World);
    Settle();
    Frames(30, Vec2(0.0f, 1.0f), Vec3(0.0f, 0.0f, 10.0f));
    float z = hero->Position().z;
    Frames(1, Vec2(0.0f, 1.0f), Vec3(0.0f, 0.0f, 10.0f), true);
    EXPECT_NEAR(hero->Position().z - z, 4.0f * DT, 1e-4f);

    // The animator receives the state of the frame before: it rises by 4.5 × dt a frame from there.
    std::vector<float> states;
    for (int i = 0; i < 20; ++i) {
        Frames(1, Vec2(0.0f, 1.0f), Vec3(0.0f, 0.0f, 10.0f), true);
        states.push_back(animator->GetFloat("State"));
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        const float expected = std::min(states[i - 1] + 4.5f * DT, 1.0f);
        EXPECT_NEAR(states[i], expected, 1e-5f) << i;
    }
    EXPECT_EQ(states.back(), 1.0f);
}

TEST(AnimationHandlerTest, TheAnimatorGetsLastFramesSmoothingAndTheStateFlickersAtZero) {
    TestWorld world;
    LoadErrors errors;
    auto* animator = world.ActiveScene().CreateObject("A").AddBehaviour<Animator>();
    animator->SetRuntimeController(
        world.engine.Assets().Load<AnimatorController>("animation/mover.json", errors));
    CharacterMover::AnimationHandler handler(animator, "Hor", "Vert", "State", "IsJump");
    const float f = 4.5f * DT;

    handler.Animate(Vec2(1.0f, 0.0f), 0.0f, false, DT);
    EXPECT_EQ(animator->GetFloat("Hor"), 0.0f);
    EXPECT_NEAR(handler.FlowAxis().x, f, 1e-7f);
    handler.Animate(Vec2(1.0f, 0.0f), 0.0f, true, DT);
    EXPECT_NEAR(animator->GetFloat("Hor"), f, 1e-7f);
    EXPECT_TRUE(animator->GetBool("IsJump"));

    // State 0 with the smoothed state at 0 steps up, not nowhere: 0, f, 0, f, ...
    CharacterMover::AnimationHandler idle(animator, "Hor", "Vert", "State", "IsJump");
    std::vector<float> written;
    for (int i = 0; i < 6; ++i) {
        idle.Animate(Vec2(0.0f), 0.0f, false, DT);
        written.push_back(animator->GetFloat("State"));
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_NEAR(written[i], i % 2 == 0 ? 0.0f : f, 1e-7f) << i;
    }

    // The axis closes on its input at 4.5 per second and then hovers within a step of it.
    CharacterMover::AnimationHandler diagonal(animator, "Hor", "Vert", "State", "IsJump");
    const Vec2 input(0.6f, -0.8f);
    for (int i = 0; i < 100; ++i) {
        diagonal.Animate(input, 1.0f, false, DT);
        EXPECT_LE(glm::length(diagonal.FlowAxis()), 1.0f + 1e-6f);
    }
    EXPECT_LE(glm::length(diagonal.FlowAxis() - input), f + 1e-6f);
    EXPECT_EQ(diagonal.FlowState(), 1.0f);
}

TEST_F(CharacterMoverTest, LookAtAimsAtTheTargetWithTheLookWeights) {
    Mover();
    mover->m_LookWeight = CharacterMover::LookWeight(0.9f, 0.2f, 0.6f, 0.8f);
    Frames(1, Vec2(0.0f), Vec3(3.0f, 1.5f, 7.0f));
    EXPECT_EQ(animator->LookAtPosition(), Vec3(3.0f, 1.5f, 7.0f));
    EXPECT_FLOAT_EQ(animator->LookAtWeights().weight, 0.9f);
    EXPECT_FLOAT_EQ(animator->LookAtWeights().body, 0.2f);
    EXPECT_FLOAT_EQ(animator->LookAtWeights().head, 0.6f);
    EXPECT_FLOAT_EQ(animator->LookAtWeights().eyes, 0.8f);
}

TEST_F(CharacterMoverTest, EditedSettingsAreKeptSaneAndHandedOverInMetresPerSecond) {
    Mover(CharacterMover::Space::World);
    Settle();
    mover->m_WalkSpeed = 7.2f;
    mover->m_RunSpeed = 3.6f;  // below walking: raised to it
    mover->OnValidate();
    EXPECT_EQ(mover->m_RunSpeed, 7.2f);
    const float z = hero->Position().z;
    Frames(60, Vec2(0.0f, 1.0f), Vec3(0.0f, 0.0f, 10.0f), true);
    EXPECT_NEAR(hero->Position().z - z, 2.0f, 0.01f);  // 7.2 km/h

    mover->m_WalkSpeed = -1.0f;
    mover->OnValidate();
    EXPECT_EQ(mover->m_WalkSpeed, 0.0f);
}

TEST(CharacterMoverSetupTest, WithoutAControllerTheMoverLogsOnceAndStaysStill) {
    TestWorld world;
    SceneObject& hero = world.ActiveScene().CreateObject("Hero");
    LogCapture log;
    auto* mover = hero.AddBehaviour<CharacterMover>();
    mover->SetInput(Vec2(0.0f, 1.0f), Vec3(0.0f, 0.0f, 10.0f), false, true);
    world.Frames(30, DT);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(hero.Position(), Vec3(0.0f));
}

}  // namespace
}  // namespace tw
