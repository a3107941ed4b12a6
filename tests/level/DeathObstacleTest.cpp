/*
 * Puts the men of a crowd at chosen points around a blade trap, calls its kill step by hand and
 * counts who is left. The trap must be initialised with the crowd first; from then on a kill step
 * acts once the crowd's front has reached the zone, and disarms the trap when the crowd's back is
 * beyond it. Front and back are measured from the centre man plus slot offsets, not from where the
 * other men really stand, so the tests can move single men without changing whether the crowd is
 * in reach. The hub recorder counts the events raised by the deaths.
 */
#include "level/DeathObstacle.h"

#include "crowd/CrowdTestSupport.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

using test::Slot;
using test::Targets;

// The blade template at z 10: its death point stands 0.5 up, its zone is 1.2 × 2 × 1, so the zone is
// x in (-0.6, 0.6), y in (-0.5, 1.5), z in (9.5, 10.5).
constexpr float TRAP_Z = 10.0f;
// The death point, half a metre above the trap's origin; with the half sizes below it gives the
// zone's faces, for example 10 - 0.5 = 9.5 for the near one.
const Vec3 CENTRE{0.0f, 0.5f, TRAP_Z};
const Vec3 HALF{0.6f, 1.0f, 0.5f};
// Well outside the zone sideways, at the zone's depth: the centre man who keeps the crowd in reach.
const Vec3 ASIDE{5.0f, 0.0f, TRAP_Z};

class DeathObstacleTest : public ::testing::Test {
protected:
    DeathObstacle& MakeTrap(const std::string& path = "templates/blade.json", float z = TRAP_Z) {
        DeathObstacle* trap =
            Instantiate(world.Template<DeathObstacle>(path), Vec3(0.0f, 0.0f, z), Math::Identity());
        EXPECT_NE(trap, nullptr);
        return *trap;
    }

    Crowd& MakeCrowd(int men) { return test::MakeCrowd(world, *data, {}, men); }

    // Moves one man and leaves his target slot alone, so the crowd's idea of its formation stays
    // as it was.
    static void Place(Man& man, const Vec3& position) { man.GetSceneObject().SetPosition(position); }
    /// Moves every man so that the centre man stands at `anchor`, the others on their slots around him.
    static void MoveCrowd(Crowd& crowd, const Vec3& anchor) { test::PlaceOnSlots(crowd, anchor); }

    // Must come before the game data, which is loaded through it during construction.
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    test::HubRecorder hub;
};

// The comparison is strict on all six faces: a man exactly on a face lives, and one a millimetre
// inside a corner dies.
TEST_F(DeathObstacleTest, OnlyMenStrictlyInsideTheBoxAreKilled) {
    const struct {
        const char* where;
        Vec3 position;
        bool killed;
    } cases[] = {
        {"centre", CENTRE, true},
        {"on the feet", {0.0f, 0.0f, TRAP_Z}, true},
        {"just inside a corner", CENTRE + HALF - Vec3(0.001f), true},
        {"just inside the opposite corner", CENTRE - HALF + Vec3(0.001f), true},
        {"on the left face", {-0.6f, 0.5f, TRAP_Z}, false},
        {"on the right face", {0.6f, 0.5f, TRAP_Z}, false},
        {"on the bottom face", {0.0f, -0.5f, TRAP_Z}, false},
        {"on the top face", {0.0f, 1.5f, TRAP_Z}, false},
        {"on the near face", {0.0f, 0.5f, 9.5f}, false},
        {"on the far face", {0.0f, 0.5f, 10.5f}, false},
        {"above, inside x and z", {0.0f, 1.6f, TRAP_Z}, false},
        {"high above", {0.1f, 4.0f, TRAP_Z + 0.2f}, false},
        {"below, inside x and z", {0.0f, -0.6f, TRAP_Z}, false},
        {"beside", {0.7f, 0.5f, TRAP_Z}, false},
    };
    const int count = static_cast<int>(std::size(cases));
    // One man more than there are cases, because man 0 is the centre man and stands aside to keep
    // the crowd in reach.
    Crowd& crowd = MakeCrowd(count + 1);
    DeathObstacle& trap = MakeTrap();
    trap.Initialize(&crowd);
    ASSERT_TRUE(trap.IsInitialized());
    ASSERT_EQ(trap.DeathPoint()->Position(), CENTRE);

    Place(*crowd.Men()[0], ASIDE);
    std::vector<Ref<Man>> men;
    for (int i = 0; i < count; ++i) {
        Man& man = *crowd.Men()[static_cast<std::size_t>(i + 1)];
        Place(man, cases[i].position);
        // The reference turns empty once its man is destroyed, so it tells afterwards who died
        // even though the crowd's own list has shifted.
        men.emplace_back(&man);
    }
    trap.KillAroundDeathPoint();
    // Killed men are destroyed at the flush; without it the references would still be set.
    world.engine.FlushDestroyed();
    int killed = 0;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].where);
        EXPECT_EQ(!men[static_cast<std::size_t>(i)], cases[i].killed);
        killed += cases[i].killed ? 1 : 0;
    }
    // Four of the fourteen cases are deaths, which leaves 15 - 4 = 11 men.
    EXPECT_EQ(hub.Count("ManDead"), killed);
    EXPECT_EQ(crowd.MenCount(), count + 1 - killed);
    EXPECT_TRUE(trap.IsInitialized()) << "the crowd has not passed";
}

TEST_F(DeathObstacleTest, KillsInEveryTickWhileTheCrowdIsInReach) {
    Crowd& crowd = MakeCrowd(3);
    DeathObstacle& trap = MakeTrap();
    trap.Initialize(&crowd);
    const float front = crowd.ForwardManLocalPos().z;
    ASSERT_GT(front, 0.0f);

    // The crowd's front (centre man plus front slot) is still short of the zone: a man already in it lives.
    Place(*crowd.Men()[0], {5.0f, 0.0f, TRAP_Z - HALF.z - front - 0.01f});
    // Two men stand right in the zone, yet the centre man's z plus the front offset is still 0.01
    // short of the near face, so the step does nothing.
    Place(*crowd.Men()[1], CENTRE);
    Place(*crowd.Men()[2], CENTRE);
    trap.KillAroundDeathPoint();
    EXPECT_EQ(crowd.MenCount(), 3);

    // Now the front is 0.01 beyond the near face. Man 2 is moved out first, so that man 1 alone is
    // in the zone and exactly one death is expected.
    Place(*crowd.Men()[0], {5.0f, 0.0f, TRAP_Z - HALF.z - front + 0.01f});
    Place(*crowd.Men()[2], {-5.0f, 0.0f, TRAP_Z});
    trap.KillAroundDeathPoint();
    EXPECT_EQ(crowd.MenCount(), 2);
    EXPECT_EQ(hub.deathPositions, std::vector<Vec3>{CENTRE});

    // The dead man has left the list, so index 1 is now the man who stood aside.
    Place(*crowd.Men()[1], CENTRE + Vec3(0.2f, 0.0f, 0.0f));  // the next man walks in
    trap.KillAroundDeathPoint();
    EXPECT_EQ(crowd.MenCount(), 1);
    EXPECT_EQ(hub.Count("ManDead"), 2);
    EXPECT_EQ(hub.Count("GameLoose"), 0);

    Place(*crowd.Men()[0], CENTRE);
    trap.KillAroundDeathPoint();
    EXPECT_EQ(crowd.MenCount(), 0);
    EXPECT_EQ(hub.Count("GameLoose"), 1) << "the player's last man";
    // With no men left a further kill step must not announce the loss a second time.
    trap.KillAroundDeathPoint();
    EXPECT_EQ(hub.Count("GameLoose"), 1);
}

TEST_F(DeathObstacleTest, TheCrowdReformsOnlyOnceItHasWhollyPassed) {
    Crowd& crowd = MakeCrowd(5);
    DeathObstacle& trap = MakeTrap();
    trap.Initialize(&crowd);
    const float back = crowd.BackManLocalPos().z;
    ASSERT_LT(back, 0.0f);

    MoveCrowd(crowd, ASIDE);
    Place(*crowd.Men()[2], CENTRE);
    trap.KillAroundDeathPoint();
    ASSERT_EQ(crowd.MenCount(), 4);
    // The list now holds the former men 0, 1, 3 and 4. Man 3 keeps slot 3 and man 4, the last,
    // takes the free slot 2, which is why 3 comes before 2.
    EXPECT_EQ(Targets(crowd), (std::vector<Vec3>{Slot(0), Slot(1), Slot(3), Slot(2)}))
        << "the last man fills the gap; nobody else moves up yet";

    // The back of the crowd (centre man plus back slot) exactly on the far face: not past yet.
    const float farFace = TRAP_Z + HALF.z;
    // Needs an anchor whose sum with the back offset is exactly the far face in float arithmetic.
    // A plain subtraction could be off by a rounding step and land on either side, so the result
    // is also asserted before the kill step.
    MoveCrowd(crowd, {5.0f, 0.0f, test::AnchorFor(farFace, back)});
    ASSERT_EQ(crowd.BackManWorldPos().z, farFace);
    trap.KillAroundDeathPoint();
    EXPECT_TRUE(trap.IsInitialized());
    EXPECT_EQ(Targets(crowd), (std::vector<Vec3>{Slot(0), Slot(1), Slot(3), Slot(2)}));

    MoveCrowd(crowd, {5.0f, 0.0f, TRAP_Z + HALF.z - back + 0.01f});
    trap.KillAroundDeathPoint();
    EXPECT_FALSE(trap.IsInitialized());
    // Once the back is 0.01 beyond the far face the men are given slots in list order, which
    // closes the swap left by the death.
    EXPECT_EQ(Targets(crowd), (std::vector<Vec3>{Slot(0), Slot(1), Slot(2), Slot(3)}));

    Place(*crowd.Men()[1], CENTRE);
    trap.KillAroundDeathPoint();
    EXPECT_EQ(crowd.MenCount(), 4) << "a passed obstacle kills no more";
}

TEST_F(DeathObstacleTest, WithTheKillProcessOffTheObstacleStaysArmed) {
    Crowd& crowd = MakeCrowd(4);
    DeathObstacle& trap = MakeTrap();
    trap.Initialize(&crowd);
    EXPECT_TRUE(trap.IsKillingActive()) << "active from the start";
    MoveCrowd(crowd, ASIDE);
    Place(*crowd.Men()[1], CENTRE);
    // Marking a man does not remove him: he still counts among the four until a batch kill runs.
    crowd.InjureMan(*crowd.Men()[3]);  // marked by someone else, left for his own batch kill

    trap.EndKillProcess();
    trap.KillAroundDeathPoint();
    EXPECT_EQ(crowd.MenCount(), 4);
    // This moves man 1 out of the zone as well, so the later drop to three can be due only to the
    // marked man.
    MoveCrowd(crowd, {5.0f, 0.0f, 30.0f});  // the whole crowd is past
    trap.KillAroundDeathPoint();
    EXPECT_TRUE(trap.IsInitialized()) << "the passing is noticed only while the kill process is on";
    EXPECT_EQ(crowd.MenCount(), 4);
    EXPECT_EQ(crowd.InjuredCount(), 1);

    trap.StartKillProcess();
    // With the process on again, this one step both notices the passing and runs the batch kill.
    trap.KillAroundDeathPoint();
    EXPECT_FALSE(trap.IsInitialized());
    EXPECT_EQ(crowd.MenCount(), 3) << "the batch kill takes the man marked before";
}

TEST_F(DeathObstacleTest, AnObstacleWithoutItsPartsNeverKills) {
    const struct {
        const char* path;
        const char* name;
        bool reported;
    } cases[] = {
        {"templates/blade_no_point.json", "Broken Trap", true},
        {"templates/blade_no_animator.json", "Frozen Trap", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Crowd& crowd = MakeCrowd(2);
        DeathObstacle& trap = MakeTrap(c.path, 0.0f);
        // Capture begins after the trap is made, so the lines counted are those from
        // initialisation and the kill steps.
        LogCapture log;
        trap.Initialize(&crowd);
        if (c.reported) {
            ASSERT_EQ(log.Lines().size(), 1u);
            const LogLine& line = log.Lines()[0];
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_EQ(line.text, "<color=red>DeathObstacle is missing _deathPoint reference</color>");
            EXPECT_EQ(line.contextName, c.name);
            EXPECT_EQ(line.context, trap.GetSceneObject().Id()) << "the obstacle's object is the context";
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
        EXPECT_FALSE(trap.IsInitialized());
        // Every man where any zone of it could be.
        for (Man* man : crowd.Men()) {
            // The trap was made at z 0, so this is the spot where its death point would be; a
            // working trap would kill both men here.
            Place(*man, {0.0f, 0.5f, 0.0f});
        }
        for (int i = 0; i < 5; ++i) {
            trap.KillAroundDeathPoint();
        }
        EXPECT_EQ(crowd.MenCount(), 2);
        EXPECT_EQ(log.Lines().size(), c.reported ? 1u : 0u) << "reported once, at initialisation";
        // The next pass makes another crowd in the same world, so this one is shut down first.
        crowd.DeInitialize();
    }
}

TEST_F(DeathObstacleTest, TwoObstaclesStartTheirMotionAtIndependentRandomPoints) {
    Crowd& crowd = MakeCrowd(1);
    DeathObstacle& first = MakeTrap("templates/blade.json", 10.0f);
    DeathObstacle& second = MakeTrap("templates/blade.json", 20.0f);
    Random::Seed(2024);
    first.Initialize(&crowd);
    second.Initialize(&crowd);
    // Seeding again with the same number replays the draws the traps made. The comparison holds
    // only if an Initialize takes a single number and the traps are initialised in this order.
    Random::Seed(2024);
    const float clipLength = 1.0f;  // clips/still.json
    const float firstStart = Random::Range(0.0f, clipLength);
    const float secondStart = Random::Range(0.0f, clipLength);
    ASSERT_NE(firstStart, secondStart);

    for (auto [trap, start] : {std::pair{&first, firstStart}, std::pair{&second, secondStart}}) {
        const Animator& animator = *trap->GetSceneObject().GetBehaviour<Animator>();
        const auto* table =
            dynamic_cast<const AnimatorOverrideController*>(animator.RuntimeController().get());
        ASSERT_NE(table, nullptr) << "each obstacle installs its own override table";
        EXPECT_EQ(table->Get("Action")->Name(), "still");
        EXPECT_TRUE(animator.IsTriggerSet("Play"));
        // The clip is 1 second long, so a start in seconds and in normalised time is the same
        // number.
        EXPECT_NEAR(animator.CurrentState(0).normalizedTime, start, 1e-6f);
    }
    const Animator& a = *first.GetSceneObject().GetBehaviour<Animator>();
    const Animator& b = *second.GetSceneObject().GetBehaviour<Animator>();
    // With a shared table, setting the clip for one trap would change it for the other.
    EXPECT_NE(a.RuntimeController(), b.RuntimeController());
}

}  // namespace
}  // namespace tw
