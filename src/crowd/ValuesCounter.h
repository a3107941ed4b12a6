#pragma once
// The crowd geometry constants and the two shared slot lists that every crowd's men stand on.

#include "platform/math/Math.h"

#include <vector>

namespace tw {

/// Crowd geometry: the hexagonal crowd slots and the boss-fight formation, 300 local offsets each.
///
/// A crowd's man i always stands on slot i of a list. Both lists run nearest-first, so man 0 is the
/// centre man and a crowd that loses men stays packed around its middle. Offsets are in metres in the
/// frame the formation is laid around: +x right, +z forward, y always 0.
///
/// The lists are built in single precision one rounded operation at a time: many slots lie at the same
/// ideal distance from the origin, and the rounding of their squared lengths decides who stands where.
class ValuesCounter {
public:
    /// Length of both position lists: the most men a crowd can hold.
    static constexpr int CROWD_CAPACITY = 300;
    /// Sideways distance, in metres, that a drag across the full screen width moves the player's crowd.
    static constexpr float ROAD_WIDTH = 4.0f;
    /// Distance between neighbouring hexagonal slots.
    static constexpr float MEN_OFFSET = 0.6f;

    /// The hexagonal crowd slots: the centre, then rings of hexagons outwards. Built on the first read;
    /// every later read returns the same list without allocating.
    static const std::vector<Vec3>& HexagonPositions();

    /// The boss-fight formation, a V of columns behind the origin that the player's men take up in front
    /// of the boss. Built on the first read; every later read returns the same list.
    static const std::vector<Vec3>& BossFightPositions();

private:
    /// Column and row spacing of the boss-fight formation.
    static constexpr float MEN_FIGHT_OFFSET = 0.3f;
    /// Step directions of the hexagonal walk, and sides of every ring.
    static constexpr int HEXAGON_SIDES_COUNT = 6;

    static std::vector<Vec3> CountHexagonPositions();
    static std::vector<Vec3> CountBossFightPositions();

    /// Orders slots nearest-first; slots at the same rounded distance keep the order they were made in.
    static void SortByDistance(std::vector<Vec3>& positions);

    // Empty until first read; never cleared or rebuilt afterwards.
    static std::vector<Vec3> _hexagonPositions;
    static std::vector<Vec3> _bossFightPositions;
};

}  // namespace tw
