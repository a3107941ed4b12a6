#include "crowd/ValuesCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tw {
namespace {

// The reference slots are given to four decimals.
constexpr float FOUR_DECIMALS = 0.00005f;
// How far a slot may sit from its ideal lattice point after the float walk's rounding.
constexpr double LATTICE_SLACK = 0.0001;

struct ReferenceSlot {
    int index;
    float x;
    float z;
};

void ExpectMatches(const std::vector<Vec3>& positions, const std::vector<ReferenceSlot>& table) {
    for (const ReferenceSlot& slot : table) {
        SCOPED_TRACE("slot " + std::to_string(slot.index));
        const Vec3& actual = positions.at(slot.index);
        EXPECT_NEAR(actual.x, slot.x, FOUR_DECIMALS);
        EXPECT_NEAR(actual.z, slot.z, FOUR_DECIMALS);
    }
}

// --- Hexagonal slots, checked against hexagonal lattice coordinates worked out here ----------------

// A hexagonal slot in whole steps along +x (0.6, 0) and along 60 degrees (0.3, 0.5196).
struct HexCell {
    int a;
    int b;

    auto operator<=>(const HexCell&) const = default;
    // Rings are hexagons: the number of steps it takes to walk out to the cell.
    int Ring() const { return std::max({std::abs(a), std::abs(b), std::abs(a + b)}); }
};

HexCell ToHexCell(const Vec3& position) {
    const double rowStep = 0.6 * std::sqrt(3.0) / 2.0;
    const double b = position.z / rowStep;
    const double a = (position.x - 0.3 * b) / 0.6;
    EXPECT_NEAR(a, std::round(a), LATTICE_SLACK) << position.x << ", " << position.z;
    EXPECT_NEAR(b, std::round(b), LATTICE_SLACK) << position.x << ", " << position.z;
    return {static_cast<int>(std::lround(a)), static_cast<int>(std::lround(b))};
}

std::vector<HexCell> HexCells() {
    std::vector<HexCell> cells;
    for (const Vec3& position : ValuesCounter::HexagonPositions()) {
        cells.push_back(ToHexCell(position));
    }
    return cells;
}

// Rings 0 to 9 without the ring-1 corner at 60 degrees, plus the 30 slots ring 10 gets: its back edge
// (ending on the back-right corner), its lower-right edge up to the right corner and its upper-right
// edge up to the front-right corner.
std::set<HexCell> ExpectedHexCells() {
    std::set<HexCell> cells;
    for (int a = -9; a <= 9; ++a) {
        for (int b = -9; b <= 9; ++b) {
            if (HexCell{a, b}.Ring() <= 9) {
                cells.insert({a, b});
            }
        }
    }
    cells.erase({0, 1});
    for (int step = 1; step <= 10; ++step) {
        cells.insert({step, -10});        // back edge, left to right
        cells.insert({10, step - 10});    // up to the right corner (10, 0)
        cells.insert({10 - step, step});  // up to the front-right corner (0, 10)
    }
    return cells;
}

// The order in which the ring walk reaches a cell: ring r starts from its back-left corner (0, -r) and
// takes r steps along each direction in turn, starting rightwards and turning towards +z. The centre
// is reached before everything else.
int WalkOrder(const HexCell& cell) {
    static const HexCell DIRECTIONS[] = {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}};
    const int ring = cell.Ring();
    int order = 3 * ring * (ring - 1);  // the cells of the inner rings
    HexCell walker{0, -ring};
    for (const HexCell& direction : DIRECTIONS) {
        for (int step = 0; step < ring; ++step) {
            walker = {walker.a + direction.a, walker.b + direction.b};
            if (walker == cell) {
                return order;
            }
            ++order;
        }
    }
    return -1;
}

TEST(ValuesCounterHexagonTest, MatchesTheReferenceSlots) {
    const std::vector<ReferenceSlot> reference = {
        {0, 0.0f, 0.0f},     {1, -0.3f, 0.5196f},  {2, 0.6f, 0.0f},
        {3, -0.6f, 0.0f},    {4, 0.3f, -0.5196f},  {5, -0.3f, -0.5196f},
        {6, 0.9f, 0.5196f},  {7, 0.0f, 1.0392f},   {8, 0.0f, -1.0392f},
        {9, 0.9f, -0.5196f}, {10, -0.9f, 0.5196f}, {11, -0.9f, -0.5196f},
        {12, 0.6f, 1.0392f}, {13, 1.2f, 0.0f},     {14, -0.6f, 1.0392f},
        {15, -1.2f, 0.0f},   {16, 0.6f, -1.0392f}, {17, -0.6f, -1.0392f},
        {18, 1.2f, 1.0392f}, {299, 6.0f, 0.0f},  // the right corner of ring 10
    };
    ExpectMatches(ValuesCounter::HexagonPositions(), reference);
}

TEST(ValuesCounterHexagonTest, CentreReplacesTheNearestRingOneCorner) {
    const std::vector<Vec3>& positions = ValuesCounter::HexagonPositions();
    EXPECT_EQ(positions[0], Vec3(0.0f, 0.0f, 0.0f));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const bool isCorner = std::abs(positions[i].x - 0.3f) < FOUR_DECIMALS &&
                              std::abs(positions[i].z - 0.5196f) < FOUR_DECIMALS;
        EXPECT_FALSE(isCorner) << "the 60 degree ring-1 corner survives at slot " << i;
    }
}

TEST(ValuesCounterHexagonTest, HoldsNineFullRingsAndTheRightSideOfRingTen) {
    const std::vector<HexCell> cells = HexCells();
    const std::set<HexCell> distinct(cells.begin(), cells.end());
    EXPECT_EQ(distinct.size(), cells.size()) << "two men share a slot";
    EXPECT_EQ(distinct, ExpectedHexCells());
}

TEST(ValuesCounterHexagonTest, InnerRingsFollowEachOtherStrictly) {
    struct RingRange {
        int ring;
        int first;
        int last;
    };
    // Slots 0 to 5 are the centre (ring 0) and the rest of ring 1.
    const RingRange ranges[] = {{1, 0, 5}, {2, 6, 17}, {3, 18, 35}, {4, 36, 59}, {5, 60, 89}, {6, 90, 125}};
    const std::vector<HexCell> cells = HexCells();
    for (const RingRange& range : ranges) {
        for (int i = range.first; i <= range.last; ++i) {
            const int expectedRing = i == 0 ? 0 : range.ring;
            EXPECT_EQ(cells[i].Ring(), expectedRing) << "slot " << i;
        }
    }
}

TEST(ValuesCounterHexagonTest, OuterRingCornersComeAfterTheNextRingsNearestSlots) {
    const std::vector<HexCell> cells = HexCells();
    for (int ring = 7; ring <= 9; ++ring) {
        int lastOfRing = -1;
        int firstOfNext = -1;
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            if (cells[i].Ring() == ring) {
                lastOfRing = i;
            }
            if (cells[i].Ring() == ring + 1 && firstOfNext < 0) {
                firstOfNext = i;
            }
        }
        EXPECT_LT(firstOfNext, lastOfRing) << "ring " << ring;
    }
}

// --- Boss-fight formation, checked against its columns and rows worked out here ---------------------

struct FightCell {
    int column;
    int row;

    auto operator<=>(const FightCell&) const = default;
};

FightCell ToFightCell(const Vec3& position) {
    const double column = (position.x + 2.0) / 0.3;
    const int c = static_cast<int>(std::lround(column));
    const int setback = c <= 7 ? c : 14 - c;
    const double row = (-position.z - setback * (2.0 / 7.0)) / 0.3;
    EXPECT_NEAR(column, c, LATTICE_SLACK) << position.x << ", " << position.z;
    EXPECT_NEAR(row, std::round(row), LATTICE_SLACK) << position.x << ", " << position.z;
    return {c, static_cast<int>(std::lround(row))};
}

// Columns are filled left to right, each from its front row backwards.
int BuildOrder(const FightCell& cell) {
    return cell.column * 22 + cell.row;
}

TEST(ValuesCounterBossFightTest, MatchesTheReferenceSlots) {
    const std::vector<ReferenceSlot> reference = {
        {0, -1.1f, -0.8571f}, {1, -0.8f, -1.1429f}, {2, -1.4f, -0.5714f}, {3, -0.5f, -1.4286f},
        {4, 1.0f, -1.1429f},  {5, 1.3f, -0.8571f},  {6, 0.7f, -1.4286f},  {7, -1.1f, -1.1571f},
        {8, -1.4f, -0.8714f}, {9, -0.8f, -1.4429f}, {10, 1.6f, -0.5714f}, {11, -1.7f, -0.2857f},
        {299, 0.1f, -8.3f},  // row 21 of the tip column
    };
    ExpectMatches(ValuesCounter::BossFightPositions(), reference);
}

TEST(ValuesCounterBossFightTest, FillsThirteenFullColumnsAndFourteenRowsOfTheLast) {
    std::set<FightCell> expected;
    for (int column = 0; column < 14; ++column) {
        const int rows = column < 13 ? 22 : 14;
        for (int row = 0; row < rows; ++row) {
            expected.insert({column, row});
        }
    }
    std::vector<FightCell> cells;
    for (const Vec3& position : ValuesCounter::BossFightPositions()) {
        cells.push_back(ToFightCell(position));
    }
    const std::set<FightCell> distinct(cells.begin(), cells.end());
    EXPECT_EQ(distinct.size(), cells.size()) << "two men share a slot";
    EXPECT_EQ(distinct, expected);
}

TEST(ValuesCounterBossFightTest, StaysBehindTheOriginWithinItsWidth) {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    for (const Vec3& position : ValuesCounter::BossFightPositions()) {
        EXPECT_LE(position.z, 0.0f);
        minX = std::min(minX, position.x);
        maxX = std::max(maxX, position.x);
        minZ = std::min(minZ, position.z);
    }
    EXPECT_NEAR(minX, -2.0f, FOUR_DECIMALS);
    EXPECT_NEAR(maxX, 1.9f, FOUR_DECIMALS);
    EXPECT_NEAR(minZ, -8.3f, FOUR_DECIMALS);
}

TEST(ValuesCounterBossFightTest, ColumnsStepBackByTheFloatNearestTwoSevenths) {
    // Slot 11 is the front man of column 1, one setback behind the origin and nothing else added.
    const Vec3& frontOfColumnOne = ValuesCounter::BossFightPositions()[11];
    EXPECT_EQ(std::bit_cast<std::uint32_t>(-frontOfColumnOne.z), 0x3E924925u);
}

// --- Both lists --------------------------------------------------------------------------------------

struct SlotList {
    const char* name;
    const std::vector<Vec3>& (*read)();
    // Where a slot was made before the sort; never asked of slot 0, which the centre overwrites.
    int (*buildOrder)(const Vec3& position);
};

void PrintTo(const SlotList& list, std::ostream* out) {
    *out << list.name;
}

// The squared length exactly as the slots are ranked: in float, x, y and then z.
float RankKey(const Vec3& v) {
    return (v.x * v.x + v.y * v.y) + v.z * v.z;
}

class ValuesCounterListTest : public testing::TestWithParam<SlotList> {};

TEST_P(ValuesCounterListTest, HoldsAFullFlatCrowd) {
    const std::vector<Vec3>& positions = GetParam().read();
    ASSERT_EQ(positions.size(), static_cast<std::size_t>(ValuesCounter::CROWD_CAPACITY));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(positions[i].y, 0.0f) << "slot " << i;
    }
}

// Many slots tie on their rounded squared length; a tie must keep the order the slots were made in, or
// men would swap places between builds.
TEST_P(ValuesCounterListTest, RunsNearestFirstWithTiesInBuildOrder) {
    const std::vector<Vec3>& positions = GetParam().read();
    for (std::size_t i = 2; i < positions.size(); ++i) {
        const float previous = RankKey(positions[i - 1]);
        const float current = RankKey(positions[i]);
        ASSERT_LE(previous, current) << "slot " << i;
        if (previous == current) {
            EXPECT_LT(GetParam().buildOrder(positions[i - 1]), GetParam().buildOrder(positions[i]))
                << "slot " << i;
        }
    }
}

TEST_P(ValuesCounterListTest, EveryReadSharesTheSameList) {
    const std::vector<Vec3>& first = GetParam().read();
    const Vec3* firstData = first.data();
    const std::vector<Vec3>& second = GetParam().read();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.data(), firstData);
}

INSTANTIATE_TEST_SUITE_P(, ValuesCounterListTest,
                         testing::Values(SlotList{"Hexagon", &ValuesCounter::HexagonPositions,
                                                  [](const Vec3& p) { return WalkOrder(ToHexCell(p)); }},
                                         SlotList{"BossFight", &ValuesCounter::BossFightPositions,
                                                  [](const Vec3& p) { return BuildOrder(ToFightCell(p)); }}),
                         [](const testing::TestParamInfo<SlotList>& info) { return info.param.name; });

}  // namespace
}  // namespace tw
