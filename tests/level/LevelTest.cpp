/*
 * Runs levels loaded from JSON templates and checks when gates, the finish, rewards and shutdown
 * happen. The fixture instantiates, activates and initialises a level; a test then moves the
 * player's crowd and raises GameUpdate by hand, so the level's checks run one tick at a time.
 * Results are read back from a recorder of the game's events, from the crowds and from the number
 * of handlers attached to GameEvents. That count is shared by everything that listens: 6 is the
 * recorder alone, so a return to 6 shows that a level has detached.
 */
#include "level/Level.h"

#include "crowd/CrowdTestSupport.h"
#include "level/Gates.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tw {
namespace {

// levels/road_checks.json: gates at z 5 (2 | 2) and z 5.25 (3 | 3), the finish at z 12.
constexpr float FIRST_GATE_Z = 5.0f;
constexpr float FINISH_Z = 12.0f;

class LevelTest : public ::testing::Test {
protected:
    // Activates the instance before calling Initialize, and leaves it in the scene when the method
    // returns. A test that wants the level gone has to destroy its scene object.
    Level& Load(const std::string& path, const AssetRef<GameData>& gameData) {
        Level* level = Instantiate(world.Template<Level>(path));
        EXPECT_NE(level, nullptr);
        level->GetSceneObject().SetActive(true);
        level->Initialize(1, *gameData);
        return *level;
    }
    Level& Load(const std::string& path) { return Load(path, data); }

    /// The level's checks of one tick.
    static void Tick() { GameEvents::GameUpdate(1.0f / 60.0f); }

    /// Puts the player's centre man, and with him the crowd's world position, at depth `z`.
    static void PutCrowdAt(Crowd& crowd, float z) {
        crowd.Men()[0]->GetSceneObject().SetPosition({0.0f, 0.0f, z});
    }

    // Declared first because the initialiser of `data` calls it. Members are destroyed in reverse
    // order, so the world also outlives the game data and the recorder.
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    // Listens from construction to the end of the test. Its own handlers are the 6 that
    // TotalHandlerCount returns when no level is listening.
    test::HubRecorder hub;
};

TEST_F(LevelTest, GatesCrossedInOneTickAreTakenOnePerTickInTheirOrder) {
    Level& level = Load("levels/road_checks.json");
    Crowd& player = *level.PlayerCrowd();
    PutCrowdAt(player, 6.0f);  // past both gates at once

    // At z 6 both gates are already reached, yet this tick takes only the first: the crowd grows
    // from 1 to 1 + 2 = 3 and the gate index moves to 1. The next tick takes the second gate,
    // giving 3 + 3 = 6.
    Tick();
    EXPECT_EQ(hub.gateValues, std::vector<int>{2});
    EXPECT_EQ(player.MenCount(), 3) << "the gate's value goes straight to the player's crowd";
    EXPECT_EQ(level.GateIndex(), 1);
    Tick();
    EXPECT_EQ(hub.gateValues, (std::vector<int>{2, 3}));
    EXPECT_EQ(player.MenCount(), 6);
    // With no gates left, further ticks must neither repeat a gate nor run past the end of the
    // list.
    Tick();
    Tick();
    EXPECT_EQ(hub.gateValues, (std::vector<int>{2, 3}));
    EXPECT_TRUE(level.GatesInOrder()[0]->IsCatalysed());
    EXPECT_TRUE(level.GatesInOrder()[1]->IsCatalysed());
}

TEST_F(LevelTest, AGateIsReachedWhenTheForwardMansDepthEqualsItsOwn) {
    Level& level = Load("levels/road_checks.json");
    Crowd& player = *level.PlayerCrowd();
    // A larger crowd separates the forward man from the centre man. Without that gap the test
    // could not tell which of the two reaches the gate.
    player.ChangeMenCount(2);
    const float front = player.ForwardManLocalPos().z;
    ASSERT_GT(front, 0.0f) << "the forward man stands ahead of the centre man";

    const float anchor = test::AnchorFor(FIRST_GATE_Z, front);
    // The neighbouring float towards 0 is the smallest step back from the anchor. The assertion
    // after it makes sure that rounding in the forward man's world position has not swallowed the
    // step.
    PutCrowdAt(player, std::nextafter(anchor, 0.0f));
    ASSERT_LT(player.ForwardManWorldPos().z, FIRST_GATE_Z);
    Tick();
    EXPECT_TRUE(hub.gateValues.empty());

    // Exact equality is enough for a gate, unlike the finish, which has to be passed.
    PutCrowdAt(player, anchor);
    ASSERT_EQ(player.ForwardManWorldPos().z, FIRST_GATE_Z);
    ASSERT_LT(player.WorldPos().z, FIRST_GATE_Z) << "the centre man is still short of the gate";
    Tick();
    EXPECT_EQ(hub.gateValues, std::vector<int>{2});
}

TEST_F(LevelTest, TheFinishIsReachedOnlyPastItsLine) {
    Level& level = Load("levels/road_checks.json");
    Crowd& player = *level.PlayerCrowd();
    PutCrowdAt(player, FINISH_Z);
    // Two ticks take the two gates, one each. The other two would show a finish that fired while
    // the crowd is only level with the line.
    for (int i = 0; i < 4; ++i) {
        Tick();
    }
    EXPECT_EQ(hub.Count("Finish"), 0) << "level with the line is not past it";
    EXPECT_EQ(hub.gateValues, (std::vector<int>{2, 3}));

    // The next float above 12 is already past the line.
    PutCrowdAt(player, std::nextafter(FINISH_Z, 100.0f));
    Tick();
    EXPECT_EQ(hub.events, (std::vector<std::string>{"Gate", "Gate", "Finish", "LevelEnd"}));
    EXPECT_EQ(hub.rewards, std::vector<int>{0}) << "no enemies, no reward";
    EXPECT_EQ(player.CurrentMenAnimation(), AnimationType::Win);
    EXPECT_EQ(test::PlayedClip(*player.Men()[0]), data->ManAnimation_Win().Get());
    EXPECT_FALSE(level.IsInitialized());
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 6u) << "only the recorder still listens";

    Tick();
    EXPECT_EQ(hub.Count("LevelEnd"), 1);
}

// Within one tick the finish is checked before the gates, so Finish and LevelEnd come ahead of
// Gate. The first gate is still catalysed, but its value no longer changes the crowd.
TEST_F(LevelTest, TheTickThatReachesTheFinishStillRunsTheGateAndObstacleChecks) {
    Level& level = Load("levels/road_checks.json");
    Crowd& player = *level.PlayerCrowd();
    PutCrowdAt(player, 20.0f);  // past everything in one go
    Tick();
    EXPECT_EQ(hub.events, (std::vector<std::string>{"Finish", "LevelEnd", "Gate"}));
    EXPECT_TRUE(level.GatesInOrder()[0]->IsCatalysed());
    EXPECT_EQ(player.MenCount(), 1) << "the level ended first, so its crowd no longer takes gate values";
    // A running level would take the second gate on this tick. This one has stopped listening, so
    // the gate stays as it was.
    Tick();
    EXPECT_FALSE(level.GatesInOrder()[1]->IsCatalysed());
}

TEST_F(LevelTest, TheRewardIsEveryEnemyCrowdsStartCountTimesTheKillReward) {
    const AssetRef<GameData> threeEach = test::GameDataWith(world.engine, R"({"_killReward": 3})");
    const struct {
        const char* path;
        int reward;
    } cases[] = {
        // 4 + 6 (a crowd of an unknown character, never initialised) + 2; the crowd marked as the
        // player's is left out.
        {"levels/reward.json", (4 + 6 + 2) * 3},
        {"levels/gates.json", 0},
        {"levels/empty_enemy.json", (0 + 3) * 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Levels of earlier cases stay in the scene, but each has shut down by the end of its
        // case, so clearing the recorder is enough to separate them.
        hub.Clear();
        Level& level = Load(c.path, threeEach);
        EXPECT_EQ(level.LvlReward(), c.reward);
        GameEvents::BossFightEnd(true);  // the boss fight's end pays the level's reward
        EXPECT_EQ(hub.rewards, std::vector<int>{c.reward});
        EXPECT_FALSE(level.IsInitialized());
        EXPECT_EQ(level.LvlReward(), 0);
        GameEvents::BossFightEnd(true);
        EXPECT_EQ(hub.rewards.size(), 1u);
    }
}

TEST_F(LevelTest, AHugeKillRewardStopsAtTheLargestWholeNumberRatherThanWrapping) {
    // Twelve enemies at a billion gems each overflow a 32-bit sum.
    const AssetRef<GameData> billion = test::GameDataWith(world.engine, R"({"_killReward": 1000000000})");
    // 12 x 1,000,000,000 is 12,000,000,000, while a 32-bit int ends at 2,147,483,647, so the
    // reward is held at that limit.
    Level& level = Load("levels/reward.json", billion);
    EXPECT_EQ(level.LvlReward(), std::numeric_limits<int>::max());
}

TEST_F(LevelTest, ALostBossFightEndsTheLevelWithoutAReward) {
    Level& level = Load("levels/boss.json");
    ASSERT_NE(level.GetBoss(), nullptr);
    GameEvents::BossFightEnd(false);
    // No reward event is raised at all. This differs from passing the finish without enemies,
    // which does raise one, with the value 0.
    EXPECT_TRUE(hub.rewards.empty());
    EXPECT_FALSE(level.IsInitialized());
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 6u) << "the boss stops listening with its level";
}

TEST_F(LevelTest, CrowdsAreSetUpAsTheLevelFindsThem) {
    // Must exist before Load, because the error about the unknown character is logged while the
    // level sets up its crowds.
    LogCapture log;
    Level& level = Load("levels/reward.json");
    std::vector<std::string> names;
    for (const Crowd* enemy : level.EnemyCrowds()) {
        names.push_back(enemy->GetSceneObject().Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Ahead", "Unknown Kind", "Overhead"}));
    // The crowd keeps its place in the list although it was never initialised and has no men.
    const Crowd& unknown = *level.EnemyCrowds()[1];
    EXPECT_FALSE(unknown.IsInitialized());
    EXPECT_EQ(unknown.MenCount(), 0);
    EXPECT_EQ(log.Count("Enemy character index out of range."), 1u);
    EXPECT_EQ(level.EnemyCrowds()[0]->MenCount(), 4);
    EXPECT_EQ(level.EnemyCrowds()[2]->MenCount(), 2);

    const Crowd& marked = *level.GetSceneObject().FindChild("Marked Player")->GetBehaviour<Crowd>();
    EXPECT_FALSE(marked.IsInitialized()) << "a crowd the template marks as the player's is never set up";
    EXPECT_EQ(marked.MenCount(), 0);
    EXPECT_EQ(level.PlayerCrowd()->GetSceneObject().Name(), "PlayerCrowd");
    EXPECT_EQ(level.PlayerCrowd()->GetSceneObject().Parent(), &level.GetSceneObject());
    EXPECT_TRUE(level.PlayerCrowd()->IsPlayerCrowd());
    EXPECT_EQ(level.PlayerCrowd()->WorldPos(), Vec3(0.0f));
    const Man& man = *level.PlayerCrowd()->Men()[0];
    EXPECT_EQ(man.GetSceneObject().Name(), "Man");
    EXPECT_FLOAT_EQ(man.HitDelay(), data->ManHitMoment() * data->ManAnimation_Fight()->Length())
        << "the player's men strike at that moment of their fight clip";
    EXPECT_NE(level.PlayerCrowd()->GetMenCountLabel(), nullptr);
}

TEST_F(LevelTest, EnemyCrowdsTurnAboutTheVerticalToFaceThePlayerUnlessTheyStandOnHim) {
    Level& level = Load("levels/reward.json");
    // For the crowd at (4, 2, 4) the direction to the player is (-4, -2, -4). Dropping the height
    // leaves (-4, 0, -4), which normalises to about (-0.707, 0, -0.707).
    const struct {
        const char* name;
        Vec3 forward;
    } cases[] = {
        {"Ahead", {0.0f, 0.0f, -1.0f}},
        {"Unknown Kind", {-std::sqrt(0.5f), 0.0f, -std::sqrt(0.5f)}},  // from (4, 2, 4): no pitch
        {"Overhead", Math::FromEulerDegrees({0.0f, 30.0f, 0.0f}) * Vec3(0.0f, 0.0f, 1.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SceneObject& crowd = *level.GetSceneObject().FindChild(c.name);
        const Vec3 forward = crowd.Forward();
        EXPECT_NEAR(forward.x, c.forward.x, 1e-5f);
        EXPECT_NEAR(forward.y, c.forward.y, 1e-5f);
        EXPECT_NEAR(forward.z, c.forward.z, 1e-5f);
        EXPECT_NEAR(crowd.Up().y, 1.0f, 1e-5f) << "a pure yaw";
    }
    // Straight above the player's crowd: there is no horizontal direction to turn to.
    const Quat kept = level.GetSceneObject().FindChild("Overhead")->Rotation();
    const Quat authored = Math::FromEulerDegrees({0.0f, 30.0f, 0.0f});
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::fabs(glm::dot(kept, authored)), 1.0f, 1e-6f);
}

TEST_F(LevelTest, DeInitializeTwiceIsHarmlessAndLeavesNoHandler) {
    for (const char* path : {"levels/reward.json", "levels/boss.json", "levels/road_checks.json"}) {
        SCOPED_TRACE(path);
        hub.Clear();
        Level& level = Load(path);
        Crowd& player = *level.PlayerCrowd();
        EXPECT_GT(GameEvents::TotalHandlerCount(), 6u + 3u);

        level.DeInitialize();
        EXPECT_EQ(GameEvents::TotalHandlerCount(), 6u) << "only the recorder still listens";
        // Starts after the first DeInitialize, so the empty log speaks for the second call.
        LogCapture log;
        level.DeInitialize();
        EXPECT_EQ(GameEvents::TotalHandlerCount(), 6u);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(level.LvlReward(), 0);
        EXPECT_EQ(player.MenCount(), 1) << "the crowd stays where it is";

        // Nothing is checked any more.
        PutCrowdAt(player, 50.0f);
        Tick();
        // Raised directly, without a gate, so the unchanged count of 1 shows that the crowd itself
        // has stopped listening.
        GameEvents::GateCatalyse(5);
        GameEvents::BossFightEnd(true);
        EXPECT_EQ(hub.Count("Finish"), 0);
        EXPECT_EQ(hub.Count("LevelEnd"), 0);
        EXPECT_EQ(player.MenCount(), 1);

        // Destroying a level that is already shut down must leave the recorder's handlers alone.
        // `level` and `player` must not be used after the flush.
        world.ActiveScene().Destroy(level.GetSceneObject());
        world.engine.FlushDestroyed();
        EXPECT_EQ(GameEvents::TotalHandlerCount(), 6u);
    }
}

TEST_F(LevelTest, ALevelDestroyedWhileRunningLeavesTheHubClean) {
    Level& level = Load("levels/reward.json");
    level.PlayerCrowd()->ChangeMenCount(4);
    // No DeInitialize comes first, so destruction alone has to detach the level and its enlarged
    // crowd. The tick below would otherwise call into destroyed objects.
    world.ActiveScene().Destroy(level.GetSceneObject());
    world.engine.FlushDestroyed();
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 6u);
    Tick();
    EXPECT_TRUE(hub.events.empty());
}

}  // namespace
}  // namespace tw
