/*
 * Checks how the camera follows the crowd, switches to the fight view and comes back. Each test
 * positions the crowd, initialises the controller, raises game events and runs engine frames of a
 * chosen length, then compares the camera's position with a target plus an offset. Speed times
 * frame time is the share of the distance closed, so most tests choose them to give 1 and can
 * compare exactly. The events are static and outlive a test, so the controller and level have to
 * be deinitialised before the next one.
 */
#include "presentation/CameraController.h"

#include "PresentationTestSupport.h"
#include "core/GameData.h"
#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "level/Level.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw {
namespace {

const Vec3 GAME_OFFSET{0.1f, 5.3f, -9.7f};
const Vec3 FIGHT_OFFSET{2.0f, 8.0f, -6.0f};
// Far from the road, so that p + 1 × (goal − p) rounds away from the goal.
const Vec3 CAMERA_START{-1000.7f, 1000.3f, -2000.9f};

class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterPresentationTypes();
        SceneObject& cameraObject = engine.ActiveScene().CreateObject("Main Camera");
        camera = cameraObject.AddBehaviour<Camera>();
        cameraObject.SetPose(CAMERA_START, Math::FromEulerDegrees(Vec3(20.0f, 0.0f, 0.0f)));
        controller = engine.ActiveScene().CreateObject("GameCore").AddBehaviour<CameraController>();

        manPrototype.AddBehaviour<Man>();
        level = engine.ActiveScene().CreateObject("Level").AddBehaviour<Level>();
        {
            LogCapture quiet;  // an empty Game Data is enough for a level that only carries a crowd
            level->Initialize(1, GameData());
        }
        crowd = level->PlayerCrowd();
        // x is off the middle of the road on purpose, so that the fight view's return to x = 0 can
        // be seen.
        MoveCrowd(Vec3(1.5f, 0.5f, 20.0f));
        crowd->Initialize(TemplateRef<Man>(&manPrototype), 0.0f, {}, {}, nullptr);
        // Two men, so that one is left to follow when the first dies.
        crowd->SpawnMen(2, true);
    }

    void TearDown() override {
        level->DeInitialize();
        controller->DeInitialize();
        // Checks that level and controller have removed all their handlers. Clear then keeps any
        // that were left from reaching the next test.
        EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u);
        GameEvents::Clear();
    }

    /// Initialises with this speed and loads the level; a frame of 1 s then lands on the goal.
    void Start(float followSpeed) {
        controller->Initialize(GAME_OFFSET, FIGHT_OFFSET, followSpeed);
        GameEvents::LevelLoad(*level);
    }

    void MoveCrowd(const Vec3& position) { crowd->GetSceneObject().SetPosition(position); }

    Vec3 CameraPosition() const { return camera->GetSceneObject().Position(); }

    Engine engine;
    // Its initialiser uses engine, so it has to be declared after it: members are initialised in
    // order of declaration.
    SceneObject& manPrototype = engine.Assets().CreatePrototype("Man");
    Camera* camera = nullptr;
    CameraController* controller = nullptr;
    Level* level = nullptr;
    Crowd* crowd = nullptr;
};

TEST_F(CameraControllerTest, EachFrameClosesItsShareOfTheDistanceAndAFullShareLandsOnTheGoal) {
    // The share is speed × frame time, capped at 1: 4 × 0.5 = 2 still lands on the goal instead of
    // overshooting, and 0.25 × 0.5 closes an eighth.
    const struct {
        float speed;
        float frame;
        float share;  // of the distance closed in one frame
    } cases[] = {
        {1.0f, 1.0f, 1.0f},     // exactly 1
        {4.0f, 0.5f, 1.0f},     // more than 1
        {0.5f, 1.0f, 0.5f},     // half
        {0.25f, 0.5f, 0.125f},  // an eighth
        {0.0f, 1.0f, 0.0f},     // no speed: it stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        camera->GetSceneObject().SetPosition(CAMERA_START);
        // Ends the previous case before Start initialises again. In the first case nothing has
        // been initialised yet, so DeInitialize has to allow that too.
        controller->DeInitialize();
        Start(c.speed);
        // Read after Start, so the comparison at the end covers the frame alone.
        const Quat rotation = camera->GetSceneObject().Rotation();
        const Vec3 goal = crowd->WorldPos() + GAME_OFFSET;

        engine.RunFrame(c.frame);

        if (c.share == 1.0f) {
            EXPECT_EQ(CameraPosition(), goal) << "exactly on target + offset";
        } else {
            const Vec3 expected = CAMERA_START + c.share * (goal - CAMERA_START);
            // Near 2000 neighbouring floats are about 0.0001 apart, so a partial step can only be
            // compared with a tolerance.
            EXPECT_NEAR(CameraPosition().x, expected.x, 1e-3f);
            EXPECT_NEAR(CameraPosition().y, expected.y, 1e-3f);
            EXPECT_NEAR(CameraPosition().z, expected.z, 1e-3f);
        }
        EXPECT_EQ(camera->GetSceneObject().Rotation(), rotation) << "the rotation is the scene's";
    }
}

TEST_F(CameraControllerTest, StaysWithoutACrowdToFollow) {
    // In the first case the crowd stands in the scene, but no level load has told the controller
    // about it. The case that empties the crowd comes last, since nobody spawns the men again.
    // With a full share per frame, any following would carry the camera all the way and be
    // noticed.
    const struct {
        const char* situation;
        std::function<void()> arrange;
    } cases[] = {
        {"before the first level load", [this] { controller->Initialize(GAME_OFFSET, FIGHT_OFFSET, 1.0f); }},
        {"with an empty crowd",
         [this] {
             Start(1.0f);
             crowd->ClearAllMen();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        c.arrange();
        engine.RunFrame(1.0f);
        EXPECT_EQ(CameraPosition(), CAMERA_START);
        controller->DeInitialize();
    }
}

TEST_F(CameraControllerTest, FightViewFreezesTheTargetInTheMiddleOfTheRoad) {
    const struct {
        const char* fight;
        void (*start)();
    } cases[] = {{"crowd fight", &GameEvents::CrowdFightStart}, {"boss fight", &GameEvents::BossFightStart}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fight);
        // The previous case left the crowd at (3, 1, 30), so it is put back first.
        MoveCrowd(Vec3(1.5f, 0.5f, 20.0f));
        Start(1.0f);
        engine.RunFrame(1.0f);
        const Vec3 lastFollowed = crowd->WorldPos();
        // If x were already 0, the check below could not tell a centred view from one that kept
        // the crowd's x.
        ASSERT_EQ(lastFollowed.x, 1.5f);

        c.start();
        EXPECT_TRUE(controller->IsFightMode());
        MoveCrowd(Vec3(3.0f, 1.0f, 30.0f));  // the crowd moves on: the view does not
        engine.RunFrame(1.0f);
        // Height and distance stay those of the last followed position and only x becomes 0: from
        // (1.5, 0.5, 20) the camera goes to (2, 8.5, 14).
        EXPECT_EQ(CameraPosition(), Vec3(0.0f, lastFollowed.y, lastFollowed.z) + FIGHT_OFFSET);

        // Fights that end (or a new level) send it back to following the first man.
        GameEvents::FightEnd();
        EXPECT_FALSE(controller->IsFightMode());
        engine.RunFrame(1.0f);
        EXPECT_EQ(CameraPosition(), crowd->WorldPos() + GAME_OFFSET);
        controller->DeInitialize();
    }
}

TEST_F(CameraControllerTest, LevelLoadReturnsToTheGameView) {
    Start(1.0f);
    // No FightEnd follows, so the level load alone has to end the fight mode.
    GameEvents::BossFightStart();
    ASSERT_EQ(controller->TargetOffset(), FIGHT_OFFSET);

    GameEvents::LevelLoad(*level);
    EXPECT_FALSE(controller->IsFightMode());
    EXPECT_EQ(controller->TargetOffset(), GAME_OFFSET);
    engine.RunFrame(1.0f);
    EXPECT_EQ(CameraPosition(), crowd->WorldPos() + GAME_OFFSET);
}

TEST_F(CameraControllerTest, WhenTheFirstManDiesItGlidesToTheNextOne) {
    Start(0.5f);
    // 0.5 × 2 s is a full share, so the camera starts exactly over the first man.
    engine.RunFrame(2.0f);
    const Vec3 overFirst = crowd->Men()[0]->GetSceneObject().Position() + GAME_OFFSET;
    // Both positions are taken before the kill, which changes who comes first in the list.
    const Vec3 overSecond = crowd->Men()[1]->GetSceneObject().Position() + GAME_OFFSET;
    ASSERT_EQ(CameraPosition(), overFirst);
    // If the two men stood in the same place, the glide could not be told from standing still.
    ASSERT_NE(overFirst, overSecond);

    crowd->KillSomeMen(1);
    engine.RunFrame(1.0f);
    const Vec3 halfway = overFirst + 0.5f * (overSecond - overFirst);
    EXPECT_NEAR(CameraPosition().x, halfway.x, 1e-5f) << "half of the way in a frame, not a jump";
    EXPECT_NEAR(CameraPosition().z, halfway.z, 1e-5f);
    engine.RunFrame(2.0f);
    EXPECT_EQ(CameraPosition(), overSecond);
}

}  // namespace
}  // namespace tw
