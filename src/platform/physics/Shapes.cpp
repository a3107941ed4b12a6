/*
 * Builds oriented boxes and segment-swept round shapes in world space and answers two questions
 * about them: whether they overlap, and where and how deep a round shape meets another one. Two
 * boxes go through a separating-axis test; any pair with a round shape goes through RoundContact,
 * whose separation decides the overlap. Box work happens in the box's own frame, where it is
 * axis-aligned and clamping to the half extents gives nearest points, and results are turned back
 * to world space at the end. The functions keep no state between calls, but they rely on box axes
 * being unit length and perpendicular and on half extents not being negative.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// Compared both with single direction components and with squared lengths. As a squared length it
// makes a segment shorter than about 1e-6 units count as a point, which keeps the divisions below
// away from zero.
constexpr float PARALLEL_EPSILON = 1e-12f;
constexpr float TOUCH_EPSILON = 1e-7f;
constexpr float EDGE_EPSILON = 1e-4f;

// Dot products stand in for an inverse rotation, which holds only while the axes are unit length
// and perpendicular; ToWorld then undoes it exactly, up to rounding.
Vec3 ToLocal(const Vec3& point, const WorldShape& box) {
    const Vec3 offset = point - box.center;
    return {glm::dot(offset, box.axes[0]), glm::dot(offset, box.axes[1]), glm::dot(offset, box.axes[2])};
}

Vec3 ToWorld(const Vec3& local, const WorldShape& box) {
    return box.center + box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z;
}

/// Whether local segment la–lb meets the box [-h, h] (faces included), and the middle of the part inside.
bool ClipSegmentToBox(const Vec3& la, const Vec3& lb, const Vec3& h, Vec3& middle) {
    // Each axis narrows the range [enter, leave] of the segment that lies between that pair of
    // faces. With la.x = -3, lb.x = 1 and h.x = 1, d.x is 4, so t1 = 0.5 and t2 = 1; if the other
    // axes cut nothing more, the middle is at 0.75, where x = 0.
    const Vec3 d = lb - la;
    float enter = 0.0f;
    float leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment running along the faces never crosses them, so it is either between them for
        // its whole length or misses the box; dividing by d[i] here could give infinities or NaN.
        if (std::abs(d[i]) < PARALLEL_EPSILON) {
            if (la[i] < -h[i] || la[i] > h[i]) {
                return false;
            }
            continue;
        }
        float t1 = (-h[i] - la[i]) / d[i];
        float t2 = (h[i] - la[i]) / d[i];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) {
            return false;
        }
    }
    middle = la + d * (0.5f * (enter + leave));
    return true;
}

/// A unit vector across the segment a–b (up when it allows), for contacts whose points coincide.
Vec3 AnyNormalAcross(const Vec3& a, const Vec3& b) {
    const Vec3 up(0.0f, 1.0f, 0.0f);
    const Vec3 axis = Math::NormalizedOrZero(b - a);
    // Removes the part of up that runs along the segment. For a nearly vertical segment almost
    // nothing is left to normalize, so the x axis takes its place.
    Vec3 across = up - axis * glm::dot(up, axis);
    if (glm::dot(across, across) < 1e-6f) {
        across = Vec3(1.0f, 0.0f, 0.0f) - axis * axis.x;
    }
    return glm::normalize(across);
}

// On each candidate axis the distance between the centers is compared with the summed reach of
// both boxes, and a single gap proves them apart. The comparisons are strict, so touching boxes
// overlap.
bool BoxesOverlap(const WorldShape& boxA, const WorldShape& boxB) {
    // Separating axes: the three faces of each box and the nine cross products of their edges.
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(boxA.axes[i], boxB.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;  // keeps near-parallel edges from giving a zero axis
        }
    }
    const Vec3 offset = boxB.center - boxA.center;
    const float t[3] = {glm::dot(offset, boxA.axes[0]), glm::dot(offset, boxA.axes[1]),
                        glm::dot(offset, boxA.axes[2])};
    const Vec3& ha = boxA.halfExtents;
    const Vec3& hb = boxB.halfExtents;
    // The faces of the first box: its own reach is just ha[i], while the second box reaches by the
    // sum of its projected half extents. With unit half extents and the second box turned 45
    // degrees about z, rb on x is about 1.414, so the boxes are apart once the centers differ by
    // more than about 2.414 on x.
    for (int i = 0; i < 3; ++i) {
        const float ra = ha[i];
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const float rb = hb[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) {
            return false;
        }
    }
    // The cross products are not normalized. Both sides of the comparison scale with the same
    // length, so the answer is unaffected and a square root is saved.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool Aabb::Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
}

WorldShape WorldShape::Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    shape.axes[0] = rotation * Vec3(1.0f, 0.0f, 0.0f);
    shape.axes[1] = rotation * Vec3(0.0f, 1.0f, 0.0f);
    shape.axes[2] = rotation * Vec3(0.0f, 0.0f, 1.0f);
    // Negative half extents describe the same box, but would turn the [-h, h] ranges used for
    // clamping and clipping inside out.
    shape.halfExtents = glm::abs(halfExtents);
    return shape;
}

// The axes are stored as given, without normalizing, so the caller must pass unit, mutually
// perpendicular ones.
WorldShape WorldShape::Box(const Vec3& center, const Vec3 (&axes)[3], const Vec3& halfExtents) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    shape.axes[0] = axes[0];
    shape.axes[1] = axes[1];
    shape.axes[2] = axes[2];
    shape.halfExtents = glm::abs(halfExtents);
    return shape;
}

WorldShape WorldShape::Sphere(const Vec3& center, float radius) {
    // Both ends coincide, and the segment routines treat such a zero-length segment as a point, so
    // spheres need no tests of their own.
    return Capsule(center, center, radius);
}

WorldShape WorldShape::Capsule(const Vec3& a, const Vec3& b, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Round;
    shape.center = 0.5f * (a + b);
    shape.a = a;
    shape.b = b;
    shape.radius = std::abs(radius);
    return shape;
}

Aabb WorldShape::Bounds() const {
    if (kind == ShapeKind::Round) {
        return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
    }
    // Each world axis collects the absolute share of all three box axes, giving the tightest box
    // around the rotated one: unit half extents turned 45 degrees about y reach about 1.414 along
    // x and z, and still 1 along y.
    const Vec3 extent = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                        glm::abs(axes[2]) * halfExtents.z;
    return {center - extent, center + extent};
}

bool Overlaps(const WorldShape& first, const WorldShape& second) {
    if (first.kind == ShapeKind::Box && second.kind == ShapeKind::Box) {
        return BoxesOverlap(first, second);
    }
    // Swapping puts the round shape first. Two boxes were handled above, so this recursion goes
    // one level deep at most.
    if (first.kind == ShapeKind::Box) {
        return Overlaps(second, first);
    }
    return RoundContact(first.a, first.b, first.radius, second).separation <= 0.0f;
}

Contact RoundContact(const Vec3& a, const Vec3& b, float radius, const WorldShape& other) {
    Contact contact;
    if (other.kind == ShapeKind::Round) {
        Vec3 onSelf;
        Vec3 onOther;
        Geometry::ClosestPointsOfSegments(a, b, other.a, other.b, onSelf, onOther);
        const Vec3 offset = onSelf - onOther;
        const float distance = glm::length(offset);
        // When the segments cross there is no direction between the nearest points to divide out,
        // so a substitute normal is used; separation is then about minus the sum of both radii.
        contact.normal = distance > TOUCH_EPSILON ? offset / distance : AnyNormalAcross(other.a, other.b);
        contact.separation = distance - radius - other.radius;
        contact.point = onOther + contact.normal * other.radius;
        return contact;
    }
    Vec3 onSegment;
    Vec3 onBox;
    bool inside = false;
    Geometry::ClosestPointsOfSegmentAndBox(a, b, other, onSegment, onBox, inside);
    const Vec3 offset = onSegment - onBox;
    const float distance = glm::length(offset);
    // A segment just touching the surface has too short an offset for a reliable normal, so it
    // takes the face push below as well.
    if (!inside && distance > TOUCH_EPSILON) {
        contact.normal = offset / distance;
        contact.separation = distance - radius;
        contact.point = onBox;
        const Vec3 local = glm::abs(ToLocal(onBox, other));
        // Counts the axes on which the point sits at the box's limit: one means the interior of a
        // face, two an edge, three a corner.
        int atBound = 0;
        for (int i = 0; i < 3; ++i) {
            atBound += local[i] >= other.halfExtents[i] - EDGE_EPSILON ? 1 : 0;
        }
        contact.onFlatFace = atBound == 1;
        return contact;
    }
    // The segment reaches the box: leave through the face that needs the shortest push.
    const Vec3 la = ToLocal(a, other);
    const Vec3 lb = ToLocal(b, other);
    const Vec3 low = glm::min(la, lb);
    const Vec3 high = glm::max(la, lb);
    const Vec3& h = other.halfExtents;
    float best = INFINITY;
    int bestAxis = 1;
    float bestSign = 1.0f;
    // Measures how far the whole segment must move to clear each face. If it spans 0.5 to 3 on an
    // axis with h = 1, leaving by the positive face takes 1 - 0.5 = 0.5 and by the negative one 3
    // + 1 = 4. Ties keep the face tried first.
    for (int i = 0; i < 3; ++i) {
        const float outPositive = h[i] - low[i];
        const float outNegative = high[i] + h[i];
        if (outPositive < best) {
            best = outPositive;
            bestAxis = i;
            bestSign = 1.0f;
        }
        if (outNegative < best) {
            best = outNegative;
            bestAxis = i;
            bestSign = -1.0f;
        }
    }
    // Starts from the middle of the part inside the box and slides it onto the chosen face, so the
    // point lies by the overlap even when the segment's ends are far outside.
    Vec3 facePoint = glm::clamp(ToLocal(onSegment, other), -h, h);
    facePoint[bestAxis] = bestSign * h[bestAxis];
    contact.normal = other.axes[bestAxis] * bestSign;
    // The push clears only the segment itself; the radius has to come out too, so the depth is the
    // sum of both.
    contact.separation = -best - radius;
    contact.point = ToWorld(facePoint, other);
    contact.onFlatFace = true;
    return contact;
}

namespace Geometry {

Vec3 ClosestPointOnSegment(const Vec3& point, const Vec3& a, const Vec3& b) {
    const Vec3 d = b - a;
    const float lengthSquared = glm::dot(d, d);
    if (lengthSquared <= PARALLEL_EPSILON) {
        return a;
    }
    const float t = std::clamp(glm::dot(point - a, d) / lengthSquared, 0.0f, 1.0f);
    return a + d * t;
}

// Minimizes the distance over s along the first segment and t along the second, both kept within 0
// to 1. Segments shrunk to points are handled separately because their squared length is a
// divisor.
void ClosestPointsOfSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& onFirst,
                             Vec3& onSecond) {
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= PARALLEL_EPSILON && e <= PARALLEL_EPSILON) {
        // two points
    } else if (a <= PARALLEL_EPSILON) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= PARALLEL_EPSILON) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            // This equals a * e times the squared sine of the angle between the segments, so
            // comparing it with a fraction of a * e tests the angle alone, whatever the lengths.
            const float denominator = a * e - b * b;
            // Parallel segments: any s will do; t and then s are fixed up below.
            s = denominator > 1e-9f * a * e ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped to an end, the earlier s no longer fits and is solved again for
            // that end. For (0,0,0)–(4,0,0) and (1,1,0)–(1,3,0), t comes out as -0.5 and becomes
            // 0, and s = 4 / 16 = 0.25 gives the points (1,0,0) and (1,1,0).
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    onFirst = p1 + d1 * s;
    onSecond = p2 + d2 * t;
}

// A point already inside the box is unchanged by the clamp, so it comes back as itself rather than
// moved to the surface.
Vec3 ClosestPointOnBox(const Vec3& point, const WorldShape& box) {
    return ToWorld(glm::clamp(ToLocal(point, box), -box.halfExtents, box.halfExtents), box);
}

void ClosestPointsOfSegmentAndBox(const Vec3& a, const Vec3& b, const WorldShape& box, Vec3& onSegment,
                                  Vec3& onBox, bool& inside) {
    const Vec3 la = ToLocal(a, box);
    const Vec3 lb = ToLocal(b, box);
    const Vec3& h = box.halfExtents;
    Vec3 middle;
    // Must come first: the search below looks only at segment ends and box edges, and would miss a
    // segment passing through two faces.
    inside = ClipSegmentToBox(la, lb, h, middle);
    if (inside) {
        onSegment = ToWorld(middle, box);
        onBox = onSegment;
        return;
    }
    // Outside, the nearest pair has a segment end or a box edge in it: try the ends, then the twelve edges.
    Vec3 bestSegment = la;
    Vec3 bestBox = glm::clamp(la, -h, h);
    float bestDistance = glm::dot(la - bestBox, la - bestBox);
    // Compares squared distances and replaces the best only when strictly nearer, so on a tie the
    // earlier candidate stays and the segment's ends win over box edges.
    auto consider = [&](const Vec3& onSeg, const Vec3& onEdge) {
        const float distance = glm::dot(onSeg - onEdge, onSeg - onEdge);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestSegment = onSeg;
            bestBox = onEdge;
        }
    };
    consider(lb, glm::clamp(lb, -h, h));
    // For a segment that is practically a point, the clamped ends already give the nearest box
    // point, so a sphere skips the edge tests.
    if (glm::dot(lb - la, lb - la) > PARALLEL_EPSILON) {
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            // The two bits of corner pick the signs on the other two axes, giving the four edges
            // parallel to this one: for axis 0, corner 1 is the edge at y = +h.y, z = -h.z.
            for (int corner = 0; corner < 4; ++corner) {
                Vec3 from;
                from[axis] = -h[axis];
                from[u] = (corner & 1) ? h[u] : -h[u];
                from[v] = (corner & 2) ? h[v] : -h[v];
                Vec3 to = from;
                to[axis] = h[axis];
                Vec3 onSeg;
                Vec3 onEdge;
                ClosestPointsOfSegments(la, lb, from, to, onSeg, onEdge);
                consider(onSeg, onEdge);
            }
        }
    }
    onSegment = ToWorld(bestSegment, box);
    onBox = ToWorld(bestBox, box);
}

}  // namespace Geometry
}  // namespace tw
