/*
 * Pins down what the random stream promises its callers. Each test seeds the stream first, because
 * the Random calls share one state that earlier tests have already moved on. Several tests then
 * run the same seed twice along different paths and compare the results, which shows that a range
 * call uses the same share of the stream whatever its bounds. The others check that draws respect
 * their limits, out to the extremes of int and float, and that they spread evenly.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace tw {
namespace {

// Interleaves the three kinds of draw, so a comparison of two runs also covers how they share the
// stream. Integers below 1000 convert to float exactly, so nothing is lost by storing them
// together.
std::vector<float> DrawMixed() {
    std::vector<float> numbers;
    for (int i = 0; i < 100; ++i) {
        numbers.push_back(Random::Value());
        numbers.push_back(Random::Range(-5.0f, 5.0f));
        numbers.push_back(static_cast<float>(Random::Range(0, 1000)));
    }
    return numbers;
}

TEST(RandomTest, TheSameSeedGivesTheSameNumbers) {
    Random::Seed(7);
    const std::vector<float> first = DrawMixed();
    Random::Seed(7);
    const std::vector<float> again = DrawMixed();
    // Without a differing seed, a Seed that ignored its argument would pass.
    Random::Seed(8);
    const std::vector<float> otherSeed = DrawMixed();

    EXPECT_EQ(first, again);
    EXPECT_NE(first, otherSeed);
}

// A recorded run replays only if these are the same on every platform and standard library.
TEST(RandomTest, TheNumbersOfASeedAreFixed) {
    Random::Seed(Random::DEFAULT_SEED);
    // Compared exactly: nine significant digits identify one float. The four draws continue one
    // stream, so their order is part of the expectation.
    EXPECT_EQ(Random::Value(), 0.929616094f);
    EXPECT_EQ(Random::Value(), 0.890154719f);
    EXPECT_EQ(Random::Range(0, 10), 5);
    EXPECT_EQ(Random::Range(-4.0f, 4.0f), -2.95434189f);
}

TEST(RandomTest, ChangingARangeDoesNotShiftTheNumbersAfterIt) {
    Random::Seed(3);
    // The results are thrown away; only how far each call moves the stream matters. An early
    // return for an empty range that skipped the draw would make the two Value results differ.
    Random::Range(1.0f, 1.0f);
    Random::Range(4, 4);
    const float afterDegenerate = Random::Value();

    Random::Seed(3);
    Random::Range(0.0f, 100.0f);
    Random::Range(0, 50);
    const float afterWide = Random::Value();

    EXPECT_EQ(afterDegenerate, afterWide);
}

TEST(RandomTest, NumbersDrawnAheadAndScaledLaterAreThoseOfRangeCalls) {
    // Bounds of every kind, degenerate and reversed ones included; the stream goes on from the same point.
    const std::array<std::array<float, 2>, 5> bounds{
        {{0.5f, 1.0f}, {-4.0f, 4.0f}, {2.0f, 2.0f}, {3.0f, -1.0f}, {0.0f, 6.28318530718f}}};
    Random::Seed(21);
    std::vector<float> called;
    for (int i = 0; i < 40; ++i) {
        called.push_back(Random::Range(bounds[i % 5][0], bounds[i % 5][1]));
    }
    const float nextCalled = Random::Value();

    Random::Seed(21);
    // The vector's size decides how many numbers Draw takes: 40, to match the 40 Range calls
    // above.
    std::vector<std::uint32_t> draws(40);
    Random::Draw(draws);
    const float nextDrawn = Random::Value();
    std::vector<float> scaled;
    for (int i = 0; i < 40; ++i) {
        scaled.push_back(
            Random::RangeOf(draws[static_cast<std::size_t>(i)], bounds[i % 5][0], bounds[i % 5][1]));
    }
    EXPECT_EQ(scaled, called);
    EXPECT_EQ(nextDrawn, nextCalled);
}

TEST(RandomTest, IntegersStayInTheirRangeAndReachEveryValue) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {
        {0, 3}, {-2, 2}, {5, 6}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2}, {INT_MIN, INT_MAX}};
    Random::Seed(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = Random::Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // Widened before subtracting, because INT_MAX - INT_MIN does not fit an int.
        const long long span = static_cast<long long>(c.max) - c.min;
        if (span <= 8) {
            EXPECT_EQ(static_cast<long long>(seen.size()), span) << "every value of a small range shows up";
        } else {
            // 2000 draws from about four billion values hardly ever repeat, so 1900 distinct ones
            // is a loose limit.
            EXPECT_GT(seen.size(), 1900u) << "a wide range is not collapsed onto a few values";
        }
    }
}

TEST(RandomTest, AnEmptyIntegerRangeGivesItsMinimum) {
    Random::Seed(5);
    EXPECT_EQ(Random::Range(3, 3), 3);
    // Reversed bounds count as empty, and the result is the first argument, 5, not the smaller
    // one.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FloatsStayBetweenTheirBounds) {
    struct Case {
        const char* name;
        float min;
        float max;
    };
    const Case cases[] = {
        {"unit", 0.0f, 1.0f},
        {"negative", -3.0f, -1.0f},
        {"tiny", 1e-30f, 2e-30f},
        {"the whole float range", -FLT_MAX, FLT_MAX},
        {"bounds the other way round", 1.0f, -1.0f},
        {"one point", 2.5f, 2.5f},
    };
    Random::Seed(13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float low = std::min(c.min, c.max);
        const float high = std::max(c.min, c.max);
        // Halving before adding cannot overflow; for -3 and -1 it gives -2.
        const float middle = low / 2.0f + high / 2.0f;
        int belowMiddle = 0;
        int aboveMiddle = 0;
        for (int i = 0; i < 1000; ++i) {
            const float value = Random::Range(c.min, c.max);
            // The width of the whole float range, FLT_MAX - -FLT_MAX, is infinite in float, so
            // scaling a draw by max - min would fail here.
            ASSERT_TRUE(std::isfinite(value));
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            belowMiddle += value < middle ? 1 : 0;
            aboveMiddle += value > middle ? 1 : 0;
        }
        if (low == high) {
            EXPECT_EQ(Random::Range(c.min, c.max), c.min);
        } else {
            EXPECT_GT(belowMiddle, 400);
            EXPECT_GT(aboveMiddle, 400);
        }
    }
}

TEST(RandomTest, DrawsAreSpreadEvenly) {
    constexpr int DRAWS = 100000;
    constexpr int BUCKETS = 10;
    std::array<int, BUCKETS> ofValue{};
    std::array<int, BUCKETS> ofRange{};
    Random::Seed(17);
    for (int i = 0; i < DRAWS; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        // Value may return exactly 1, which would index bucket 10; the min folds it into bucket 9.
        ++ofValue[std::min(static_cast<int>(value * BUCKETS), BUCKETS - 1)];
        ++ofRange[Random::Range(0, BUCKETS)];
    }
    for (int bucket = 0; bucket < BUCKETS; ++bucket) {
        SCOPED_TRACE(bucket);
        // 10000 draws are expected per bucket, give or take 500.
        EXPECT_NEAR(ofValue[bucket], DRAWS / BUCKETS, DRAWS / BUCKETS / 20);
        EXPECT_NEAR(ofRange[bucket], DRAWS / BUCKETS, DRAWS / BUCKETS / 20);
    }
}

}  // namespace
}  // namespace tw
