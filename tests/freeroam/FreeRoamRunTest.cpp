// The free-roam plaza played headless with scripted keys: walk, turn the camera, run, and jump onto the
// ledge.

#include "app/GameSession.h"
#include "support/FreeRoamOptions.h"
#include "cosmetics/FacePicker.h"
#include "cosmetics/TriggerZone.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "freeroam/CharacterMover.h"
#include "freeroam/ThirdPersonCamera.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputAxes.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace tw {
namespace {

float Yaw(const Vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

/// What the run looked like at one frame.
struct Snapshot {
    Vec3 position{0.0f};
    float yaw = 0.0f;
    bool grounded = false;
    std::string state;
    FaceType face = FaceType::Usual;
    float cameraDistance = 0.0f;
};

class FreeRoamRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<GameSession>(
            test::FreeRoamOptions(std::string(THRONGWAY_TEST_DATA_DIR) + "/freeroam/walk_turn_run_jump.jsonl"));
        ASSERT_EQ(session->Error(), "");
        session->GetEngine().SetFramesDrawn(true);  // the face is read, and faces change only as drawn
        Scene& scene = session->GetEngine().ActiveScene();
        hero = scene.FindRoot("Hero");
        ASSERT_NE(hero, nullptr);
        controller = hero->GetBehaviour<CharacterController>();
        body = hero->FindChild("Body")->GetBehaviour<Animator>();
        face = hero->FindChild("Body/Hips/Head")->GetBehaviour<FacePicker>();
        camera = scene.FindRoot("Main Camera")->GetBehaviour<ThirdPersonCamera>();
        ASSERT_TRUE(controller && body && face && camera);
    }

    /// Runs to frame 320 and keeps what the frames in `at` looked like.
    std::map<int, Snapshot> Run(std::initializer_list<int> at) {
        std::map<int, Snapshot> seen;
        for (int frame = 1; frame <= 320; ++frame) {
            session->GetEngine().RunFrame(1.0f / 60.0f);
            if (std::find(at.begin(), at.end(), frame) != at.end()) {
                seen[frame] = {hero->Position(),
                               Yaw(hero->Forward()),
                               controller->IsGrounded(),
                               body->CurrentState().name,
                               face->ActiveFace(),
                               glm::length(camera->GetSceneObject().Position() - camera->LookPoint())};
            }
        }
        return seen;
    }

    std::unique_ptr<GameSession> session;
    SceneObject* hero = nullptr;
    CharacterController* controller = nullptr;
    Animator* body = nullptr;
    FacePicker* face = nullptr;
    ThirdPersonCamera* camera = nullptr;
};

TEST_F(FreeRoamRunTest, WalksTurnsRunsAndJumpsOntoTheLedge) {
    LogCapture log;
    const std::map<int, Snapshot> s = Run({60, 120, 140, 160, 180, 200, 215, 300});

    // Walking forward from (0, 0, −6) at 1.8 m/s once the key's axis has ramped up.
    EXPECT_NEAR(s.at(60).position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(s.at(120).position.z - s.at(60).position.z, 1.8f, 0.01f);
    EXPECT_NEAR(s.at(120).position.y, 0.0f, 1e-3f);
    EXPECT_TRUE(s.at(120).grounded);
    EXPECT_EQ(s.at(120).state, "Walk");
    EXPECT_NEAR(s.at(120).yaw, 0.0f, 0.01f);

    // The camera turned a quarter to the right: forward is now +x, and the character faces it.
    EXPECT_NEAR(s.at(140).yaw, 90.0f, 0.5f);
    const float zAfterTurn = s.at(140).position.z;
    EXPECT_NEAR(s.at(180).position.z, zAfterTurn, 1e-3f);

    // Running: 5 m/s with left Shift, the run state and a happy face.
    EXPECT_NEAR(s.at(180).position.x - s.at(160).position.x, 5.0f / 3.0f, 0.01f);
    EXPECT_EQ(s.at(180).state, "Run");
    EXPECT_EQ(s.at(180).face, FaceType::Happy);

    // The jump: up in the air, surprised, and down on the 0.7 m ledge, out of the step offset's reach.
    EXPECT_FALSE(s.at(200).grounded);
    EXPECT_GT(s.at(215).position.y, 1.0f);
    EXPECT_EQ(s.at(215).state, "Jump");
    EXPECT_EQ(s.at(215).face, FaceType::Surprised);
    EXPECT_TRUE(s.at(300).grounded);
    EXPECT_NEAR(s.at(300).position.y, 0.7f, 0.01f);
    EXPECT_GT(s.at(300).position.x, 8.0f);
    EXPECT_LT(s.at(300).position.x, 11.0f);
    EXPECT_EQ(s.at(300).state, "Idle");
    EXPECT_EQ(s.at(300).face, FaceType::Usual);

    // The orbit camera keeps its distance (zoom 0.6: 4.6 m) once it has caught up.
    EXPECT_NEAR(s.at(300).cameraDistance, 4.6f, 0.01f);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

/// The plaza without the script: keys pressed from the test.
class FreeRoamPlazaTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<GameSession>(test::FreeRoamOptions());
        ASSERT_EQ(session->Error(), "");
        hero = session->GetEngine().ActiveScene().FindRoot("Hero");
        ASSERT_NE(hero, nullptr);
    }

    void Seconds(float seconds) {
        for (long i = 0; i < std::lround(seconds * 60.0f); ++i) {
            session->GetEngine().RunFrame(1.0f / 60.0f);
        }
    }

    Input& Keys() { return session->GetEngine().GetInput(); }

    std::unique_ptr<GameSession> session;
    SceneObject* hero = nullptr;
};

TEST_F(FreeRoamPlazaTest, RunningUpTheStepsReachesTheTerraceWithoutAJump) {
    Keys().SetKey(Key::W, true);
    Keys().SetKey(Key::LeftShift, true);
    Seconds(3.5f);
    Keys().SetKey(Key::W, false);
    Seconds(0.5f);
    // Four steps of 0.25 m, each within the step offset, up to the terrace a metre high.
    EXPECT_NEAR(hero->Position().y, 1.0f, 0.01f);
    EXPECT_GT(hero->Position().z, 10.0f);
    EXPECT_TRUE(hero->GetBehaviour<CharacterController>()->IsGrounded());
}

TEST_F(FreeRoamPlazaTest, TheRampLeadsUpToThePlatformAndWalkingOffItFalls) {
    hero->SetPosition(Vec3(-9.0f, 0.0f, -3.0f));
    Seconds(0.5f);  // the camera settles behind the hero: forward is +z
    Keys().SetKey(Key::W, true);
    Keys().SetKey(Key::LeftShift, true);
    Seconds(1.8f);
    Keys().SetKey(Key::W, false);
    Seconds(0.5f);
    // Up the 20 degree slope onto the platform 2.07 m high.
    EXPECT_NEAR(hero->Position().y, 2.07f, 0.02f);
    EXPECT_NEAR(hero->Position().x, -9.0f, 0.5f);

    // Off the far edge: the character falls under gravity and lands on the plaza.
    const CharacterController* controller = hero->GetBehaviour<CharacterController>();
    Keys().SetKey(Key::W, true);
    float fell = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        const float before = hero->Position().y;
        Seconds(1.0f / 60.0f);
        if (!controller->IsGrounded()) {
            fell = std::max(fell, before - hero->Position().y);
        }
    }
    Keys().SetKey(Key::W, false);
    Seconds(0.3f);
    EXPECT_GT(fell, 0.1f);  // a frame's drop late in the fall: gravity builds up
    EXPECT_NEAR(hero->Position().y, 0.0f, 0.01f);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_GT(hero->Position().z, 7.7f);
}

TEST_F(FreeRoamPlazaTest, ThePressurePlateLiftsTheAnimatorLockAndOpensTheBarrier) {
    Animator* barrier = session->GetEngine().ActiveScene().FindRoot("Barrier")->GetBehaviour<Animator>();
    LogCapture log;
    Seconds(2.5f);                // the lock has collected the animators
    Keys().SetKey(Key::S, true);  // backwards, away from the camera's aim point
    Seconds(2.0f);
    EXPECT_EQ(barrier->CurrentState().name, "Closed");
    Seconds(2.0f);
    Keys().SetKey(Key::S, false);
    Seconds(0.2f);
    EXPECT_LT(hero->Position().z, -10.7f);
    EXPECT_EQ(barrier->CurrentState().name, "Open");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Animator triggers forced: Open");
}

TEST_F(FreeRoamPlazaTest, TheRingsManSparsUntilSomeoneLeavesTheRing) {
    SceneObject* ring = session->GetEngine().ActiveScene().FindRoot("Sparring Ring");
    const Crowd* crowd = ring->FindChild("Sparring Crowd")->GetBehaviour<Crowd>();
    Seconds(0.2f);
    ASSERT_EQ(crowd->MenCount(), 3);
    const Animator* first = crowd->Men()[0]->GetSceneObject().GetBehaviour<Animator>();
    EXPECT_EQ(ring->GetBehaviour<TriggerZone>()->animator.Get(), first);
    EXPECT_EQ(first->CurrentState().name, "Spar");
    EXPECT_EQ(crowd->Men()[1]->GetSceneObject().GetBehaviour<Animator>()->CurrentState().name, "Action");

    Keys().SetKey(Key::S, true);  // back into the ring's z, then left through it and out the far side
    Seconds(1.4f);
    Keys().SetKey(Key::S, false);
    Keys().SetKey(Key::A, true);
    Seconds(3.5f);
    EXPECT_EQ(first->CurrentState().name, "Spar");
    Seconds(3.0f);
    EXPECT_LT(hero->Position().x, -11.0f);
    EXPECT_EQ(first->CurrentState().name, "Cheer");
}

TEST(InputBindingsFileTest, TheShippedBindingsLoadAndABadFileStopsTheGameWithOneMessage) {
    {
        Engine engine(THRONGWAY_DEFAULT_DATA_DIR);
        LoadErrors errors;
        const std::optional<InputBindings> shipped = InputBindings::Load(engine.Assets(), errors);
        ASSERT_TRUE(shipped.has_value()) << errors.Describe();
        EXPECT_EQ(shipped->axes.size(), 5u);
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("throngway-bindings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "input.json") << R"({"axes": [{"name": "Horizontal", "positive": ["Right"]}]})";
    Options options;
    options.headless = true;
    options.dataDir = folder.string();
    options.prefs = ":memory:";
    const GameSession session(options);
    EXPECT_NE(session.Error().find("the input bindings do not load"), std::string::npos) << session.Error();
    EXPECT_NE(session.Error().find("/axes/0/positive/0"), std::string::npos) << session.Error();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tw
