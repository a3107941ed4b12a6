#include "fight/PairSearch.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

struct Bounds {
    float minX, maxX, minZ, maxZ;
};

Bounds BoundsOf(std::span<const Vec3> points) {
    Bounds b{points[0].x, points[0].x, points[0].z, points[0].z};
    for (const Vec3& p : points) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minZ = std::min(b.minZ, p.z);
        b.maxZ = std::max(b.maxZ, p.z);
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

// A grid axis: the cell of a coordinate, monotone in the coordinate (each float step is monotone:
// subtracting the origin, scaling by a positive factor, truncating, clamping), so that a coordinate
// range maps onto a cell range that holds every coordinate within it.
struct Axis {
    float origin;
    float inverseCell;
    int cells;

    int CellOf(float coordinate) const {
        const float u = (coordinate - origin) * inverseCell;
        if (!(u >= 0.0f)) {
            return 0;
        }
        if (u >= static_cast<float>(cells - 1)) {
            return cells - 1;
        }
        return static_cast<int>(u);
    }
};

// Cells along an extent of `span` cells; bounded even for an extent that is not a finite number.
int CellCount(float span) {
    constexpr float MOST = static_cast<float>(PairSearch::MAX_CELLS_PER_SIDE);
    return span >= 0.0f && span < MOST ? static_cast<int>(span) + 1 : PairSearch::MAX_CELLS_PER_SIDE;
}

}  // namespace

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

    // Cells at least `reach` wide, so a man's reach spans a few cells; never more than MAX_CELLS_PER_SIDE a
    // side, so clearing the grid stays cheap. The width only decides speed: the cell ranges are exact.
    const float width = e.maxX - e.minX;
    const float depth = e.maxZ - e.minZ;
    const float cell = std::max({reach, width / (MAX_CELLS_PER_SIDE - 1), depth / (MAX_CELLS_PER_SIDE - 1)});
    const int columns = CellCount(width / cell);
    const int rows = CellCount(depth / cell);
    const Axis xAxis{e.minX, 1.0f / cell, columns};
    const Axis zAxis{e.minZ, 1.0f / cell, rows};
    auto cellOf = [&](const Vec3& point) {
        return static_cast<std::size_t>(zAxis.CellOf(point.z)) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(xAxis.CellOf(point.x));
    };

    // Counting sort of the enemies into their cells.
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    _cellStart.assign(cells + 1, 0);
    _sortedEnemies.resize(enemies.size());
    for (const Vec3& enemy : enemies) {
        ++_cellStart[cellOf(enemy) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) {
        _cellStart[c + 1] += _cellStart[c];
    }
    for (const Vec3& enemy : enemies) {
        _sortedEnemies[static_cast<std::size_t>(_cellStart[cellOf(enemy)]++)] = enemy;
    }
    for (std::size_t c = cells; c > 0; --c) {
        _cellStart[c] = _cellStart[c - 1];
    }
    _cellStart[0] = 0;

    int pairs = 0;
    for (const Vec3& man : players) {
        const float lowX = man.x - reach;
        const float highX = man.x + reach;
        const float lowZ = man.z - reach;
        const float highZ = man.z + reach;
        if (highX < e.minX || lowX > e.maxX || highZ < e.minZ || lowZ > e.maxZ) {
            continue;
        }
        const int firstColumn = xAxis.CellOf(lowX);
        const int lastColumn = xAxis.CellOf(highX);
        const int lastRow = zAxis.CellOf(highZ);
        bool found = false;
        for (int r = zAxis.CellOf(lowZ); r <= lastRow && !found; ++r) {
            const std::size_t rowStart = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns);
            // The cells of a row's column range are contiguous in the sorted enemies.
            const int begin = _cellStart[rowStart + static_cast<std::size_t>(firstColumn)];
            const int end = _cellStart[rowStart + static_cast<std::size_t>(lastColumn) + 1];
            for (int k = begin; k < end; ++k) {
                const Vec3 d = _sortedEnemies[static_cast<std::size_t>(k)] - man;
                if (d.x * d.x + d.y * d.y + d.z * d.z < killDistance) {
                    found = true;
                    break;
                }
            }
        }
        pairs += found ? 1 : 0;
    }
    return pairs;
}

}  // namespace tw
