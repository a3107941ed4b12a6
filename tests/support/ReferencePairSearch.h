#pragma once
// The fight's pair rule written out plainly, to check the fast search against.

#include "platform/math/Math.h"

#include <span>

namespace tw::test {

/// For each player man in order, the first enemy closer than the kill distance (squared, all
/// three axes) makes a pair; each player man counts at most once.
inline int ReferencePairs(std::span<const Vec3> players, std::span<const Vec3> enemies, float killDistance) {
    int pairs = 0;
    for (const Vec3& player : players) {
        for (const Vec3& enemy : enemies) {
            const Vec3 d = enemy - player;
            if (d.x * d.x + d.y * d.y + d.z * d.z < killDistance) {
                ++pairs;
                break;
            }
        }
    }
    return pairs;
}

}  // namespace tw::test
