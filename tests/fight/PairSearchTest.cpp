#include "fight/PairSearch.h"
#include "support/ReferencePairSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tw {
namespace {

std::vector<Vec3> Crowd(std::mt19937& random, int count, Vec3 centre, float radius, float height) {
    std::uniform_real_distribution<float> spread(-radius, radius);
    std::uniform_real_distribution<float> lift(0.0f, height);
    std::vector<Vec3> men;
    for (int i = 0; i < count; ++i) {
        men.push_back(centre + Vec3(spread(random), lift(random), spread(random)));
    }
    return men;
}

TEST(PairSearchTest, AgreesWithThePlainRuleOnRandomCrowds) {
    struct Layout {
        const char* name;
        Vec3 enemyCentre;
        float radius;
        float height;
        float killDistance;
    };
    const Layout layouts[] = {
        {"apart", {0, 0, 30}, 5, 0, 0.25f},
        {"touching fronts", {0, 0, 9.5f}, 5, 0, 0.25f},
        {"mixed", {0, 0, 1}, 5, 0, 0.25f},
        {"packed", {0, 0, 0}, 1, 0, 0.25f},
        {"tall", {0.5f, 0, 0.5f}, 3, 2, 0.5f},
        {"tiny reach", {0, 0, 0}, 6, 0, 0.0001f},
        {"huge reach", {0, 0, 20}, 6, 0, 400.0f},
        {"sideways", {8, 0, 0}, 5, 0, 1.0f},
    };
    std::mt19937 random(7);
    PairSearch search;
    for (const Layout& layout : layouts) {
        for (int round = 0; round < 20; ++round) {
            std::uniform_int_distribution<int> size(0, 300);
            const auto players = Crowd(random, size(random), {0, 0, 0}, layout.radius, layout.height);
            const auto enemies = Crowd(random, size(random), layout.enemyCentre, layout.radius, layout.height);
            ASSERT_EQ(search.CountPairs(players, enemies, layout.killDistance),
                      test::ReferencePairs(players, enemies, layout.killDistance))
                << layout.name << " round " << round << ": " << players.size() << " v " << enemies.size();
        }
    }
}

TEST(PairSearchTest, ExactKillDistanceIsNoPairAndEnemiesPairWithSeveralMen) {
    PairSearch search;
    // Squared distance 0.25 exactly (0.5 apart) is not closer than 0.25.
    const std::vector<Vec3> players{{0, 0, 0}, {0, 0, 0.01f}, {5, 0, 0}};
    const std::vector<Vec3> enemies{{0, 0, 0.5f}};
    EXPECT_EQ(search.CountPairs(players, enemies, 0.25f), 1) << "only the man 0.49 away pairs";
    const std::vector<Vec3> close{{0, 0, 0}, {0.1f, 0, 0}, {0, 0, 0.1f}};
    EXPECT_EQ(search.CountPairs(close, enemies, 1.0f), 3) << "one enemy pairs with every man in reach";
    EXPECT_EQ(search.CountPairs({}, enemies, 1.0f), 0);
    EXPECT_EQ(search.CountPairs(close, {}, 1.0f), 0);
    EXPECT_EQ(search.CountPairs(close, close, 0.0f), 0) << "no distance is below zero";
}

TEST(PairSearchTest, SameSpotCrowdsAndGridEdgesCountEveryMan) {
    PairSearch search;
    std::vector<Vec3> stacked(300, Vec3(1, 0, 1));
    EXPECT_EQ(search.CountPairs(stacked, stacked, 0.01f), 300);
    // Men just outside the enemies' extent, within reach, must still see the edge cells.
    const std::vector<Vec3> enemies{{0, 0, 0}, {10, 0, 10}};
    const std::vector<Vec3> players{{-0.4f, 0, 0}, {10.4f, 0, 10}, {10, 0, 10.45f}, {-0.6f, 0, 0}};
    EXPECT_EQ(search.CountPairs(players, enemies, 0.25f), 3);
    EXPECT_EQ(test::ReferencePairs(players, enemies, 0.25f), 3);
}

}  // namespace
}  // namespace tw
