#include "core/InputManager.h"

#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "presentation/PresentationTestSupport.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

/// Raises the hub's tick every frame, as the game core does.
class Ticker : public Behaviour {
protected:
    void Update() override { GameEvents::GameUpdate(Time::DeltaTime()); }
};

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& core = world.ActiveScene().CreateObject("Core");
        input = core.AddBehaviour<InputManager>();
        core.AddBehaviour<Ticker>();
        input->Initialize();
        GameEvents::OnDrag.Subscribe(this, &InputManagerTest::Dragged);
    }
    void TearDown() override { GameEvents::OnDrag.Unsubscribe(this, &InputManagerTest::Dragged); }

    void Dragged(Vec2 direction) { drags.push_back(direction); }

    Input& Pointer() { return world.engine.GetInput(); }
    /// Runs one frame and returns the drags it raised.
    std::vector<Vec2> Frame() {
        drags.clear();
        world.engine.RunFrame(1.0f / 60.0f);
        return drags;
    }
    std::vector<Vec2> MoveTo(float x, float y) {
        Pointer().MovePointer({x, y});
        return Frame();
    }

    test::TestWorld world;
    InputManager* input = nullptr;
    std::vector<Vec2> drags;
};

using Drags = std::vector<Vec2>;

TEST_F(InputManagerTest, APressThatDoesNotMoveRaisesNothing) {
    Pointer().PressPointer(0, {100.0f, 500.0f});
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Frame(), Drags{});
    }
    EXPECT_EQ(MoveTo(100.0f, 500.0f), Drags{});
}

TEST_F(InputManagerTest, TheFrameOfThePressRaisesNothingWhateverThePointerDidBefore) {
    // The pointer wanders unpressed, then goes down and moves on before the frame sees it.
    EXPECT_EQ(MoveTo(400.0f, 300.0f), Drags{});
    Pointer().PressPointer(0, {100.0f, 500.0f});
    Pointer().MovePointer({160.0f, 500.0f});
    EXPECT_EQ(Frame(), Drags{});
    EXPECT_EQ(MoveTo(170.0f, 500.0f), (Drags{{10.0f, 0.0f}}))
        << "measured from where the press frame left it";

    // A second press after a drag session starts from its own position, not from the last drag.
    Pointer().ReleasePointer(0, {170.0f, 500.0f});
    EXPECT_EQ(Frame(), Drags{});
    Pointer().PressPointer(0, {20.0f, 100.0f});
    EXPECT_EQ(Frame(), Drags{});
    EXPECT_EQ(MoveTo(25.0f, 100.0f), (Drags{{5.0f, 0.0f}}));
}

TEST_F(InputManagerTest, VerticalMovementWaitsForTheNextHorizontalOne) {
    Pointer().PressPointer(0, {100.0f, 500.0f});
    EXPECT_EQ(Frame(), Drags{});
    EXPECT_EQ(MoveTo(100.0f, 480.0f), Drags{});
    EXPECT_EQ(MoveTo(100.0f, 450.0f), Drags{});
    EXPECT_EQ(MoveTo(130.0f, 440.0f), (Drags{{30.0f, -60.0f}}))
        << "the whole vertical movement since the press";
    EXPECT_EQ(MoveTo(130.0f, 400.0f), Drags{});
    EXPECT_EQ(MoveTo(129.0f, 410.0f), (Drags{{-1.0f, -30.0f}})) << "since the last event";
    EXPECT_EQ(Frame(), Drags{});
}

TEST_F(InputManagerTest, EachFrameRaisesAtMostOneDragWithItsWholeMovement) {
    Pointer().PressPointer(0, {100.0f, 500.0f});
    Frame();
    Pointer().MovePointer({110.0f, 500.0f});
    Pointer().MovePointer({140.0f, 520.0f});
    EXPECT_EQ(Frame(), (Drags{{40.0f, 20.0f}}));
    EXPECT_EQ(MoveTo(90.0f, 520.0f), (Drags{{-50.0f, 0.0f}}));
}

TEST_F(InputManagerTest, AReleaseRaisesNothingAndTheNextPressStartsAfresh) {
    Pointer().PressPointer(0, {100.0f, 500.0f});
    Frame();
    EXPECT_EQ(MoveTo(120.0f, 500.0f), (Drags{{20.0f, 0.0f}}));
    Pointer().ReleasePointer(0, {200.0f, 450.0f});  // lifted somewhere else
    EXPECT_EQ(Frame(), Drags{});
    EXPECT_EQ(MoveTo(260.0f, 450.0f), Drags{}) << "an unpressed pointer drags nothing";

    Pointer().PressPointer(0, {50.0f, 500.0f});
    EXPECT_EQ(Frame(), Drags{});
    EXPECT_EQ(MoveTo(60.0f, 495.0f), (Drags{{10.0f, -5.0f}}));
}

TEST_F(InputManagerTest, AfterDeInitializeNoDragIsRaised) {
    input->DeInitialize();
    Pointer().PressPointer(0, {100.0f, 500.0f});
    Frame();
    EXPECT_EQ(MoveTo(150.0f, 500.0f), Drags{});
    EXPECT_EQ(MoveTo(90.0f, 400.0f), Drags{});
}

}  // namespace
}  // namespace tw
