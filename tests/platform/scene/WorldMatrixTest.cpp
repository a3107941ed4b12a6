#include "platform/engine/Engine.h"
#include "platform/math/Mat4Columns.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

// Gameplay reads the world matrices and rotations (positions, turns, triggers), so the cached world
// pose must keep the very bits of glm's formula for every input, or a headless run no longer replays
// to the same log.

struct Pose {
    Vec3 position{0.0f};
    Quat rotation = Math::Identity();
    Vec3 scale{1.0f};
};

Mat4 GlmLocal(const Pose& pose) {
    return glm::scale(glm::translate(Mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation), pose.scale);
}

// Every bit but a not-a-number's own: where two different ones meet, which one an operation passes
// on follows the operand order the compiler picks, even for glm's formula built in two files, so
// a not-a-number only has to be one where glm's is.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return value != value ? 0x7FC00000u : bits;
}

std::array<std::uint32_t, 16> Bits(const Mat4& m) {
    std::array<std::uint32_t, 16> bits;
    for (int i = 0; i < 16; ++i) {
        bits[i] = Bits(m[i / 4][i % 4]);
    }
    return bits;
}

std::array<std::uint32_t, 4> Bits(const Quat& q) {
    return {Bits(q.w), Bits(q.x), Bits(q.y), Bits(q.z)};
}

Mat4 Stored(const Math::Mat4Columns& columns) {
    Mat4 m;
    Math::StoreColumns(columns, m);
    return m;
}

/// A chain of objects with the world pose glm's formula gives each, worked out from the root down
/// from nothing but their local poses.
class WorldPoseTest : public ::testing::Test {
protected:
    Scene& scene() { return engine.ActiveScene(); }

    SceneObject& Add(const std::string& name, SceneObject* parent, const Pose& pose) {
        SceneObject& object = scene().CreateObject(name, parent);
        object.SetLocalPosition(pose.position);
        object.SetLocalRotation(pose.rotation);
        object.SetLocalScale(pose.scale);
        return object;
    }

    static Pose PoseOf(const SceneObject& object) {
        return {object.LocalPosition(), object.LocalRotation(), object.LocalScale()};
    }
    static Mat4 ExpectedMatrix(const SceneObject& object) {
        const Mat4 local = GlmLocal(PoseOf(object));
        return object.Parent() == nullptr ? local : ExpectedMatrix(*object.Parent()) * local;
    }
    static Quat ExpectedRotation(const SceneObject& object) {
        return object.Parent() == nullptr
                   ? object.LocalRotation()
                   : glm::normalize(ExpectedRotation(*object.Parent()) * object.LocalRotation());
    }
    static void ExpectGlmBits(const SceneObject& object, const std::string& context) {
        EXPECT_EQ(Bits(object.LocalToWorld()), Bits(ExpectedMatrix(object)))
            << object.Path() << " " << context;
        EXPECT_EQ(Bits(object.Rotation()), Bits(ExpectedRotation(object))) << object.Path() << " " << context;
    }

    Engine engine;
};

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NAN_ = std::numeric_limits<float>::quiet_NaN();
constexpr float TINY = std::numeric_limits<float>::denorm_min();
constexpr float MAX = std::numeric_limits<float>::max();

struct AwkwardPose {
    const char* name;
    Pose pose;
};

const std::vector<AwkwardPose>& AwkwardPoses() {
    static const std::vector<AwkwardPose> poses = {
        {"identity", {}},
        {"negative zero position", {{-0.0f, -0.0f, -0.0f}, Math::Identity(), Vec3(1.0f)}},
        {"negative zero rotation", {Vec3(0.0f), Quat(1.0f, -0.0f, -0.0f, -0.0f), Vec3(1.0f)}},
        {"negative zero scale", {Vec3(1.0f), Math::Identity(), {-0.0f, 0.0f, -0.0f}}},
        {"half turn with zeros of both signs",
         {{-0.0f, 2.0f, 0.0f}, Quat(-0.0f, 0.0f, 1.0f, -0.0f), Vec3(1.0f)}},
        {"negated identity", {Vec3(3.0f), Quat(-1.0f, 0.0f, -0.0f, 0.0f), Vec3(1.0f)}},
        {"negative scale", {{1.5f, -2.0f, 0.25f}, Quat(0.5f, 0.5f, -0.5f, 0.5f), {-1.0f, 2.0f, -3.0f}}},
        {"zero scale", {{4.0f, 0.0f, -4.0f}, Quat(0.8f, 0.0f, 0.6f, 0.0f), Vec3(0.0f)}},
        {"denormals", {{1e-40f, -TINY, 1e-39f}, Quat(1.0f, TINY, -1e-41f, 0.0f), {1e-38f, TINY, 1.0f}}},
        {"huge values overflowing",
         {{MAX, -MAX, 1e30f}, Quat(1e20f, -1e19f, 3e19f, 0.0f), {1e30f, 1e-30f, MAX}}},
        {"infinite position", {{INF, 0.0f, -0.0f}, Quat(0.6f, 0.0f, 0.0f, 0.8f), Vec3(1.0f)}},
        {"infinite scale", {{1.0f, 2.0f, 3.0f}, Math::Identity(), {1.0f, -INF, 1.0f}}},
        {"not a number in the position", {{0.0f, NAN_, 1.0f}, Math::Identity(), Vec3(1.0f)}},
        {"not a number in the rotation", {Vec3(1.0f), Quat(NAN_, 0.0f, 0.0f, 0.0f), Vec3(1.0f)}},
        {"infinities meeting a not-a-number",
         {{INF, -INF, 0.0f}, Quat(1.0f, NAN_, 0.0f, 0.0f), {1.0f, 1.0f, -INF}}},
        {"unnormalised rotation", {{0.1f, 0.2f, 0.3f}, Quat(3.0f, -1.0f, 2.0f, 0.5f), {1.1f, 0.9f, 1.3f}}},
        {"no rotation at all", {{0.1f, 0.2f, 0.3f}, Quat(0.0f, 0.0f, 0.0f, 0.0f), Vec3(2.0f)}},
    };
    return poses;
}

TEST(WorldMatrixColumnsTest, LocalMatrixIsGlmsBitForBitOnAwkwardPoses) {
    for (const AwkwardPose& row : AwkwardPoses()) {
        const Pose& pose = row.pose;
        EXPECT_EQ(Bits(Stored(Math::LocalColumns(pose.position, pose.rotation, pose.scale))),
                  Bits(GlmLocal(pose)))
            << row.name;
    }
}

TEST(WorldMatrixColumnsTest, ProductIsGlmsBitForBitOnAwkwardMatrices) {
    // Every awkward local matrix times every other one: the zeros, infinities and not-a-numbers of
    // one column meet the finite values of another.
    for (const AwkwardPose& a : AwkwardPoses()) {
        for (const AwkwardPose& b : AwkwardPoses()) {
            const Mat4 left = GlmLocal(a.pose);
            const Mat4 right = GlmLocal(b.pose);
            EXPECT_EQ(Bits(Stored(Math::Multiply(Math::LoadColumns(left), Math::LoadColumns(right)))),
                      Bits(left * right))
                << a.name << " times " << b.name;
        }
    }
}

TEST_F(WorldPoseTest, AwkwardPoseAnywhereInAChainKeepsGlmsBits) {
    const Pose ordinary{
        {0.5f, 1.0f, -2.0f}, glm::normalize(Quat(0.9f, 0.1f, -0.3f, 0.2f)), {1.0f, 1.2f, 0.8f}};
    for (const AwkwardPose& row : AwkwardPoses()) {
        // The awkward pose at the top, in the middle and at the bottom of a chain of three.
        SceneObject& top = Add("top", nullptr, row.pose);
        SceneObject& below = Add("below", &top, ordinary);
        SceneObject& root = Add("root", nullptr, ordinary);
        SceneObject& middle = Add("middle", &root, row.pose);
        SceneObject& bottom = Add("bottom", &middle, ordinary);
        SceneObject& leaf = Add("leaf", &bottom, row.pose);
        for (const SceneObject* object : {&top, &below, &root, &middle, &bottom, &leaf}) {
            ExpectGlmBits(*object, row.name);
        }
    }
}

/// Random poses with, now and then, one of the awkward values in a coordinate.
class PoseDice {
public:
    Pose Roll() {
        Pose pose{
            {Coordinate(10.0f), Coordinate(10.0f), Coordinate(10.0f)},
            glm::normalize(Quat(Coordinate(1.0f), Coordinate(1.0f), Coordinate(1.0f), Coordinate(1.0f))),
            {Coordinate(2.0f), Coordinate(2.0f), Coordinate(2.0f)}};
        if (std::uniform_int_distribution<int>(0, 3)(_random) == 0) {
            pose.rotation = Quat(Coordinate(1.0f), Coordinate(1.0f), Coordinate(1.0f), Coordinate(1.0f));
        }
        return pose;
    }

private:
    float Coordinate(float range) {
        static constexpr float AWKWARD[] = {0.0f, -0.0f, 1.0f, -1.0f, TINY, -1e-39f, 1e30f, INF, NAN_};
        if (std::uniform_int_distribution<int>(0, 9)(_random) == 0) {
            return AWKWARD[std::uniform_int_distribution<int>(0, std::size(AWKWARD) - 1)(_random)];
        }
        return std::uniform_real_distribution<float>(-range, range)(_random);
    }

    std::mt19937 _random{19};
};

TEST_F(WorldPoseTest, RandomPosesInAHierarchyKeepGlmsBitsWhateverIsReadFirst) {
    // A level, two men under it, five parts under each man and one below each part: random parts
    // are moved, then the poses are read from random places, rotations before matrices or after,
    // so a cache rebuilt too late or kept too long shows.
    PoseDice dice;
    std::vector<SceneObject*> objects{&Add("level", nullptr, dice.Roll())};
    for (int man = 0; man < 2; ++man) {
        SceneObject& body = Add("man" + std::to_string(man), objects[0], dice.Roll());
        objects.push_back(&body);
        for (int part = 0; part < 5; ++part) {
            SceneObject& bone = Add("bone" + std::to_string(part), &body, dice.Roll());
            objects.push_back(&bone);
            objects.push_back(&Add("tip", &bone, dice.Roll()));
        }
    }
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> anyObject(0, objects.size() - 1);
    for (int round = 0; round < 400; ++round) {
        const std::string context = "round " + std::to_string(round);
        for (int moves = std::uniform_int_distribution<int>(1, 3)(random); moves > 0; --moves) {
            SceneObject& moved = *objects[anyObject(random)];
            const Pose pose = dice.Roll();
            switch (std::uniform_int_distribution<int>(0, 3)(random)) {
                case 0:
                    moved.SetLocalPosition(pose.position);
                    break;
                case 1:
                    moved.SetLocalRotation(pose.rotation);
                    break;
                case 2:
                    moved.SetLocalScale(pose.scale);
                    break;
                default:
                    moved.SetLocalPose(pose.position, pose.rotation);
                    break;
            }
        }
        for (int reads = 0; reads < 4; ++reads) {
            const SceneObject& read = *objects[anyObject(random)];
            if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
                EXPECT_EQ(Bits(read.Rotation()), Bits(ExpectedRotation(read)))
                    << read.Path() << " " << context;
            } else {
                EXPECT_EQ(Bits(read.LocalToWorld()), Bits(ExpectedMatrix(read)))
                    << read.Path() << " " << context;
            }
        }
    }
    for (const SceneObject* object : objects) {
        ExpectGlmBits(*object, "at the end");
    }
}

TEST_F(WorldPoseTest, WorldRotationSetUnderAMovedParentKeepsGlmsBits) {
    // Setting a world rotation works from the parent's world rotation, which is worked out only when
    // asked for: it must be the one of the parent's current pose, not of one it had before.
    PoseDice dice;
    SceneObject& level = Add("level", nullptr, dice.Roll());
    SceneObject& man = Add("man", &level, dice.Roll());
    SceneObject& hand = Add("hand", &man, dice.Roll());
    const Quat wanted = glm::normalize(Quat(0.3f, -0.5f, 0.7f, 0.1f));
    for (int round = 0; round < 20; ++round) {
        ExpectGlmBits(hand, "before the move");
        level.SetLocalRotation(dice.Roll().rotation);
        man.SetLocalPose(dice.Roll().position, dice.Roll().rotation);
        const Quat expected = glm::normalize(glm::conjugate(ExpectedRotation(man)) * wanted);
        if (round % 2 == 0) {
            hand.SetRotation(wanted);
        } else {
            hand.SetPose(Vec3(1.0f, 2.0f, 3.0f), wanted);
        }
        EXPECT_EQ(Bits(hand.LocalRotation()), Bits(expected)) << "round " << round;
        ExpectGlmBits(hand, "after the move");
    }
}

}  // namespace
}  // namespace tw
