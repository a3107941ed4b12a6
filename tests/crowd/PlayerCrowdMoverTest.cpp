/*
 * Drives the mover through the game's events and checks where the leash, the men and the count
 * label end up. The leash is the point the crowd follows: drags shift it sideways at any time,
 * while ticks carry it forward only when the crowd runs, and each man closes part of the gap to
 * the leash plus his own slot. Start creates the mover and then loads a level, whose event hands
 * the mover its crowd. A start click sets the crowd running, a fight halts it until its end, and a
 * lost game drops the crowd until another level is loaded.
 */
#include "crowd/PlayerCrowdMover.h"

#include "CrowdTestSupport.h"
#include "level/Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tw {
namespace {

using test::Slot;

constexpr float SCREEN_WIDTH = 540.0f;  // the test display's default

class PlayerCrowdMoverTest : public ::testing::Test {
protected:
    /// A mover with the given speeds and a freshly loaded level whose player crowd has `men` men.
    void Start(float crowdSpeed, float manSpeed, float manRotSpeed, int men = 7) {
        // The mover has to be initialised before the level is loaded, because it takes its crowd
        // from the LevelLoad event that LoadLevel raises.
        mover = world.ActiveScene().CreateObject("Core").AddBehaviour<PlayerCrowdMover>();
        mover->Initialize(crowdSpeed, manSpeed, manRotSpeed, *data);
        level = &LoadLevel(men);
    }

    Level& LoadLevel(int men) {
        Level& loaded = *world.ActiveScene().CreateObject("Level").AddBehaviour<Level>();
        loaded.Initialize(1, *data);
        // The argument is a change, not a total: the level's crowd begins with one man, so a
        // request for 10 adds 9. This comes before the event, so the mover receives the crowd at
        // full size.
        loaded.PlayerCrowd()->ChangeMenCount(men - 1);
        GameEvents::LevelLoad(loaded);
        return loaded;
    }

    // Goes through the fixture's level pointer, not through the mover, so it still reaches a crowd
    // that the mover has let go of.
    Crowd& Player() const { return *level->PlayerCrowd(); }
    SceneObject& Label() const { return Player().GetMenCountLabel()->GetSceneObject(); }

    static void DragPixels(float dx, float dy = 0.0f) { GameEvents::Drag(Vec2(dx, dy)); }

    std::vector<Vec3> MenPositions() const {
        std::vector<Vec3> positions;
        for (const Man* man : Player().Men()) {
            positions.push_back(man->GetSceneObject().Position());
        }
        return positions;
    }

    void Ticks(int count, float dt) {
        // Raises the update event directly and runs no engine frame, so the time step is exactly
        // the one given.
        for (int i = 0; i < count; ++i) {
            GameEvents::GameUpdate(dt);
        }
    }

    // Declared before the data because members are initialised in this order and the data is
    // loaded through the world.
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    PlayerCrowdMover* mover = nullptr;
    Level* level = nullptr;
};

// A full screen width of 540 pixels is worth 4 m of road, and the leash stops at 2.8 m on either
// side. From 2.0 a full drag would reach 6.0 and ends at 2.8; a quarter of the screen, 135 pixels,
// moves it from 0 to 1.0.
TEST_F(PlayerCrowdMoverTest, DragsMoveTheLeashByTheRoadWidthPerScreenAndStayOnTheRoad) {
    Start(5.0f, 5.0f, 5.0f);
    EXPECT_EQ(mover->LeashPos(), Vec3(0.0f)) << "the leash starts on the player's centre man";
    const struct {
        float startX;
        float dragPixels;
        float leashX;
    } cases[] = {
        {2.0f, SCREEN_WIDTH, 2.8f},   {-2.0f, -SCREEN_WIDTH, -2.8f},
        {2.0f, -SCREEN_WIDTH, -2.0f}, {0.0f, SCREEN_WIDTH / 4.0f, 1.0f},
        {2.8f, 1.0f, 2.8f},           {-1.0f, 0.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.startX << " + " << c.dragPixels << " px");
        // Brings the leash back to the middle by dragging the opposite way: from 2.8 m that is
        // -378 pixels. The next drag then starts from 0 and can set the row's start position
        // without being cut off.
        DragPixels(-mover->LeashPos().x / 4.0f * SCREEN_WIDTH);
        DragPixels(c.startX / 4.0f * SCREEN_WIDTH, 35.0f);  // the vertical part never counts
        ASSERT_NEAR(mover->LeashPos().x, c.startX, 1e-5f);
        DragPixels(c.dragPixels, -80.0f);
        EXPECT_NEAR(mover->LeashPos().x, c.leashX, 1e-5f);
        EXPECT_EQ(mover->LeashPos().y, 0.0f);
        EXPECT_EQ(mover->LeashPos().z, 0.0f);
    }
}

TEST_F(PlayerCrowdMoverTest, DragsWhileTheCrowdStandsShiftTheLeashAndTheMenFollowOnceItRuns) {
    Start(5.0f, 5.0f, 5.0f);
    const std::vector<Vec3> spawned = MenPositions();
    DragPixels(SCREEN_WIDTH / 4.0f);  // 1 m to the right before the start click
    Ticks(30, 1.0f / 60.0f);
    EXPECT_NEAR(mover->LeashPos().x, 1.0f, 1e-5f);
    EXPECT_EQ(mover->LeashPos().z, 0.0f);
    // Exact equality is meant: a standing man is not moved at all, not even by a rounding error.
    EXPECT_EQ(MenPositions(), spawned) << "nobody moves before the start click";
    EXPECT_TRUE(mover->IsStopped());

    GameEvents::LevelStartClick();
    EXPECT_FALSE(mover->IsStopped());
    EXPECT_EQ(test::PlayedClip(*Player().Men()[0]), data->ManAnimation_Run().Get());
    // At man speed 5 a tick of 1/60 s closes 1/12 of the remaining gap, so after 200 ticks the
    // sideways metre has shrunk far below the tolerance.
    Ticks(200, 1.0f / 60.0f);
    for (const Man* man : Player().Men()) {
        EXPECT_NEAR(man->GetSceneObject().Position().x, 1.0f + man->TargetLocalPos().x, 1e-3f);
    }

    GameEvents::CrowdFightStart();
    EXPECT_TRUE(mover->IsStopped());
    EXPECT_EQ(test::PlayedClip(*Player().Men()[0]), data->ManAnimation_Fight().Get());
    const std::vector<Vec3> fighting = MenPositions();
    const float leashZ = mover->LeashPos().z;
    // The drag takes the leash from 1 to -1, and the men catch up only after the fight has ended.
    DragPixels(-SCREEN_WIDTH / 2.0f);  // 2 m to the left during the fight
    Ticks(30, 1.0f / 60.0f);
    EXPECT_NEAR(mover->LeashPos().x, -1.0f, 1e-5f);
    EXPECT_EQ(mover->LeashPos().z, leashZ);
    EXPECT_EQ(MenPositions(), fighting) << "the fight, not the mover, moves the men now";

    GameEvents::FightEnd();
    EXPECT_FALSE(mover->IsStopped());
    Ticks(200, 1.0f / 60.0f);
    for (const Man* man : Player().Men()) {
        EXPECT_NEAR(man->GetSceneObject().Position().x, -1.0f + man->TargetLocalPos().x, 1e-3f);
    }
}

TEST_F(PlayerCrowdMoverTest, AVeryLongFrameLandsEveryManOnHisTarget) {
    Start(5.0f, 5.0f, 5.0f);
    DragPixels(-SCREEN_WIDTH / 8.0f);
    GameEvents::LevelStartClick();
    // The share of the gap closed is capped at the whole gap; a factor of 2.5 would otherwise
    // throw each man past his target.
    GameEvents::GameUpdate(0.5f);  // man speed × frame time = 2.5
    // 67.5 pixels to the left make -0.5 m, and 0.5 s at crowd speed 5 makes 2.5 m. The men aim at
    // the leash after this advance, not at where it was before the tick.
    EXPECT_EQ(mover->LeashPos(), Vec3(-0.5f, 0.0f, 2.5f));
    for (const Man* man : Player().Men()) {
        const Vec3 target = mover->LeashPos() + man->TargetLocalPos();
        const Vec3 position = man->GetSceneObject().Position();
        EXPECT_NEAR(position.x, target.x, 1e-6f);
        EXPECT_NEAR(position.y, target.y, 1e-6f);
        EXPECT_NEAR(position.z, target.z, 1e-6f);
    }
}

// With no distance left there is no walking direction to look along, so the man turns to +z, the
// way the road runs.
TEST_F(PlayerCrowdMoverTest, AManOnHisTargetStaysAndTurnsToFaceTheRoad) {
    Start(0.0f, 5.0f, 5.0f, 1);  // a leash that does not run, so the target stays put
    Man& man = *Player().Men()[0];
    const Vec3 target = mover->LeashPos() + man.TargetLocalPos();
    man.GetSceneObject().SetPose(target, Math::FromEulerDegrees({0.0f, 90.0f, 0.0f}));
    GameEvents::LevelStartClick();

    // With these speeds a tick makes 25 × frame time of the turn: 0.25 here, and 2.5 in the later
    // tick of 0.1 s, which is cut to the full turn.
    GameEvents::GameUpdate(0.01f);  // a quarter of the turn
    EXPECT_EQ(man.GetSceneObject().Position(), target);
    const float partial = Math::ToEulerDegrees(man.GetSceneObject().Rotation()).y;
    EXPECT_GT(partial, 1.0f);
    EXPECT_LT(partial, 89.0f);

    GameEvents::GameUpdate(0.1f);  // the whole turn at once
    EXPECT_EQ(man.GetSceneObject().Position(), target);
    const Vec3 forward = man.GetSceneObject().Forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-6f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-6f);
    EXPECT_NEAR(forward.z, 1.0f, 1e-6f);
}

TEST_F(PlayerCrowdMoverTest, EveryManOfABigCrowdGoesTowardsHisOwnSlotAndOneOnHisSlotOnlyTurns) {
    // Ten men are moved four at a time and then two: those on their slots, or walking on the level
    // ground, sit among men walking up or down a step, and each must get his own move.
    Start(0.0f, 5.0f, 1.0f, 10);
    const Quat sideways = Math::FromEulerDegrees({0.0f, 90.0f, 0.0f});
    const Vec3 offsets[] = {
        {0.4f, 0.1f, -1.0f}, {0.0f, 0.0f, 0.0f},   {-0.3f, -0.05f, -0.6f}, {0.5f, 0.0f, -0.5f},
        {0.2f, 0.2f, 1.0f},  {-0.7f, 0.1f, -0.2f}, {0.0f, 0.0f, 0.0f},     {0.1f, -0.1f, -2.0f},
        {0.6f, 0.3f, -0.4f}, {-0.2f, 0.0f, -0.9f},
    };
    // The loops below index the men by offset, so a different crowd size must end the test here.
    ASSERT_EQ(Player().Men().size(), std::size(offsets));
    std::vector<Vec3> targets;
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        Man& man = *Player().Men()[i];
        targets.push_back(mover->LeashPos() + man.TargetLocalPos());
        man.GetSceneObject().SetPose(targets.back() + offsets[i], sideways);
    }
    GameEvents::LevelStartClick();
    GameEvents::GameUpdate(0.05f);  // a quarter of the way and of the turn

    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        SCOPED_TRACE("man " + std::to_string(i));
        const SceneObject& man = Player().Men()[i]->GetSceneObject();
        // Man speed 5 × 0.05 s closes 0.25 of the way, leaving 0.75 of each offset: man 0 goes
        // from (0.4, 0.1, -1.0) to (0.3, 0.075, -0.75) off his slot.
        const Vec3 expected = targets[i] + 0.75f * offsets[i];
        EXPECT_NEAR(man.Position().x, expected.x, 1e-5f);
        EXPECT_NEAR(man.Position().y, expected.y, 1e-5f);
        EXPECT_NEAR(man.Position().z, expected.z, 1e-5f);
        const Quat look = Math::LookRotation(Math::NormalizedOrZero(-offsets[i]));
        const Quat turned = Math::Nlerp(sideways, look, 0.25f);
        // A quaternion and its negative are the same rotation, so only the size of the dot product
        // is compared.
        EXPECT_NEAR(std::abs(glm::dot(man.Rotation(), turned)), 1.0f, 1e-5f);
    }
    EXPECT_EQ(Player().Men()[1]->GetSceneObject().Position(), targets[1]) << "on his slot, he stays";
}

// The lag settles where a tick closes as much as the leash adds: a gap of 1 m shrinks by 5 × dt,
// and the leash then advances 5 × dt. That balance does not depend on dt, so the metre is crowd
// speed divided by man speed.
TEST_F(PlayerCrowdMoverTest, AtSpeedFiveEveryManAndTheLabelTrailByOneMetreAtAnyFrameRate) {
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 20.0f}) {
        SCOPED_TRACE(dt);
        // Each pass adds another mover and level to the same world, so the hub is emptied first
        // and the mover is shut down at the end of the pass.
        GameEvents::Clear();
        Start(5.0f, 5.0f, 5.0f);
        DragPixels(SCREEN_WIDTH / 10.0f);
        GameEvents::LevelStartClick();
        // Twelve seconds of running, 240 ticks at 1/20 s, let both the forward lag settle and the
        // sideways shift of 0.4 m die out.
        Ticks(static_cast<int>(12.0f / dt), dt);

        // The gap right after the leash advances in a tick: the leash as the tick leaves it (the men and the
        // label move after it, and nothing moves it again) against the men and the label as the tick found
        // them.
        const std::vector<Vec3> men = MenPositions();
        const Vec3 label = Label().Position();
        GameEvents::GameUpdate(dt);
        const Vec3 leash = mover->LeashPos();
        for (std::size_t i = 0; i < men.size(); ++i) {
            SCOPED_TRACE("man " + std::to_string(i));
            const Vec3 slot = leash + Player().Men()[i]->TargetLocalPos();
            EXPECT_NEAR(slot.z - men[i].z, 1.0f, 1e-3f);
            EXPECT_NEAR(slot.x - men[i].x, 0.0f, 1e-3f);
            // The gap left once he has moved does depend on the frame time: 0.75 m at 1/20 s,
            // about 0.917 m at 1/60 s.
            EXPECT_NEAR(slot.z - Player().Men()[i]->GetSceneObject().Position().z, 1.0f - 5.0f * dt, 1e-3f)
                << "after his move";
        }
        EXPECT_NEAR(leash.z - label.z, 1.0f, 1e-3f);
        EXPECT_NEAR(leash.x - label.x, 0.0f, 1e-3f);
        EXPECT_EQ(Label().Position().y, label.y) << "the label keeps its height";
        EXPECT_NEAR(leash.z - Label().Position().z, 1.0f - 5.0f * dt, 1e-3f);
        EXPECT_EQ(Player().GetSceneObject().Position(), Vec3(0.0f)) << "the crowd's own object never moves";
        mover->DeInitialize();
    }
}

TEST_F(PlayerCrowdMoverTest, AfterGameLostTicksDoNothingUntilALevelLoadAndAStartClick) {
    Start(5.0f, 5.0f, 5.0f);
    GameEvents::LevelStartClick();
    Ticks(20, 1.0f / 60.0f);
    ASSERT_GT(mover->LeashPos().z, 1.0f);

    GameEvents::GameLoose();
    GameEvents::GameLoose();  // a wipe-out may report itself more than once
    EXPECT_TRUE(mover->IsStopped());
    EXPECT_EQ(mover->PlayerCrowd(), nullptr);
    EXPECT_EQ(mover->LeashPos(), Vec3(0.0f));
    // Still reads the lost crowd, because the fixture's level pointer has not changed yet.
    const std::vector<Vec3> lost = MenPositions();
    Ticks(20, 1.0f / 60.0f);
    EXPECT_EQ(MenPositions(), lost);
    EXPECT_EQ(mover->LeashPos(), Vec3(0.0f));

    Level& old = *level;
    // The mover has already switched to the new crowd inside this call; the assignment makes the
    // fixture's helpers follow it.
    level = &LoadLevel(3);
    EXPECT_EQ(mover->PlayerCrowd(), level->PlayerCrowd());
    const std::vector<Vec3> loaded = MenPositions();
    Ticks(20, 1.0f / 60.0f);
    EXPECT_EQ(MenPositions(), loaded) << "a new level stands until its start click";
    EXPECT_EQ(mover->LeashPos(), Vec3(0.0f));

    GameEvents::LevelStartClick();
    Ticks(20, 1.0f / 60.0f);
    // Twenty ticks of 5/60 m give about 1.667 m, counted from 0, so no distance is carried over
    // from the lost run.
    EXPECT_NEAR(mover->LeashPos().z, 20.0f * 5.0f / 60.0f, 1e-4f);
    EXPECT_GT(Player().Men()[0]->GetSceneObject().Position().z, 0.5f);
    EXPECT_EQ(old.PlayerCrowd()->Men()[0]->GetSceneObject().Position(), lost[0])
        << "the lost crowd stays put";
}

}  // namespace
}  // namespace tw
