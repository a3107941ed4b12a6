#include "fight/PairSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {
namespace {

// Four floats worked on at once. The compiler maps them onto the machine's vector registers (or
// plain registers where there are none); each lane's arithmetic is the same rounded float
// operation as the scalar code's, so a lane decides a pair exactly as the plain rule does.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));
using IntLanes = int __attribute__((vector_size(16)));
constexpr int LANES = 4;

static_assert(sizeof(Vec3) == 3 * sizeof(float), "a run of positions is read as a run of floats");

Lanes Broadcast(float value) {
    return Lanes{value, value, value, value};
}

Lanes Load(const void* from) {
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

bool AnyLane(LaneMask mask) {
#if defined(__SSE2__)
    return _mm_movemask_ps(std::bit_cast<__m128>(mask)) != 0;  // one instruction where there is one
#else
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
}

// The lesser and greater of each lane, keeping `soFar` where `value` is not a number: a man whose
// position is not a number pairs with nobody, and must not make the bounds forget the others.
Lanes Lesser(Lanes soFar, Lanes value) {
    return value < soFar ? value : soFar;
}
Lanes Greater(Lanes soFar, Lanes value) {
    return value > soFar ? value : soFar;
}
float Lesser(float soFar, float value) {
    return value < soFar ? value : soFar;
}
float Greater(float soFar, float value) {
    return value > soFar ? value : soFar;
}

// Four men's positions are twelve floats, three vectors whose lanes always hold the same axes: x in
// lanes 0 and 3 of the first, 2 of the second and 1 of the third; z in 2 of the first, 1 of the second,
// 0 and 3 of the third. Read so, a run of positions needs no shuffling until the axes are wanted.
struct FourMen {
    Lanes a, b, c;

    static FourMen From(const Vec3* first) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(first);
        return {Load(bytes), Load(bytes + sizeof(Lanes)), Load(bytes + 2 * sizeof(Lanes))};
    }
    // The last one to three men, the missing ones at the origin.
    static FourMen FromFew(std::span<const Vec3> men) {
        float floats[3 * LANES] = {};
        std::memcpy(floats, men.data(), men.size() * sizeof(Vec3));
        return {Load(floats), Load(floats + LANES), Load(floats + 2 * LANES)};
    }
    Lanes Xs() const { return Lanes{a[0], a[3], b[2], c[1]}; }
    Lanes Zs() const { return Lanes{a[2], b[1], c[0], c[3]}; }
};

struct Bounds {
    float minX, maxX, minZ, maxZ;
};

// The x and z extent of the men's positions that are numbers; with no man a number the bounds are
// empty (min above max).
Bounds BoundsOf(std::span<const Vec3> men) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    FourMen low{Broadcast(INF), Broadcast(INF), Broadcast(INF)};
    FourMen high{Broadcast(-INF), Broadcast(-INF), Broadcast(-INF)};
    const std::size_t whole = men.size() / LANES * LANES;
    for (std::size_t i = 0; i < whole; i += LANES) {
        const FourMen four = FourMen::From(&men[i]);
        low = {Lesser(low.a, four.a), Lesser(low.b, four.b), Lesser(low.c, four.c)};
        high = {Greater(high.a, four.a), Greater(high.b, four.b), Greater(high.c, four.c)};
    }
    const Lanes lowX = low.Xs();
    const Lanes highX = high.Xs();
    const Lanes lowZ = low.Zs();
    const Lanes highZ = high.Zs();
    Bounds b{Lesser(Lesser(lowX[0], lowX[1]), Lesser(lowX[2], lowX[3])),
             Greater(Greater(highX[0], highX[1]), Greater(highX[2], highX[3])),
             Lesser(Lesser(lowZ[0], lowZ[1]), Lesser(lowZ[2], lowZ[3])),
             Greater(Greater(highZ[0], highZ[1]), Greater(highZ[2], highZ[3]))};
    for (std::size_t i = whole; i < men.size(); ++i) {
        b.minX = Lesser(b.minX, men[i].x);
        b.maxX = Greater(b.maxX, men[i].x);
        b.minZ = Lesser(b.minZ, men[i].z);
        b.maxZ = Greater(b.maxZ, men[i].z);
    }
    return b;
}

// An upper bound, as a float, on |x_enemy - x_man| (exact, not rounded) for every pair that the plain
// rule's rounded test `dx*dx + dy*dy + dz*dz < killDistance` accepts. The rounded square of the rounded
// difference can sit a few float steps below the exact one, and in the subnormal range it can sit half
// a subnormal step below, so the square root is taken in double with both slacks and rounded up.
float ConservativeReach(float killDistance) {
    constexpr double SUBNORMAL_HALF_STEP = 0x1p-150;
    const double reach = std::sqrt(static_cast<double>(killDistance) + SUBNORMAL_HALF_STEP) * (1.0 + 0x1p-20);
    const float rounded = static_cast<float>(reach);
    return static_cast<double>(rounded) >= reach ? rounded : std::nextafter(rounded, INFINITY);
}

// Cells along an extent of `span` cells; bounded even for an extent that is not a finite number.
int CellCount(float span) {
    constexpr float MOST = static_cast<float>(PairSearch::MAX_CELLS_PER_SIDE);
    return span >= 0.0f && span < MOST ? static_cast<int>(span) + 1 : PairSearch::MAX_CELLS_PER_SIDE;
}

// A grid axis in each lane: the cell of a coordinate, monotone in the coordinate (each float step is
// monotone: subtracting the origin, scaling by a positive factor, clamping, truncating), so that a
// coordinate range maps onto a cell range that holds every coordinate within it. The enemies' cells
// and the men's cell ranges both come from here, so they agree to the last bit.
struct AxisLanes {
    Lanes origin;
    Lanes inverseCell;
    Lanes lastCell;

    IntLanes CellsOf(Lanes coordinates) const {
        const Lanes u = (coordinates - origin) * inverseCell;
        const Lanes below = u < lastCell ? u : lastCell;  // not a number goes to the last cell
        const Lanes clamped = below > Lanes{} ? below : Lanes{};
        return __builtin_convertvector(clamped, IntLanes);
    }
};

}  // namespace

/// A uniform grid over the enemies' extent, row after row along z.
struct PairSearch::Grid {
    Bounds enemies;
    float reach;
    int columns;
    int rows;
    AxisLanes xs;    // four x coordinates' columns
    AxisLanes zs;    // four z coordinates' rows
    AxisLanes xxzz;  // lanes x, x, z, z: a man's column and row ranges

    Grid(const Bounds& e, float reach, float cell)
        : enemies(e),
          reach(reach),
          columns(CellCount((e.maxX - e.minX) / cell)),
          rows(CellCount((e.maxZ - e.minZ) / cell)) {
        const float inverse = 1.0f / cell;
        const auto lastColumn = static_cast<float>(columns - 1);
        const auto lastRow = static_cast<float>(rows - 1);
        xs = AxisLanes{Broadcast(e.minX), Broadcast(inverse), Broadcast(lastColumn)};
        zs = AxisLanes{Broadcast(e.minZ), Broadcast(inverse), Broadcast(lastRow)};
        xxzz = AxisLanes{
            {e.minX, e.minX, e.minZ, e.minZ}, Broadcast(inverse), {lastColumn, lastColumn, lastRow, lastRow}};
    }

    IntLanes CellsOf(Lanes x, Lanes z) const {
        return xs.CellsOf(x) + zs.CellsOf(z) * IntLanes{columns, columns, columns, columns};
    }
};

int PairSearch::CountPairs(std::span<const Vec3> players, std::span<const Vec3> enemies, float killDistance) {
    if (players.empty() || enemies.empty() || !(killDistance > 0.0f)) {
        return 0;
    }
    // Every pair has |dx| <= reach and |dz| <= reach exactly. A float enemy coordinate e within
    // [m - reach, m + reach] also lies within [fl(m - reach), fl(m + reach)], as rounding is monotone and
    // e rounds to itself; so every bound below is taken in rounded arithmetic without losing a pair, and
    // the exact squared-distance test of the plain rule decides each candidate.
    const float reach = ConservativeReach(killDistance);
    const Bounds e = BoundsOf(enemies);
    const Bounds p = BoundsOf(players);
    // Crowds still apart: no player man can reach any enemy.
    if (p.maxX + reach < e.minX || p.minX - reach > e.maxX || p.maxZ + reach < e.minZ ||
        p.minZ - reach > e.maxZ) {
        return 0;
    }

    // Cells at least `reach` wide, so a man's reach spans two or three cells a side; never more than
    // MAX_CELLS_PER_SIDE a side, so clearing the grid stays cheap. The width only decides speed: the cell
    // ranges are exact.
    const float width = e.maxX - e.minX;
    const float depth = e.maxZ - e.minZ;
    const float cell = std::max({reach, width / (MAX_CELLS_PER_SIDE - 1), depth / (MAX_CELLS_PER_SIDE - 1)});
    const Grid grid(e, reach, cell);
    SortEnemiesIntoCells(grid, enemies);
    return CountMenInReach(grid, players, killDistance);
}

// A counting sort: each cell's count, then the counts summed into each cell's end, then every enemy
// placed just before its cell's end, which leaves each cell's start behind.
void PairSearch::SortEnemiesIntoCells(const Grid& grid, std::span<const Vec3> enemies) {
    const std::size_t cells = static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
    const std::size_t count = enemies.size();
    _cellStart.assign(cells + 1, 0);
    _enemyCell.resize(count + LANES);
    const std::size_t whole = count / LANES * LANES;
    for (std::size_t i = 0; i < count; i += LANES) {
        const FourMen four = i < whole ? FourMen::From(&enemies[i]) : FourMen::FromFew(enemies.subspan(i));
        const IntLanes c = grid.CellsOf(four.Xs(), four.Zs());
        std::memcpy(&_enemyCell[i], &c, sizeof c);
    }
    for (std::size_t i = 0; i < count; ++i) {
        ++_cellStart[static_cast<std::size_t>(_enemyCell[i])];
    }
    for (std::size_t c = 1; c < cells; ++c) {
        _cellStart[c] += _cellStart[c - 1];
    }
    _cellStart[cells] = static_cast<int>(count);

    // Not a number never comes closer than any distance, so the padding after the last enemy pairs
    // with nobody. A row's first group is read even when the row is empty, and an empty row may start
    // at the end: a whole group of padding past the last enemy.
    const std::size_t padded = count + LANES;
    const float unreachable = std::numeric_limits<float>::quiet_NaN();
    for (std::vector<float>* axis : {&_enemyX, &_enemyY, &_enemyZ}) {
        axis->resize(padded);
        std::fill(axis->begin() + static_cast<std::ptrdiff_t>(count), axis->end(), unreachable);
    }
    for (std::size_t i = count; i-- > 0;) {
        const auto slot = static_cast<std::size_t>(--_cellStart[static_cast<std::size_t>(_enemyCell[i])]);
        _enemyX[slot] = enemies[i].x;
        _enemyY[slot] = enemies[i].y;
        _enemyZ[slot] = enemies[i].z;
    }
}

// For each man, his own row first, where an enemy in reach most often stands, then the rows either
// side. In each row the cells of the man's column range are one run of the sorted enemies, tested
// four at a time; the groups may run past the range into the next cells, which is harmless: any enemy
// that passes the test is in reach.
int PairSearch::CountMenInReach(const Grid& grid, std::span<const Vec3> players, float killDistance) const {
    const Lanes reachAround{-grid.reach, grid.reach, -grid.reach, grid.reach};
    // Lanes low x, high x, low z, high z, signed so that one comparison finds a reach outside the enemies.
    const Lanes outwards{1.0f, -1.0f, 1.0f, -1.0f};
    const Bounds& e = grid.enemies;
    const Lanes enemyEdges{e.maxX, -e.minX, e.maxZ, -e.minZ};
    const Lanes reachSquared = Broadcast(killDistance);
    const int* cellStart = _cellStart.data();
    const float* enemyX = _enemyX.data();
    const float* enemyY = _enemyY.data();
    const float* enemyZ = _enemyZ.data();

    int pairs = 0;
    for (const Vec3& man : players) {
        const Lanes range = Lanes{man.x, man.x, man.z, man.z} + reachAround;
        if (AnyLane(range * outwards > enemyEdges)) {
            continue;
        }
        const IntLanes cells = grid.xxzz.CellsOf(range);
        const int firstColumn = cells[0];
        const int lastColumn = cells[1];
        const Lanes manX = Broadcast(man.x);
        const Lanes manY = Broadcast(man.y);
        const Lanes manZ = Broadcast(man.z);
        auto rowHasEnemyInReach = [&](int row) {
            const int* rowStart = cellStart + static_cast<std::ptrdiff_t>(row) * grid.columns;
            const int end = rowStart[lastColumn + 1];
            auto inReach = [&](int k) {
                const Lanes dx = Load(enemyX + k) - manX;
                const Lanes dy = Load(enemyY + k) - manY;
                const Lanes dz = Load(enemyZ + k) - manZ;
                return dx * dx + dy * dy + dz * dz < reachSquared;
            };
            int k = rowStart[firstColumn];
            LaneMask near = inReach(k);
            for (k += LANES; k < end; k += LANES) {
                near |= inReach(k);
            }
            return AnyLane(near);
        };

        const int ownRow = grid.xxzz.CellsOf(manZ)[2];
        bool found = rowHasEnemyInReach(ownRow);
        for (int row = cells[2]; row <= cells[3] && !found; ++row) {
            found = row != ownRow && rowHasEnemyInReach(row);
        }
        pairs += found ? 1 : 0;
    }
    return pairs;
}

}  // namespace tw
