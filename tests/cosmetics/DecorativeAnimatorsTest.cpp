#include "cosmetics/BlendShapeAnimator.h"
#include "cosmetics/RotationScript.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tw {
namespace {

using test::TestWorld;

constexpr float DT = 0.1f;

/// A blob whose renderer has one blend shape, pulsed by an animator added on the object itself or on
/// its parent.
class BlendShapePulseTest : public ::testing::Test {
protected:
    BlendShapeAnimator& Pulse(float speed, float startWeight = 0.0f, bool onParent = false) {
        SceneObject& root = world.ActiveScene().CreateObject("Plinth");
        SceneObject& blob = onParent ? world.ActiveScene().CreateObject("Prop_Blob", &root) : root;
        renderer = AddRenderer(blob);
        renderer->SetBlendShapeWeight(0, startWeight);
        auto* pulse = root.AddBehaviour<BlendShapeAnimator>();
        pulse->animationSpeed = speed;
        return *pulse;
    }

    static DeformableMeshRenderer* AddRenderer(SceneObject& object) {
        // The count is data: a renderer made in code is given it the way a file gives it.
        TypeRegistry& registry = TypeRegistry::Global();
        const TypeInfo* type = registry.Find<DeformableMeshRenderer>();
        auto behaviour = type->CreateBehaviour();
        LoadErrors errors;
        DecodeContext context{nullptr, errors, "test", {}, "DeformableMeshRenderer"};
        type->DecodeFields(type->Self(*behaviour),
                           Json::parse(R"({"_sharedMesh": "Prop_Blob", "_blendShapeCount": 1})"), context,
                           "");
        return static_cast<DeformableMeshRenderer*>(object.AddBehaviour(std::move(behaviour)));
    }

    /// The weight after each of `frames` frames.
    std::vector<float> Weights(int frames) {
        std::vector<float> weights;
        for (int i = 0; i < frames; ++i) {
            world.Frames(1, DT);
            weights.push_back(renderer->GetBlendShapeWeight(0));
        }
        return weights;
    }

    TestWorld world;
    DeformableMeshRenderer* renderer = nullptr;
};

float Ease(float t) {
    return 3.0f * t * t - 2.0f * t * t * t;
}

TEST_F(BlendShapePulseTest, LegsOfOneSecondRiseToTheMaximumAndFallToZeroForEver) {
    Pulse(1.0f);
    const std::vector<float> weights = Weights(41);
    // Frame 1 starts the pulse at t = 0; the k-th frame of a leg shows the curve at (k - 1) / 10.
    for (int k = 0; k < 10; ++k) {
        EXPECT_NEAR(weights[static_cast<std::size_t>(k)], 100.0f * Ease(0.1f * static_cast<float>(k)), 1e-3f)
            << k;
    }
    // Ten frames of 0.1 s reach the duration (with float rounding, at most one frame later): the leg
    // ends on the target exactly and the next leg starts from it.
    const auto top = std::find(weights.begin(), weights.end(), 100.0f);
    ASSERT_NE(top, weights.end());
    EXPECT_LE(top - weights.begin(), 11);
    const auto bottom = std::find(top, weights.end(), 0.0f);
    ASSERT_NE(bottom, weights.end());
    EXPECT_NEAR(static_cast<float>(bottom - top), 10.0f, 1.01f);
    EXPECT_TRUE(std::find(bottom, weights.end(), 100.0f) != weights.end()) << "the pulse goes on";
    for (float weight : weights) {
        EXPECT_GE(weight, 0.0f);
        EXPECT_LE(weight, 100.0f);
    }
}

TEST_F(BlendShapePulseTest, TheSpeedSetsTheLegLengthAndTheFirstLegStartsWhereTheWeightIs) {
    Pulse(2.0f, 40.0f, true);
    const std::vector<float> weights = Weights(8);
    EXPECT_EQ(weights[0], 40.0f);
    EXPECT_NEAR(weights[2], 40.0f + 60.0f * Ease(0.4f), 1e-3f);
    EXPECT_EQ(weights[5], 100.0f);  // five frames of 0.1 s make the half-second leg
    EXPECT_LT(weights[6], 100.0f);
}

TEST_F(BlendShapePulseTest, CurveValuesAreClampedAndASpeedOfZeroNeverEndsTheFirstLeg) {
    BlendShapeAnimator& pulse = Pulse(0.0f, 10.0f);
    pulse.animationCurve = Curve(std::vector<CurveKey>{{0.0f, 1.5f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f, 0.0f}});
    for (float weight : Weights(30)) {
        EXPECT_EQ(weight, 100.0f);  // 10 + clamp(1.5) × 90, frame after frame
    }
}

TEST_F(BlendShapePulseTest, WithoutARendererOneErrorAndNoPulse) {
    SceneObject& bare = world.ActiveScene().CreateObject("Bare");
    bare.AddBehaviour<BlendShapeAnimator>();
    LogCapture log;
    world.Frames(5, DT);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(RotationScriptTest, SpinsAboutTheObjectsOwnAxisAtItsSpeed) {
    TestWorld world;
    struct Case {
        RotationScript::RotationAxis axis;
        Vec3 localAxis;
    };
    const std::vector<Case> cases = {{RotationScript::RotationAxis::X, {1, 0, 0}},
                                     {RotationScript::RotationAxis::Y, {0, 1, 0}},
                                     {RotationScript::RotationAxis::Z, {0, 0, 1}}};
    const Quat tilted = Math::FromEulerDegrees(Vec3(30.0f, 45.0f, 0.0f));
    std::vector<SceneObject*> objects;
    for (const Case& c : cases) {
        SceneObject& object = world.ActiveScene().CreateObject("Gem");
        object.SetRotation(tilted);
        object.AddBehaviour<RotationScript>()->rotationAxis = c.axis;
        objects.push_back(&object);
    }
    SceneObject& still = world.ActiveScene().CreateObject("Still");
    still.SetRotation(tilted);
    still.AddBehaviour<RotationScript>()->rotationAxis = static_cast<RotationScript::RotationAxis>(3);

    world.Frames(30, 1.0f / 30.0f);  // one second: 50 degrees by default
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Quat expected = tilted * glm::angleAxis(glm::radians(50.0f), cases[i].localAxis);
        EXPECT_GT(std::abs(glm::dot(objects[i]->Rotation(), expected)), 0.99999f) << i;
    }
    EXPECT_GT(std::abs(glm::dot(still.Rotation(), tilted)), 0.999999f);
}

}  // namespace
}  // namespace tw
