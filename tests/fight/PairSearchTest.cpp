/*
 * Checks PairSearch, which counts the men who have at least one enemy closer than the kill
 * distance, against hand-worked layouts and a plain reference search. The kill distance is
 * compared with squared lengths, so 0.25 means a reach of 0.5. Random crowds cover ordinary
 * layouts, while generated cases put men within a few float steps of the reach. The tests reuse
 * one search object over many calls of different sizes, so anything left behind by an earlier call
 * would show as a wrong count. Fixed seeds keep a run repeatable.
 */
#include "fight/PairSearch.h"
#include "support/ReferencePairSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

// Scatters men over a square, not a disc: x and z each vary by up to radius from the centre.
// Heights run upwards from the centre's y, and a height of 0 keeps everyone level. A count of 0
// gives an empty crowd.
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
    // The last number is a squared distance: 0.0001 is a reach of 0.01 and 400 a reach of 20. The
    // fronts that touch overlap slightly, as the players extend to z 5 and the enemies begin at
    // 9.5 - 5 = 4.5.
    const Layout layouts[] = {
        {"apart", {0, 0, 30}, 5, 0, 0.25f},       {"touching fronts", {0, 0, 9.5f}, 5, 0, 0.25f},
        {"mixed", {0, 0, 1}, 5, 0, 0.25f},        {"packed", {0, 0, 0}, 1, 0, 0.25f},
        {"tall", {0.5f, 0, 0.5f}, 3, 2, 0.5f},    {"tiny reach", {0, 0, 0}, 6, 0, 0.0001f},
        {"huge reach", {0, 0, 20}, 6, 0, 400.0f}, {"sideways", {8, 0, 0}, 5, 0, 1.0f},
    };
    std::mt19937 random(7);
    PairSearch search;
    for (const Layout& layout : layouts) {
        for (int round = 0; round < 20; ++round) {
            // Both ends are included, so an empty crowd on either side is among the possible
            // sizes.
            std::uniform_int_distribution<int> size(0, 300);
            const auto players = Crowd(random, size(random), {0, 0, 0}, layout.radius, layout.height);
            const auto enemies =
                Crowd(random, size(random), layout.enemyCentre, layout.radius, layout.height);
            // Stops at the first disagreement; the layout, round and sizes in the message identify
            // the failing case.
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
    // The squares are 0.25 for the first man, which is not below the limit, 0.49 * 0.49 = 0.2401
    // for the second, and over 25 for the third.
    EXPECT_EQ(search.CountPairs(players, enemies, 0.25f), 1) << "only the man 0.49 away pairs";
    const std::vector<Vec3> close{{0, 0, 0}, {0.1f, 0, 0}, {0, 0, 0.1f}};
    // Squared distances of 0.25, 0.26 and 0.16 are all below 1.
    EXPECT_EQ(search.CountPairs(close, enemies, 1.0f), 3) << "one enemy pairs with every man in reach";
    EXPECT_EQ(search.CountPairs({}, enemies, 1.0f), 0);
    EXPECT_EQ(search.CountPairs(close, {}, 1.0f), 0);
    // Even a man compared with his own spot has distance 0, and 0 is not less than 0.
    EXPECT_EQ(search.CountPairs(close, close, 0.0f), 0) << "no distance is below zero";
}

TEST(PairSearchTest, SameSpotCrowdsAndGridEdgesCountEveryMan) {
    PairSearch search;
    std::vector<Vec3> stacked(300, Vec3(1, 0, 1));
    // The count is of men, not of combinations: 300 men who each reach all 300 enemies give 300,
    // not 90000.
    EXPECT_EQ(search.CountPairs(stacked, stacked, 0.01f), 300);
    // Men just outside the enemies' extent, within reach, must still see the edge cells.
    const std::vector<Vec3> enemies{{0, 0, 0}, {10, 0, 10}};
    const std::vector<Vec3> players{{-0.4f, 0, 0}, {10.4f, 0, 10}, {10, 0, 10.45f}, {-0.6f, 0, 0}};
    // The squares are 0.16, 0.16 and 0.2025 for the first three and 0.36 for the last, who is out
    // of reach.
    EXPECT_EQ(search.CountPairs(players, enemies, 0.25f), 3);
    EXPECT_EQ(test::ReferencePairs(players, enemies, 0.25f), 3);
}

// A position that is not a number, or infinitely far, pairs with nobody, and must neither add a pair
// nor hide one: the crowds' bounds and the grid are built over the other men.
TEST(PairSearchTest, PositionsThatAreNotNumbersHideNoPair) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vec3 lost{nan, 0, nan};
    struct Case {
        const char* name;
        std::vector<Vec3> players;
        std::vector<Vec3> enemies;
        int pairs;
    };
    // A NaN in any coordinate makes the distance NaN, and a comparison with NaN is false. Two men
    // at the same infinity do not pair either, since inf - inf is NaN; in "far away" only the men
    // 0.2 apart count. Lost men stand first, in between and last, so that a search cannot rely on
    // the first position being usable.
    const Case cases[] = {
        {"first enemy lost",
         {{0, 0, 0}, {4, 0, 0}},
         {lost, {0.1f, 0, 0}, {4, 0, 0.2f}, {9, 0, 9}, {-9, 0, -9}},
         2},
        {"lost enemies between",
         {{0, 0, 0}, {4, 0, 0}},
         {{9, 0, 9}, lost, lost, {0.1f, 0, 0}, lost, {4, 0, 0.2f}},
         2},
        {"first man lost", {lost, {0, 0, 0}, {5, 0, 5}, lost, {-3, 0, 1}}, {{0, 0, 0.1f}, {-3, 0, 1.2f}}, 2},
        {"height lost", {{0, nan, 0}, {1, 0, 1}}, {{0, 0, 0}, {1, 0, 1.1f}}, 1},
        {"far away", {{inf, 0, 0}, {0, 0, 0}, {0, 0, -inf}}, {{inf, 0, 0}, {0.2f, 0, 0}, {0, 0, -inf}}, 1},
        {"everyone lost", {lost, lost}, {lost}, 0},
    };
    PairSearch search;
    for (const Case& c : cases) {
        // The reference is checked first and stops the test, so a wrong expected number is not
        // mistaken for a fault in the search.
        ASSERT_EQ(test::ReferencePairs(c.players, c.enemies, 0.25f), c.pairs) << c.name;
        EXPECT_EQ(search.CountPairs(c.players, c.enemies, 0.25f), c.pairs) << c.name;
    }
}

// A float moved `steps` representable values up (or down, for negative steps).
float Nudge(float value, int steps) {
    // At most one of the two loops runs, and 0 steps returns the value unchanged. INFINITY is a
    // float, which selects the float overload; a double there would make the steps far too small
    // to survive the conversion back.
    for (; steps > 0; --steps) {
        value = std::nextafter(value, INFINITY);
    }
    for (; steps < 0; ++steps) {
        value = std::nextafter(value, -INFINITY);
    }
    return value;
}

struct BoundaryCase {
    std::vector<Vec3> players;
    std::vector<Vec3> enemies;
    float killDistance = 0.0f;
};

// Layouts where the rounding of a grid matters: men a few float steps either side of the reach from an
// enemy (along an axis or a diagonal), enemies on whole multiples of the reach (the cell edges), and
// negative as well as positive coordinates far from the origin.
BoundaryCase MakeBoundaryCase(std::mt19937& random) {
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    // Gives a whole number from 0 to count - 1, so among(7) - 3 below ranges from -3 to 3.
    auto among = [&](int count) { return pick(random) % count; };
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    BoundaryCase c;
    const float distances[] = {0.303280294f, 0.25f, 0.04f, 1.0f, 0.0001f, 3.7f};
    // Half the cases use a listed value; the others take exp of -8 to 2, roughly 0.0003 to 7.4,
    // which spreads them evenly over the orders of magnitude.
    c.killDistance = among(2) == 0 ? distances[among(6)] : std::exp(unit(random) * 10.0f - 8.0f);
    const float reach = std::sqrt(c.killDistance);
    // Centres lie within 2 or within 200 of zero. Floats are coarser at the larger coordinates, so
    // the same reach suffers more rounding there.
    const float origin = (unit(random) - 0.5f) * (among(2) == 0 ? 4.0f : 400.0f);
    const float originZ = (unit(random) - 0.5f) * 40.0f;
    const int enemyCount = 1 + among(5);
    for (int i = 0; i < enemyCount; ++i) {
        const float x = Nudge(origin + static_cast<float>(among(7) - 3) * reach, among(5) - 2);
        const float z = Nudge(originZ + static_cast<float>(among(5) - 2) * reach, among(5) - 2);
        c.enemies.push_back({x, among(4) == 0 ? unit(random) * reach : 0.0f, z});
    }
    const int playerCount = 1 + among(5);
    for (int i = 0; i < playerCount; ++i) {
        const Vec3& enemy = c.enemies[static_cast<std::size_t>(among(enemyCount))];
        // Two cases in three use a quarter turn, putting the man along an axis from the enemy; the
        // rest use any angle.
        const float angle =
            among(3) == 0 ? unit(random) * 6.2831853f : static_cast<float>(among(4)) * 1.5707964f;
        const float dx = Nudge(reach * std::cos(angle), among(9) - 4);
        const float dz = Nudge(reach * std::sin(angle), among(9) - 4);
        // Sharing the enemy's height leaves the whole distance in x and z, so this man ends up
        // almost exactly one reach away from this enemy.
        c.players.push_back({Nudge(enemy.x + dx, among(5) - 2), enemy.y, Nudge(enemy.z + dz, among(5) - 2)});
    }
    return c;
}

TEST(PairSearchTest, AgreesWithThePlainRuleAtTheReachBoundary) {
    PairSearch search;
    // Found in review: the enemy exactly one reach behind the man, which a grid of reach-wide cells lost.
    const std::vector<Vec3> man{{1.10141766f, 0, 0}};
    const std::vector<Vec3> enemy{{0.55070883f, 0, 0}};
    ASSERT_EQ(test::ReferencePairs(man, enemy, 0.303280294f), 1);
    EXPECT_EQ(search.CountPairs(man, enemy, 0.303280294f), 1);

    // THRONGWAY_PAIR_SEARCH_CASES runs a longer comparison by hand.
    const char* asked = std::getenv("THRONGWAY_PAIR_SEARCH_CASES");
    const long cases = asked != nullptr ? std::atol(asked) : 20000;
    std::mt19937 random(11);
    long misses = 0;
    for (long i = 0; i < cases; ++i) {
        const BoundaryCase c = MakeBoundaryCase(random);
        const int expected = test::ReferencePairs(c.players, c.enemies, c.killDistance);
        const int found = search.CountPairs(c.players, c.enemies, c.killDistance);
        // The counter goes up only on a mismatch, as the second test is skipped otherwise. The
        // first three are described in full and the rest are only counted.
        if (found != expected && ++misses <= 3) {
            ADD_FAILURE() << "case " << i << ": kill distance " << c.killDistance << ", grid " << found
                          << ", plain rule " << expected;
        }
    }
    EXPECT_EQ(misses, 0) << "of " << cases << " boundary cases";
    // The summary is printed only when a number of cases was asked for, so ordinary runs stay
    // quiet.
    if (asked != nullptr) {
        std::printf("pair search: %ld misses in %ld boundary cases\n", misses, cases);
    }
}

}  // namespace
}  // namespace tw
