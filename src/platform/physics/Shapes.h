#pragma once
// Collision shapes placed in the world, and the overlap and contact tests between them.

#include "platform/math/Math.h"

#include <cstdint>

namespace tw {

/// An axis-aligned box in world space: the coarse check made before any exact test.
struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    /// Touching boxes overlap.
    bool Overlaps(const Aabb& other) const;
    Aabb Expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
    Aabb Union(const Aabb& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
};

enum class ShapeKind : std::uint8_t { Box, Round };

/// A collider's shape where its object stands now: an oriented box, or a round shape, which is a
/// segment swept by a radius (a capsule; a sphere when both ends meet).
struct WorldShape {
    ShapeKind kind = ShapeKind::Round;
    Vec3 center{0.0f};
    Vec3 axes[3] = {Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};  // box, unit
    Vec3 halfExtents{0.0f};                                                                   // box
    Vec3 a{0.0f};                                                                             // round: ends
    Vec3 b{0.0f};
    float radius = 0.0f;  // round

    static WorldShape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    static WorldShape Box(const Vec3& center, const Vec3 (&axes)[3], const Vec3& halfExtents);
    static WorldShape Sphere(const Vec3& center, float radius);
    static WorldShape Capsule(const Vec3& a, const Vec3& b, float radius);

    Aabb Bounds() const;
};

/// Where a round shape meets another shape.
struct Contact {
    Vec3 point{0.0f};         // on the other shape's surface
    Vec3 normal{0.0f};        // unit, from the other shape towards the round one
    float separation = 0.0f;  // gap between the surfaces; negative while they overlap
    bool onFlatFace = false;  // the point lies inside a box face, not on its edges
};

/// Whether two shapes overlap; touching counts.
bool Overlaps(const WorldShape& first, const WorldShape& second);

/// The contact of a round shape (segment `a`–`b` swept by `radius`) with `other`, overlapping or not.
/// A segment that reaches inside a box is pushed out through the nearest face.
Contact RoundContact(const Vec3& a, const Vec3& b, float radius, const WorldShape& other);

namespace Geometry {

Vec3 ClosestPointOnSegment(const Vec3& point, const Vec3& a, const Vec3& b);
/// The nearest points of segments p1–q1 and p2–q2.
void ClosestPointsOfSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& onFirst,
                             Vec3& onSecond);
Vec3 ClosestPointOnBox(const Vec3& point, const WorldShape& box);
/// The nearest points of segment a–b and a box; `inside` when the segment reaches into the box.
void ClosestPointsOfSegmentAndBox(const Vec3& a, const Vec3& b, const WorldShape& box, Vec3& onSegment,
                                  Vec3& onBox, bool& inside);

}  // namespace Geometry
}  // namespace tw
