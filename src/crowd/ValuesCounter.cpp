#include "crowd/ValuesCounter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tw {

namespace {

// Every step below is a single float operation in a fixed order: the slot order hangs on the exact
// rounding of sums whose ideal values tie, so nothing here may be widened to double or reassociated.

/// Degrees to radians, as the single-precision value the slot order was laid out with.
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
static_assert(__builtin_bit_cast(std::uint32_t, DEGREES_TO_RADIANS) == 0x3C8EFA35u);

/// Angle between neighbouring step directions of the hexagonal walk.
constexpr float HEXAGON_STEP_DEGREES = 60.0f;

/// The step direction (240 degrees) that points at every ring's back-left corner, where its walk starts.
constexpr int RING_START_DIRECTION = 4;

/// Relative tolerance under which the distance walked along a side counts as its full length, so that
/// the drift of the running float sum cannot add or drop a step.
constexpr float SIDE_END_TOLERANCE = 0.000001f;

/// How far each boss-fight column stands back from its neighbour towards the V's tip: the float nearest
/// 2/7, so the tip (seven columns in) lies 2 m behind the outer ends.
constexpr float FIGHT_COLUMN_SETBACK = 0.2857143f;
static_assert(__builtin_bit_cast(std::uint32_t, FIGHT_COLUMN_SETBACK) == 0x3E924925u);

constexpr int FIGHT_COLUMNS_COUNT = 14;
constexpr int FIGHT_COLUMN_LENGTH = 22;
/// Columns up to this one step back further; the ones after it step forward again.
constexpr int FIGHT_TIP_COLUMN = 7;

float SqrDistanceKey(const Vec3& v) {
    return (v.x * v.x + v.y * v.y) + v.z * v.z;
}

}  // namespace

std::vector<Vec3> ValuesCounter::_hexagonPositions;
std::vector<Vec3> ValuesCounter::_bossFightPositions;

const std::vector<Vec3>& ValuesCounter::HexagonPositions() {
    if (_hexagonPositions.empty()) {
        _hexagonPositions = CountHexagonPositions();
    }
    return _hexagonPositions;
}

const std::vector<Vec3>& ValuesCounter::BossFightPositions() {
    if (_bossFightPositions.empty()) {
        _bossFightPositions = CountBossFightPositions();
    }
    return _bossFightPositions;
}

std::vector<Vec3> ValuesCounter::CountHexagonPositions() {
    // Direction k points k * 60 degrees from +x towards +z, one slot spacing long.
    std::array<Vec3, HEXAGON_SIDES_COUNT> directions;
    for (int k = 0; k < HEXAGON_SIDES_COUNT; ++k) {
        const float angle = (static_cast<float>(k) * HEXAGON_STEP_DEGREES) * DEGREES_TO_RADIANS;
        directions[k] = Vec3(Math::Cos(angle) * MEN_OFFSET, 0.0f, Math::Sin(angle) * MEN_OFFSET);
    }

    // Ring r starts on its back-left corner and walks r steps along each direction in turn, ending on
    // that corner again. The walk begins one step "before" the first side so the first step lands on it.
    std::vector<Vec3> positions;
    positions.reserve(CROWD_CAPACITY);
    int ring = 1;
    int side = 0;
    float edge = MEN_OFFSET;
    float walked = -MEN_OFFSET;
    Vec3 current = directions[RING_START_DIRECTION];
    for (int j = 0; j < CROWD_CAPACITY; ++j) {
        walked = walked + MEN_OFFSET;
        const bool sideDone =
            walked > edge ||
            std::fabs(edge - walked) < SIDE_END_TOLERANCE * std::max(std::fabs(walked), std::fabs(edge));
        if (sideDone) {
            walked = 0.0f;
            side = side + 1;
            if (side == HEXAGON_SIDES_COUNT) {
                ring = ring + 1;
                current = directions[RING_START_DIRECTION] * static_cast<float>(ring);
                edge = edge + MEN_OFFSET;
                side = 0;
            }
        }
        current = current + directions[side];
        positions.push_back(current);
    }

    SortByDistance(positions);
    // The ring-1 corner at 60 degrees sorts first; the centre man takes its place.
    positions[0] = Vec3(0.0f, 0.0f, 0.0f);
    return positions;
}

std::vector<Vec3> ValuesCounter::CountBossFightPositions() {
    const Vec3 left(-1.0f, 0.0f, 0.0f);
    const Vec3 right(1.0f, 0.0f, 0.0f);
    const Vec3 back(0.0f, 0.0f, -1.0f);

    std::vector<Vec3> positions;
    positions.reserve(CROWD_CAPACITY);
    for (int column = 0; column < FIGHT_COLUMNS_COUNT && static_cast<int>(positions.size()) < CROWD_CAPACITY;
         ++column) {
        // The columns step back towards the middle and forward again, so the front row is a V.
        const int setback = column <= FIGHT_TIP_COLUMN ? column : FIGHT_COLUMNS_COUNT - column;
        Vec3 slot = ((left + left) + (right * MEN_FIGHT_OFFSET) * static_cast<float>(column)) +
                    (back * FIGHT_COLUMN_SETBACK) * static_cast<float>(setback);
        const int length = std::min(FIGHT_COLUMN_LENGTH, CROWD_CAPACITY - static_cast<int>(positions.size()));
        for (int row = 0; row < length; ++row) {
            if (row > 0) {
                slot = slot + back * MEN_FIGHT_OFFSET;
            }
            positions.push_back(slot);
        }
    }

    SortByDistance(positions);
    return positions;
}

void ValuesCounter::SortByDistance(std::vector<Vec3>& positions) {
    std::stable_sort(positions.begin(), positions.end(),
                     [](const Vec3& a, const Vec3& b) { return SqrDistanceKey(a) < SqrDistanceKey(b); });
}

}  // namespace tw
