/*
 * Feeds the orbit camera input by hand and reads back its angles, zoom, orbit point and travel,
 * then repeats the exercise through real frames with a character whose input reader passes the
 * axes on. In the first half a zero SetInput is what gives the camera its first distance, and Move
 * then carries the object towards the orbit point. In the second half the reader finds the camera
 * and the mover when it is added, so the helpers must run in the order camera, then hero. A last
 * test loads the reader's run key from JSON.
 */
#include "freeroam/CharacterMover.h"
#include "freeroam/MovePlayerInput.h"
#include "freeroam/ThirdPersonCamera.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tw {
namespace {

using test::TestWorld;

// At the camera's 90 metres per second one such frame allows 1.5 metres of travel.
constexpr float DT = 1.0f / 60.0f;

// The tolerance applies to each component separately, so the distance between the two points may
// exceed it slightly.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class OrbitCameraTest : public ::testing::Test {
protected:
    // The rig has to exist first because it is passed as the camera object's parent, and the aim
    // point is later expected under that same parent.
    OrbitCameraTest() {
        rig = &world.ActiveScene().CreateObject("Rig");
        cameraObject = &world.ActiveScene().CreateObject("Orbit Cam", rig);
        camera = cameraObject->AddBehaviour<ThirdPersonCamera>();
    }

    // Declared ahead of the pointers because the scene inside it holds the objects they refer to;
    // they are valid while this world lives.
    TestWorld world;
    SceneObject* rig = nullptr;
    SceneObject* cameraObject = nullptr;
    ThirdPersonCamera* camera = nullptr;
};

TEST_F(OrbitCameraTest, TheAimPointIsNamedAfterTheCameraAndSharesItsParent) {
    SceneObject* target = camera->TargetObject();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Name(), "Target_Orbit Cam");
    EXPECT_EQ(target->Parent(), rig);

    // A camera object made at the scene root has no parent to share, so its aim point must be a
    // root object too. That is also why FindRoot is the right lookup once it has been destroyed.
    SceneObject& loose = world.ActiveScene().CreateObject("Loose");
    auto* rootCamera = loose.AddBehaviour<ThirdPersonCamera>();
    EXPECT_EQ(rootCamera->TargetObject()->Parent(), nullptr);
    EXPECT_EQ(rootCamera->TargetObject()->Name(), "Target_Loose");

    // It goes with its camera.
    world.ActiveScene().Destroy(loose);
    // Destroying an object takes effect with the frame, so one is run before looking for the aim
    // point.
    world.Frames(1);
    EXPECT_EQ(world.ActiveScene().FindRoot("Target_Loose"), nullptr);
}

TEST_F(OrbitCameraTest, ZoomAndPitchStayInTheirLimitsAndYawAccumulates) {
    EXPECT_EQ(camera->Distance(), 0.0f);  // nothing until the first input
    struct Step {
        Vec2 delta;
        float scroll;
        float pitch;
        float yaw;
        float zoom;
        float distance;
    };
    // Sensitivities 0.1: one unit of delta is 36 degrees; 0.1 zoom per unit of scroll.
    const std::vector<Step> steps = {
        {{0.0f, 0.0f}, 0.0f, 0.0f, 0.0f, 0.5f, 5.5f},
        {{0.0f, 1.0f}, 5.0f, 36.0f, 0.0f, 1.0f, 1.0f},
        {{0.0f, 1.0f}, 0.0f, 50.0f, 0.0f, 1.0f, 1.0f},
        {{0.0f, -3.0f}, -10.0f, 0.0f, 0.0f, 0.0f, 10.0f},
        {{6.0f, 0.0f}, -1.0f, 0.0f, 216.0f, 0.0f, 10.0f},
        {{6.0f, 0.5f}, 2.5f, 18.0f, 432.0f, 0.25f, 7.75f},
        {{-20.0f, 0.0f}, 0.0f, 18.0f, -288.0f, 0.25f, 7.75f},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // In the third row pitch would reach 36 + 36 = 72 and stops at 50; in the fourth 50 - 108
        // stops at 0. Yaw has no such stop and is not wrapped at 360: 216 + 216 stays 432, and 432
        // - 720 gives -288.
        camera->SetInput(s.delta, s.scroll);
        EXPECT_NEAR(camera->Angles().x, s.pitch, 1e-3f) << i;
        EXPECT_NEAR(camera->Angles().y, s.yaw, 1e-3f) << i;
        EXPECT_NEAR(camera->Zoom(), s.zoom, 1e-6f) << i;
        EXPECT_NEAR(camera->Distance(), s.distance, 1e-5f) << i;
    }
}

// One unit of delta asks for a pitch of 36. Capping that at 20 and then raising it to 30 gives the
// expected 30; applying the two bounds the other way round would end at 20.
TEST_F(OrbitCameraTest, ALowerBoundAboveTheUpperOneWins) {
    camera->m_MinAngle = 30.0f;
    camera->m_MaxAngle = 20.0f;
    camera->SetInput(Vec2(0.0f, 1.0f), 0.0f);
    EXPECT_EQ(camera->Angles().x, 30.0f);
}

TEST_F(OrbitCameraTest, TheOrbitPointSitsBehindTheLookPointAtTheAngles) {
    SceneObject& player = world.ActiveScene().CreateObject("Player");
    player.SetPosition(Vec3(2.0f, 0.0f, 3.0f));
    camera->SetPlayer(&player);
    camera->SetInput(Vec2(0.0f), 0.0f);
    ExpectNear(camera->LookPoint(), Vec3(2.0f, 1.5f, 3.0f), 1e-6f);
    // The first input leaves zoom at 0.5, hence the 5.5 metres. With both angles at zero the
    // camera sits on the negative z side of the look point, at the same height.
    ExpectNear(camera->TargetPosition(), Vec3(2.0f, 1.5f, 3.0f - 5.5f), 1e-5f);

    camera->SetInput(Vec2(2.5f, 0.0f), 0.0f);  // yaw 90: behind is −x
    ExpectNear(camera->TargetPosition(), Vec3(2.0f - 5.5f, 1.5f, 3.0f), 1e-4f);
    camera->SetInput(Vec2(-2.5f, 1.25f), 0.0f);  // pitch 45, yaw 0: up and back
    // At 45 degrees sine and cosine are equal, so the 5.5 metres split into about 3.89 up and 3.89
    // back.
    const float d = 5.5f * std::sqrt(0.5f);
    ExpectNear(camera->TargetPosition(), Vec3(2.0f, 1.5f + d, 3.0f - d), 1e-4f);

    // Without a player the look point is the offset above the origin.
    camera->SetPlayer(nullptr);
    // Zero deltas change no angle, so this call alters nothing but what follows from the missing
    // player.
    camera->SetInput(Vec2(0.0f), 0.0f);
    ExpectNear(camera->LookPoint(), Vec3(0.0f, 1.5f, 0.0f), 1e-6f);
}

TEST_F(OrbitCameraTest, TheCameraTravelsAtMost90MetresPerSecondAndLandsExactly) {
    SceneObject& player = world.ActiveScene().CreateObject("Player");
    player.SetPosition(Vec3(0.0f, 0.0f, 100.0f));
    camera->SetPlayer(&player);
    camera->SetInput(Vec2(0.0f), 0.0f);
    const Vec3 goal = camera->TargetPosition();
    std::vector<float> travelled;
    // The goal is (0, 1.5, 94.5). From the origin that takes about 63 steps of 1.5 metres, so 80
    // steps leave enough over to show that the camera stays there once it has arrived.
    for (int i = 0; i < 80; ++i) {
        const Vec3 before = cameraObject->Position();
        camera->Move(DT);
        travelled.push_back(glm::length(cameraObject->Position() - before));
    }
    for (float step : travelled) {
        // The slack covers float rounding, since the step is a difference of two positions that
        // may be far from the origin.
        EXPECT_LE(step, 90.0f * DT + 1e-4f);
    }
    EXPECT_NEAR(travelled[0], 1.5f, 1e-4f);
    // Compared exactly on purpose: the final, shorter step has to end on the goal itself, neither
    // overshooting it nor creeping towards it.
    EXPECT_EQ(cameraObject->Position(), goal);

    // It looks at the look point, and the aim point lies 20 metres along its view.
    const Vec3 view = glm::normalize(camera->LookPoint() - cameraObject->Position());
    ExpectNear(cameraObject->Forward(), view, 1e-5f, "forward");
    ExpectNear(camera->Target(), cameraObject->Position() + view * 20.0f, 1e-3f, "aim point");
    EXPECT_EQ(camera->TargetDistance(), 20.0f);
}

/// A character with a controller, mover and input reader on a floor, and a main camera with an orbit
/// camera made first (the input reader looks it up when it is created).
class MovePlayerInputTest : public ::testing::Test {
protected:
    // The box is 1 metre thick and centred half a metre down, which puts its upper face at y 0,
    // where the hero stands.
    MovePlayerInputTest() {
        SceneObject& floor = world.ActiveScene().CreateObject("Floor");
        floor.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        floor.AddBehaviour<BoxCollider>()->SetSize(Vec3(100.0f, 1.0f, 100.0f));
    }

    ThirdPersonCamera* MainCamera() {
        SceneObject& object = world.ActiveScene().CreateObject("Main Camera");
        object.AddBehaviour<Camera>();
        return object.AddBehaviour<ThirdPersonCamera>();
    }

    // The input reader goes on last, after the controller and the optional mover, because it is
    // expected to know its mover without being told. Adding a mover afterwards requires BindMover.
    SceneObject& Hero(bool withMover) {
        SceneObject& hero = world.ActiveScene().CreateObject("Hero");
        hero.AddBehaviour<CharacterController>()->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        if (withMover) {
            hero.AddBehaviour<CharacterMover>();
        }
        hero.AddBehaviour<MovePlayerInput>();
        return hero;
    }

    Input& GetInput() { return world.engine.GetInput(); }

    TestWorld world;
};

TEST_F(MovePlayerInputTest, TheAxesReachTheMoverAndTheCameraWithLastFramesAimPoint) {
    ThirdPersonCamera* camera = MainCamera();
    SceneObject& hero = Hero(true);
    auto* input = hero.GetBehaviour<MovePlayerInput>();
    auto* mover = hero.GetBehaviour<CharacterMover>();
    ASSERT_EQ(input->Camera(), camera);
    EXPECT_EQ(input->Mover(), mover);
    EXPECT_EQ(camera->Player(), &hero);

    // Both axes at 2 make a vector longer than 1, which reaches the mover shortened to length 1:
    // each component becomes the square root of 0.5, about 0.707. Mouse X 0.5 turns the camera 0.5
    // * 36 = 18 degrees, and one unit of scroll raises zoom from 0.5 to 0.6.
    GetInput().SetAxis("Horizontal", 2.0f);
    GetInput().SetAxis("Vertical", 2.0f);
    GetInput().SetAxis("Mouse X", 0.5f);
    GetInput().SetAxis("Mouse ScrollWheel", 1.0f);
    GetInput().SetKey(Key::LeftShift, true);
    GetInput().SetButton("Jump", true);
    // Read before the frame, because the same frame also moves the aim point and the mover is
    // expected to hold the older value.
    const Vec3 aimBefore = camera->Target();
    world.Frames(1, DT);
    EXPECT_NEAR(mover->Axis().x, std::sqrt(0.5f), 1e-6f);
    EXPECT_TRUE(mover->IsRun());
    EXPECT_EQ(mover->Target(), aimBefore);  // the aim point moves after the frame
    EXPECT_NEAR(camera->Angles().y, 18.0f, 1e-4f);
    EXPECT_NEAR(camera->Zoom(), 0.6f, 1e-6f);

    GetInput().SetAxis("Mouse X", 0.0f);
    const Vec3 aimAfterFirst = camera->Target();
    world.Frames(1, DT);
    EXPECT_EQ(mover->Target(), aimAfterFirst);
    // The mouse axis is a change for the frame and not a rate, so with it back at zero the yaw
    // holds at 18.
    EXPECT_NEAR(camera->Angles().y, 18.0f, 1e-4f);
}

TEST_F(MovePlayerInputTest, WithoutACameraTheMoverAimsAtTheOrigin) {
    SceneObject& hero = Hero(true);
    hero.SetPosition(Vec3(5.0f, 0.0f, 5.0f));
    auto* mover = hero.GetBehaviour<CharacterMover>();
    GetInput().SetAxis("Vertical", 1.0f);
    // The hero starts the square root of 50, about 7.07 metres, from the origin on the ground
    // plane. After one second of walking he must be more than 0.9 metres closer.
    world.Frames(60, DT);
    EXPECT_EQ(hero.GetBehaviour<MovePlayerInput>()->Camera(), nullptr);
    EXPECT_EQ(mover->Target(), Vec3(0.0f));
    // Self space: forward is towards the target point, the origin.
    EXPECT_LT(glm::length(Vec2(hero.Position().x, hero.Position().z)), std::sqrt(50.0f) - 0.9f);
}

TEST_F(MovePlayerInputTest, WithoutAMoverTheCameraIsStillDriven) {
    ThirdPersonCamera* camera = MainCamera();
    SceneObject& hero = Hero(false);
    hero.SetPosition(Vec3(0.0f, 0.0f, 4.0f));
    GetInput().SetAxis("Mouse Y", 0.5f);
    world.Frames(1, DT);
    EXPECT_EQ(hero.GetBehaviour<MovePlayerInput>()->Mover(), nullptr);
    EXPECT_NEAR(camera->Angles().x, 18.0f, 1e-4f);
    EXPECT_NEAR(camera->LookPoint().z, 4.0f, 1e-5f);

    // A mover bound later is fed from then on.
    auto* mover = hero.AddBehaviour<CharacterMover>();
    // The reader found no mover when it was added, so the new one has to be handed over
    // explicitly.
    hero.GetBehaviour<MovePlayerInput>()->BindMover(mover);
    GetInput().SetAxis("Horizontal", 0.5f);
    world.Frames(1, DT);
    // An axis vector shorter than 1 is passed on unscaled, unlike the diagonal of 2 and 2 above.
    EXPECT_NEAR(mover->Axis().x, 0.5f, 1e-6f);
}

TEST(MovePlayerInputDataTest, TheRunKeyIsWrittenByName) {
    TestWorld world;
    LoadErrors errors;
    const auto loaded = world.engine.Assets().LoadPrototypes(
        Json::parse(R"([{"name": "Hero", "components": [{"type": "MovePlayerInput", "m_RunKey": "RightShift"}]}])"),
        "hero.json", "", errors);
    ASSERT_TRUE(errors.Empty()) << errors.Describe();
    EXPECT_EQ(loaded[0]->GetBehaviour<MovePlayerInput>()->m_RunKey, Key::RightShift);

    // The same error list is reused. It was empty after the first load, so the text found below
    // can come only from this one, where the key is given as a number.
    world.engine.Assets().LoadPrototypes(
        Json::parse(R"([{"name": "Hero", "components": [{"type": "MovePlayerInput", "m_RunKey": 55}]}])"), "bad.json",
        "", errors);
    EXPECT_NE(errors.Describe().find("a key name"), std::string::npos) << errors.Describe();
}

}  // namespace
}  // namespace tw
