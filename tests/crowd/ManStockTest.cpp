// Men cloned ahead into the engine's stock must be, once spawned, the very men a fresh clone would
// have made: same objects, same state, same lifecycle, same random numbers drawn in the same order.

#include "CrowdTestSupport.h"
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tw {
namespace {

void Describe(const SceneObject& object, std::ostringstream& out, int depth) {
    const Vec3 p = object.Position();
    const Quat r = object.LocalRotation();
    const Vec3 s = object.LocalScale();
    out << std::string(static_cast<std::size_t>(depth), ' ') << object.Name()
        << " active=" << object.ActiveSelf() << "/" << object.ActiveInHierarchy() << " at " << p.x << ","
        << p.y << "," << p.z << " turned " << r.w << "," << r.x << "," << r.y << "," << r.z << " scaled "
        << s.x << "," << s.y << "," << s.z << "\n";
    for (std::size_t i = 0; i < object.BehaviourCount(); ++i) {
        const Behaviour& behaviour = *object.GetBehaviourAt(i);
        out << std::string(static_cast<std::size_t>(depth) + 2, ' ') << typeid(behaviour).name()
            << " enabled=" << behaviour.Enabled() << " live=" << behaviour.IsActiveAndEnabled() << "\n";
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Describe(*object.Child(i), out, depth + 1);
    }
}

/// Everything a rule or a player could see of the crowd's men, and the next random number.
std::string Snapshot(const Crowd& crowd) {
    std::ostringstream out;
    for (const Man* man : crowd.Men()) {
        const Vec3 target = man->TargetLocalPos();
        out << "man target=" << target.x << "," << target.y << "," << target.z
            << " injured=" << man->IsInjured() << " hit=" << man->HitTime() << "/" << man->HitDelay() << "/"
            << man->IsReadyToHit() << " override=" << man->HasOverrideTable() << "\n";
        if (const Animator* animator = man->GetSceneObject().GetBehaviourInChildren<Animator>(true)) {
            const PlayingState state = animator->CurrentState(0);
            out << "  playing " << state.fullPath << " at " << state.normalizedTime << "\n";
        }
        Describe(man->GetSceneObject(), out, 1);
    }
    out << "next random " << Random::Value() << "\n";
    return out.str();
}

enum class Clones { Fresh, Stocked };

/// A player's crowd through a gate, a fight (men moved, hurt, animated and killed), a second gate
/// and a character switch, with every man cloned at the moment he spawns or taken from the stock.
std::vector<std::string> PlayThrough(Clones clones) {
    Random::Seed(77);
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    Crowd& crowd = test::MakeCrowd(world, *data, {}, 1);
    const TemplateRef<Man> green = data->CharacterPrefabs()[1];
    crowd.StockCharacters({green});
    TemplateStock& stock = world.engine.Stock();
    const auto beforeSpawning = [&] {
        if (clones == Clones::Fresh) {
            stock.Clear();
        } else {
            stock.FillAll();
            EXPECT_GT(stock.TotalIdle(), 0u);
        }
    };
    std::vector<std::string> snapshots;

    world.Frames(5);
    beforeSpawning();
    crowd.ChangeMenCount(12);
    world.Frames(3);
    snapshots.push_back(Snapshot(crowd));

    crowd.SetAnimation(AnimationType::Fight);
    test::PlaceOnSlots(crowd, {2.0f, 0.0f, 9.0f});
    for (std::size_t i = 0; i < 5; ++i) {
        crowd.InjureMan(*crowd.Men()[i * 2]);
    }
    crowd.KillInjuredMen(true);
    world.Frames(20);
    crowd.SetAnimation(AnimationType::Run);
    snapshots.push_back(Snapshot(crowd));

    beforeSpawning();
    crowd.ChangeMenCount(30);
    world.Frames(3);
    snapshots.push_back(Snapshot(crowd));

    beforeSpawning();
    std::vector<Vec3> positions;
    for (const Man* man : crowd.Men()) {
        positions.push_back(man->GetSceneObject().Position());
    }
    crowd.ClearAllMen();
    crowd.ChangeManPrefab(green, data.Get(), 1);
    crowd.SpawnExactMenAtPositions(static_cast<int>(positions.size()), positions);
    world.Frames(3);
    snapshots.push_back(Snapshot(crowd));
    return snapshots;
}

TEST(ManStockTest, MenFromTheStockAreTheMenFreshClonesWouldBe) {
    const std::vector<std::string> fresh = PlayThrough(Clones::Fresh);
    const std::vector<std::string> stocked = PlayThrough(Clones::Stocked);
    ASSERT_EQ(fresh.size(), stocked.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(stocked[i], fresh[i]) << "after step " << i;
    }
}

TEST(ManStockTest, ThePlayersCrowdKeepsAGatesWorthAndASwitchsWorthOfMenInStock) {
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    Crowd& crowd = test::MakeCrowd(world, *data, {}, 10);
    const TemplateRef<Man> green = data->CharacterPrefabs()[1];
    crowd.StockCharacters({green});
    const TemplateStock& stock = world.engine.Stock();
    const SceneObject& own = *data->PlayerManPrefab().Root();
    EXPECT_EQ(stock.WantedCount(own), static_cast<std::size_t>(ValuesCounter::CROWD_CAPACITY - 10));
    EXPECT_EQ(stock.WantedCount(*green.Root()), 10u);

    crowd.KillSomeMen(4);
    EXPECT_EQ(stock.WantedCount(own), static_cast<std::size_t>(ValuesCounter::CROWD_CAPACITY - 6));
    EXPECT_EQ(stock.WantedCount(*green.Root()), 6u);

    Crowd& enemy = test::MakeCrowd(world, *data, {0.0f, 0.0f, 30.0f}, 8, false);
    EXPECT_EQ(enemy.MenCount(), 8);
    EXPECT_EQ(stock.WantedCount(own), static_cast<std::size_t>(ValuesCounter::CROWD_CAPACITY - 6))
        << "an enemy crowd asks for nothing";

    // A replayed level: the next crowd asks in the frame in which the old one goes.
    Crowd& next = test::MakeCrowd(world, *data, {0.0f, 0.0f, 60.0f}, 20);
    world.ActiveScene().Destroy(crowd.GetSceneObject());
    world.Frames(1);
    EXPECT_EQ(stock.WantedCount(own), static_cast<std::size_t>(ValuesCounter::CROWD_CAPACITY - 20))
        << "the crowd that went took back only its own request";
    EXPECT_EQ(stock.WantedCount(*green.Root()), 0u) << "the next crowd switches to no one";

    // The game leaves the road: no men are kept for a crowd that is gone.
    world.ActiveScene().Destroy(next.GetSceneObject());
    world.Frames(1);
    EXPECT_EQ(stock.WantedCount(own), 0u);
}

}  // namespace
}  // namespace tw
