/*
 * Sets up small levels, puts men at chosen positions and steps a FightController through crowd and
 * boss fights, checking the events raised, the log lines written and the state the crowds and boss
 * are left in. The base fixture builds the world, the event counters and the controller; the boss
 * fixture adds steps for starting a boss fight and filling its formation. A test loads a level
 * first, places men next and updates last, since an update judges the positions it finds. Some
 * tests call the controller's update directly, often with zero time so that nobody moves; others
 * run whole frames and let a ticking behaviour raise the hub's update.
 */
#include "crowd/Crowd.h"
#include "crowd/Man.h"
#include "crowd/ValuesCounter.h"
#include "fight/Boss.h"
#include "fight/FightController.h"
#include "level/Level.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

/// Counts the hub events a fight raises.
struct FightEvents {
    // Counters rather than flags, because the number of times an event is raised is part of what
    // the tests check: a lost fight raises the loss event two or three times.
    int crowdFightStarts = 0;
    int crowdFightEnds = 0;
    int gameLost = 0;
    // One entry per boss fight that ended, true for a player win, so a single comparison checks
    // both the outcome and that it was announced once.
    std::vector<bool> bossFightEnds;

    void OnStart() { ++crowdFightStarts; }
    void OnEnd() { ++crowdFightEnds; }
    void OnLost() { ++gameLost; }
    void OnBossEnd(bool isPlayerWin) { bossFightEnds.push_back(isPlayerWin); }
};

/// Raises the hub's tick every frame, as the game core does.
class Ticker : public Behaviour {
protected:
    // Passes on the frame's own delta, so the step given to world.Frames becomes the time the
    // fight sees. Tests that add this behaviour do not call the controller's OnUpdate themselves.
    void Update() override { GameEvents::GameUpdate(Time::DeltaTime()); }
};

class FightControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters subscribe before the controller is created, so an event raised from its
        // initialisation onwards is counted.
        GameEvents::OnCrowdFightStart.Subscribe(&events, &FightEvents::OnStart);
        GameEvents::OnCrowdFightEnd.Subscribe(&events, &FightEvents::OnEnd);
        GameEvents::OnGameLoose.Subscribe(&events, &FightEvents::OnLost);
        GameEvents::OnBossFightEnd.Subscribe(&events, &FightEvents::OnBossEnd);
        controller = world.ActiveScene().CreateObject("Core").AddBehaviour<FightController>();
        controller->Initialize(data);
    }

    // Announces the level only after it has been initialised with the game data, so that listeners
    // to LevelLoad receive one that is ready to use. The controller must already exist by then,
    // which SetUp ensures.
    Level& Load(const std::string& path) {
        Level* level = Instantiate(world.Template<Level>(path));
        level->Initialize(1, *data);
        GameEvents::LevelLoad(*level);
        return *level;
    }

    static void Place(Man& man, const Vec3& position) { man.GetSceneObject().SetPosition(position); }

    /// Makes the player's crowd the given character of the game data (power = index + 1).
    void BecomeCharacter(Crowd& crowd, int index) {
        // The prefab and the index are handed over together and must describe the same character.
        // The index must lie within the prefab list, as the lookup does no range check.
        crowd.ChangeManPrefab(data->CharacterPrefabs()[static_cast<std::size_t>(index)], data.Get(), index);
    }

    static std::vector<std::string> LinesStartingWith(const LogCapture& capture, const std::string& prefix) {
        std::vector<std::string> lines;
        for (const LogLine& line : capture.Lines()) {
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a starts-with test. A line "[Fight Debug] Total Fight Pairs: 10" is returned as
            // "Total Fight Pairs: 10" for the prefix "[Fight Debug] ".
            if (line.text.rfind(prefix, 0) == 0) {
                lines.push_back(line.text.substr(prefix.size()));
            }
        }
        return lines;
    }

    test::TestWorld world;
    // Initialised through world, so it must stay declared after it; members are also destroyed in
    // reverse order, which releases this reference before the world goes.
    AssetRef<GameData> data = world.LoadGameData();
    FightEvents events;
    // Null until SetUp has run; the fixture does not delete it.
    FightController* controller = nullptr;
};

TEST_F(FightControllerTest, CrowdsMeetOnlyWhenTheEnemyFrontIsStrictlyNearer) {
    Level& level = Load("levels/duel.json");
    Crowd& enemy = *level.EnemyCrowds()[0];
    // The player's front man stands at z 0 and the meet distance is 1: an enemy at exactly 1 waits.
    ASSERT_EQ(enemy.WorldPos().z, 1.0f);
    // With the front at 0 and a meet distance of 1, the enemy at 1 is not below 0 + 1, so nothing
    // may start.
    controller->OnUpdate(0.0f);
    EXPECT_FALSE(controller->IsReadyToCrowdFight());
    EXPECT_EQ(events.crowdFightStarts, 0);

    // One thousandth nearer is enough: 0.999 is below 1.
    Place(*enemy.Men()[0], {0.0f, 0.0f, 0.999f});
    controller->OnUpdate(0.0f);
    EXPECT_TRUE(controller->IsReadyToCrowdFight());
    EXPECT_EQ(events.crowdFightStarts, 1);
    EXPECT_EQ(enemy.CurrentMenAnimation(), AnimationType::Fight);
    EXPECT_EQ(level.PlayerCrowd()->CurrentMenAnimation(), AnimationType::Fight);
    // (0 + 0.999) / 2 = 0.4995, compared with a tolerance for float rounding.
    EXPECT_NEAR(controller->FightPosition().z, 0.4995f, 1e-6f) << "midway between the two crowds";
}

// Ten pairs at powers 3 and 1 must injure 10 * 3 = 30 enemies and 10 * 1 = 10 players.
TEST_F(FightControllerTest, DamageFollowsThePairsTimesTheOtherSidesPower) {
    Level& level = Load("levels/duel.json");
    Crowd& player = *level.PlayerCrowd();
    Crowd& enemy = *level.EnemyCrowds()[0];
    BecomeCharacter(player, 2);  // power 3
    // The argument is a change, not a total: each crowd starts with one man, so 1 + 39 gives the
    // 40 that the log reports below.
    player.ChangeMenCount(39);
    enemy.ChangeMenCount(39);
    // An enemy at 0.5 is inside the meet distance of 1, so this update starts the fight. The men
    // are spread out only afterwards, once the fight no longer depends on where the fronts are.
    Place(*enemy.Men()[0], {0.0f, 0.0f, 0.5f});
    controller->OnUpdate(0.0f);
    ASSERT_TRUE(controller->IsReadyToCrowdFight());

    // Ten men of each side stand on the same spots; everyone else is far from any enemy.
    for (int i = 0; i < 40; ++i) {
        // The first ten stand 3 apart, so a man can reach only his counterpart. The rest are at z
        // 60 to 89 on one side and -60 to -89 on the other, far from everybody opposite.
        const float x = static_cast<float>(i % 10) * 3.0f;
        Place(*player.Men()[static_cast<std::size_t>(i)], {x, 0.0f, i < 10 ? 0.0f : 50.0f + i});
        Place(*enemy.Men()[static_cast<std::size_t>(i)], {x, 0.0f, i < 10 ? 0.0f : -50.0f - i});
    }
    // Created after the fight has started, so the exact comparison below sees only the lines of
    // the next update.
    LogCapture capture;
    controller->OnUpdate(0.0f);  // no time passes, so nobody moves before the search
    EXPECT_EQ(LinesStartingWith(capture, "[Fight Debug] "),
              (std::vector<std::string>{"Total Players: 40, Total Enemies: 40", "Player Power: 3, Enemy Power: 1",
                                        "Total Fight Pairs: 10", "Player Damage Taken: 10, Enemy Damage Taken: 30",
                                        "Players Killed This Frame: 0, Enemies Killed This Frame: 0"}));
    EXPECT_EQ(player.InjuredCount(), 10);
    EXPECT_EQ(enemy.InjuredCount(), 30);
    // Thirty injuries exceed the ten paired enemies, so damage is not tied to the men in the
    // pairs; it runs down the list from the front.
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(enemy.Men()[static_cast<std::size_t>(i)]->IsInjured()) << "the first healthy men of the list";
    }

    // The paired men themselves are injured now, so their pairs are over and cost nothing more.
    capture.Clear();
    controller->OnUpdate(0.0f);
    EXPECT_TRUE(capture.Contains("[Fight Debug] Total Fight Pairs: 0"));
    EXPECT_EQ(enemy.InjuredCount(), 30);
    EXPECT_EQ(player.InjuredCount(), 10);
    EXPECT_EQ(enemy.MenCount(), 40) << "injured men still stand until their delayed kill";
}

TEST_F(FightControllerTest, NobodyDiesBeforeTheFightHasLastedTheKillDelay) {
    Level& level = Load("levels/duel.json");
    Crowd& player = *level.PlayerCrowd();
    Crowd& enemy = *level.EnemyCrowds()[0];
    player.ChangeMenCount(19);
    enemy.ChangeMenCount(19);
    world.ActiveScene().CreateObject("Ticker").AddBehaviour<Ticker>();
    for (Man* man : enemy.Men()) {
        // All enemies stand 0.2 from all players, well within the meet distance, so the fight
        // starts in the first frame without anyone having to walk.
        Place(*man, {0.0f, 0.0f, 0.2f});
    }
    for (Man* man : player.Men()) {
        Place(*man, {0.0f, 0.0f, 0.0f});
    }
    world.Frames(1, 0.02f);  // the fight starts
    ASSERT_TRUE(controller->IsReadyToCrowdFight());
    world.Frames(60, 0.02f);  // 1.2 s of fight updates less one frame
    EXPECT_EQ(player.MenCount(), 20);
    EXPECT_EQ(enemy.MenCount(), 20);
    // Injuries without deaths show that the delay keeps everyone standing, not a lack of damage.
    EXPECT_GT(player.InjuredCount() + enemy.InjuredCount(), 0);
    // These two frames carry the fight past the delay. Only the sum is checked, so it does not
    // matter which side loses a man first.
    world.Frames(2, 0.02f);
    EXPECT_LT(player.MenCount() + enemy.MenCount(), 40);
}

TEST_F(FightControllerTest, AnEmptyEnemyCrowdIsMetFoundEmptyAndPassed) {
    Level& level = Load("levels/empty_enemy.json");
    Crowd& player = *level.PlayerCrowd();
    ASSERT_EQ(level.EnemyCrowds()[0]->MenCount(), 0);
    // There is no enemy to measure against, yet the crowd still has to be met: the first update
    // starts the fight at index 0, and the second finds nobody, ends it and moves the index to 1.
    Place(*player.Men()[0], {0.0f, 0.0f, 4.5f});
    controller->OnUpdate(0.0f);
    EXPECT_EQ(events.crowdFightStarts, 1);
    EXPECT_EQ(controller->EnemyCrowdIndex(), 0);
    controller->OnUpdate(0.0f);
    EXPECT_EQ(events.crowdFightEnds, 1);
    EXPECT_FALSE(controller->IsReadyToCrowdFight());
    EXPECT_EQ(controller->EnemyCrowdIndex(), 1);
    EXPECT_EQ(player.MenCount(), 1);
}

TEST_F(FightControllerTest, AWipedOutPlayerLosesAndTheEnemyCelebrates) {
    Level& level = Load("levels/duel.json");
    Crowd& enemy = *level.EnemyCrowds()[0];
    enemy.ChangeMenCount(4);
    world.ActiveScene().CreateObject("Ticker").AddBehaviour<Ticker>();
    for (Man* man : enemy.Men()) {
        Place(*man, {0.0f, 0.0f, 0.1f});
    }
    // 90 * 0.02 = 1.8 s, which leaves time for the delayed kills after about 1.2 s. One man faces
    // 1 + 4 = 5 enemies.
    world.Frames(90, 0.02f);
    EXPECT_EQ(level.PlayerCrowd()->MenCount(), 0);
    // A lost level counts as finished too, not just a won one.
    EXPECT_TRUE(controller->IsLevelFinished());
    EXPECT_FALSE(controller->IsReadyToCrowdFight());
    EXPECT_EQ(enemy.CurrentMenAnimation(), AnimationType::Win);
    EXPECT_EQ(events.crowdFightEnds, 1);
    EXPECT_EQ(events.gameLost, 2) << "once by the crowd at the kill, once by the controller";
    EXPECT_GT(enemy.MenCount(), 0);
}

class BossFightTest : public FightControllerTest {
protected:
    // Adds extraMen to the single starting man and places all of them at 9.5, where 9.5 + 1 passes
    // the boss at 10, so one zero-length update engages him.
    Boss& Engage(Level& level, int extraMen) {
        Crowd& player = *level.PlayerCrowd();
        player.ChangeMenCount(extraMen);
        Boss& boss = *level.GetBoss();
        for (Man* man : player.Men()) {
            Place(*man, {0.0f, 0.0f, 9.5f});
        }
        controller->OnUpdate(0.0f);
        // An EXPECT is needed here because GoogleTest's ASSERT macros return without a value and
        // so only compile in void functions.
        EXPECT_TRUE(controller->IsReadyToBossFight());
        return boss;
    }
    /// Puts every man on his spot of the boss-fight formation.
    void OnSpots(Crowd& player) {
        // Call this after Engage, which gives the fight position and the men their slots. With the
        // fight at z 8 and slot 0 at (-1.1, -0.8571), the first man lands on x -1.1, z 7.1429.
        for (Man* man : player.Men()) {
            Place(*man, controller->FightPosition() + man->TargetLocalPos());
        }
    }
    static const AnimationClip* ActionClip(Boss& boss) {
        const Animator& animator = *boss.GetSceneObject().GetBehaviour<Animator>();
        // Reads the clip that currently fills the "Action" entry of the boss's override
        // controller. The cast is to a reference, so a controller of another type throws instead
        // of giving a null to dereference.
        return dynamic_cast<const AnimatorOverrideController&>(*animator.RuntimeController()).Get("Action").get();
    }
};

TEST_F(BossFightTest, TheBossIsEngagedOnlyWhenStrictlyWithinReach) {
    Level& level = Load("levels/boss.json");
    Man& man = *level.PlayerCrowd()->Men()[0];
    Place(man, {0.0f, 0.0f, 9.0f});  // front 9 + meet distance 1 = the boss's 10
    controller->OnUpdate(0.0f);
    EXPECT_FALSE(controller->IsReadyToBossFight());
    Place(man, {0.0f, 0.0f, 9.01f});
    controller->OnUpdate(0.0f);
    EXPECT_TRUE(controller->IsReadyToBossFight());
    // The boss at 10 less a fight distance of 2 gives 8.
    EXPECT_EQ(controller->FightPosition(), Vec3(0.0f, 0.0f, 8.0f)) << "the fight distance in front of the boss";
    EXPECT_EQ(man.TargetLocalPos(), ValuesCounter::BossFightPositions()[0]);
}

TEST_F(BossFightTest, BlowsOfPowerThreeTakeTenHitPointsDownToZeroAndWin) {
    Level& level = Load("levels/boss.json");
    Crowd& player = *level.PlayerCrowd();
    BecomeCharacter(player, 2);
    Boss& boss = Engage(level, 0);
    OnSpots(player);
    LogCapture capture;
    // The cap of 100 updates, 5 s of fight time, makes a fight that does not end fail the checks
    // below instead of looping on.
    for (int i = 0; i < 100 && events.bossFightEnds.empty(); ++i) {
        controller->OnUpdate(0.05f);
    }
    // 10 - 3 = 7, then 4, then 1; the last blow would give -2 and is held at 0.
    EXPECT_EQ(LinesStartingWith(capture, "[BossFight] Boss HP after damage: "),
              (std::vector<std::string>{"7", "4", "1", "0"}));
    EXPECT_TRUE(capture.Contains("[BossFight] Boss defeated!"));
    EXPECT_EQ(events.bossFightEnds, std::vector<bool>{true});
    EXPECT_EQ(boss.CurrentHp(), 0);
    EXPECT_TRUE(controller->IsLevelFinished());
    EXPECT_EQ(std::string(ActionClip(boss)->Name()), "death");
    // Every update of the fight logged the player's power.
    EXPECT_GE(capture.Count("[BossFight] Player Power: 3"), 4u);
}

TEST_F(BossFightTest, AWinningFirstBlowStopsTheOtherMenAndTheBossInThatUpdate) {
    Level& level = Load("levels/boss.json");
    Crowd& player = *level.PlayerCrowd();
    BecomeCharacter(player, 2);
    Boss& boss = Engage(level, 1);
    boss.ApplyDamage(7);  // 3 hit points left: one blow of power 3
    OnSpots(player);
    Man& second = *player.Men()[1];
    float secondTime = 0.0f;
    float bossTime = 0.0f;
    while (events.bossFightEnds.empty()) {
        // Both timers are read just before each update, so when the loop ends they hold the values
        // from before the winning blow. Exact equality afterwards means that update left them
        // untouched.
        secondTime = second.HitTime();
        bossTime = boss.HitTime();
        controller->OnUpdate(0.05f);
    }
    EXPECT_EQ(events.bossFightEnds, std::vector<bool>{true});
    EXPECT_EQ(second.HitTime(), secondTime) << "the second man did not run his timer";
    EXPECT_EQ(boss.HitTime(), bossTime) << "the boss did not strike back";
    EXPECT_EQ(player.MenCount(), 2);
}

TEST_F(BossFightTest, ABossBlowLargerThanTheCrowdLosesTheFightInTheSameUpdate) {
    Level& level = Load("levels/crusher.json");
    Crowd& player = *level.PlayerCrowd();
    Boss& boss = Engage(level, 1);
    LogCapture capture;
    for (int i = 0; i < 100 && events.bossFightEnds.empty(); ++i) {
        for (Man* man : player.Men()) {
            // Repeated before each update, so that any ground a man gains towards his spot is
            // taken back and he stays 2 behind it.
            Place(*man, controller->FightPosition() + man->TargetLocalPos() + Vec3(0.0f, 0.0f, -2.0f));
        }
        controller->OnUpdate(0.05f);
    }
    // A blow of 5 against two men leaves 0, not a negative count.
    EXPECT_EQ(player.MenCount(), 0);
    EXPECT_EQ(events.bossFightEnds, std::vector<bool>{false});
    EXPECT_EQ(events.gameLost, 3) << "twice by the crowd's kill of its last men, once by the controller";
    EXPECT_TRUE(capture.Contains("[BossFight] Boss hit player. Damage: 5. Players remaining: 0"));
    EXPECT_TRUE(capture.Contains("[BossFight] Players defeated. Game lost."));
    EXPECT_FALSE(capture.Contains("Boss HP after damage")) << "men off their spots never strike";
    EXPECT_EQ(std::string(ActionClip(boss)->Name()), "win");
}

}  // namespace
}  // namespace tw
