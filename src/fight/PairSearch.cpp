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

}  // namespace

int PairSearch::CountPairs(std::span<const Vec3> players, std::span<const Vec3> enemies, float killDistance) {
    if (players.empty() || enemies.empty() || !(killDistance > 0.0f)) {
        return 0;
    }
    const float reach = std::sqrt(killDistance);
    const Bounds e = BoundsOf(enemies);
    const Bounds p = BoundsOf(players);
    // Crowds still apart: no player man can reach any enemy.
    if (p.maxX < e.minX - reach || p.minX > e.maxX + reach || p.maxZ < e.minZ - reach || p.minZ > e.maxZ + reach) {
        return 0;
    }

    // Cells at least `reach` wide, so every enemy within reach of a man lies in his cell or a
    // neighbour; never more than MAX_CELLS_PER_SIDE a side, so clearing the grid stays cheap.
    const float width = e.maxX - e.minX;
    const float depth = e.maxZ - e.minZ;
    const float cell = std::max({reach, width / (MAX_CELLS_PER_SIDE - 1), depth / (MAX_CELLS_PER_SIDE - 1)});
    const int columns = static_cast<int>(width / cell) + 1;
    const int rows = static_cast<int>(depth / cell) + 1;
    const float inverseCell = 1.0f / cell;
    auto columnOf = [&](float x) { return std::clamp(static_cast<int>((x - e.minX) * inverseCell), 0, columns - 1); };
    auto rowOf = [&](float z) { return std::clamp(static_cast<int>((z - e.minZ) * inverseCell), 0, rows - 1); };

    // Counting sort of the enemies into their cells.
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    _cellStart.assign(cells + 1, 0);
    _sortedEnemies.resize(enemies.size());
    for (const Vec3& enemy : enemies) {
        ++_cellStart[static_cast<std::size_t>(rowOf(enemy.z) * columns + columnOf(enemy.x)) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) {
        _cellStart[c + 1] += _cellStart[c];
    }
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const std::size_t c = static_cast<std::size_t>(rowOf(enemies[i].z) * columns + columnOf(enemies[i].x));
        _sortedEnemies[static_cast<std::size_t>(_cellStart[c]++)] = enemies[i];
    }
    for (std::size_t c = cells; c > 0; --c) {
        _cellStart[c] = _cellStart[c - 1];
    }
    _cellStart[0] = 0;

    int pairs = 0;
    for (const Vec3& man : players) {
        if (man.x < e.minX - reach || man.x > e.maxX + reach || man.z < e.minZ - reach || man.z > e.maxZ + reach) {
            continue;
        }
        // The man's cell, clamped: a man outside the grid but within reach still sees the edge cells.
        // He is at most one cell outside, so truncating after a shift of one cell is the floor.
        const int column = static_cast<int>((man.x - e.minX) * inverseCell + 1.0f) - 1;
        const int row = static_cast<int>((man.z - e.minZ) * inverseCell + 1.0f) - 1;
        bool found = false;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows - 1) && !found; ++r) {
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, columns - 1) && !found; ++c) {
                const std::size_t index = static_cast<std::size_t>(r * columns + c);
                for (int k = _cellStart[index]; k < _cellStart[index + 1]; ++k) {
                    const Vec3 d = _sortedEnemies[static_cast<std::size_t>(k)] - man;
                    if (d.x * d.x + d.y * d.y + d.z * d.z < killDistance) {
                        found = true;
                        break;
                    }
                }
            }
        }
        pairs += found ? 1 : 0;
    }
    return pairs;
}

}  // namespace tw
