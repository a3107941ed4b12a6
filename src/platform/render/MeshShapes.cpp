/*
 * Builds each shape as a fresh mesh returned by value, by appending vertices and joining them
 * through their indices. Round solids are made of horizontal rings stitched together from bottom
 * to top, with separate caps where an end is flat. Box and gem are made of flat polygons that
 * share no vertices, so their edges stay sharp. The helpers rely on one layout: a ring is a
 * consecutive run of `segments` + 1 vertices, known by the index of its first. Sprites and discs
 * are built directly, with the normal left unset because they are unlit.
 */
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

namespace tw::MeshShapes {
namespace {

constexpr float PI = 3.14159265358979f;

// Sets only position and normal, leaving the vertex's other fields at their defaults, and returns
// the index by which triangles refer to it.
std::uint32_t Lit(MeshData& mesh, const Vec3& position, const Vec3& normal) {
    MeshVertex vertex;
    vertex.position = position;
    vertex.normal = normal;
    return mesh.Add(vertex);
}

// A flat-shaded polygon of three or four corners, wound as given.
void FlatFace(MeshData& mesh, std::initializer_list<Vec3> corners) {
    std::vector<Vec3> c(corners);
    // Taken from the first three corners alone, so all corners must lie in one plane. It points to
    // the side from which they run counter-clockwise, and is zero if those three lie on one line.
    const Vec3 normal = Math::NormalizedOrZero(glm::cross(c[1] - c[0], c[2] - c[0]));
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vec3& corner : c) {
        Lit(mesh, corner, normal);
    }
    // A fan from the first corner, which needs a convex outline: four corners give triangles 0-1-2
    // and 0-2-3.
    for (std::uint32_t i = 1; i + 1 < c.size(); ++i) {
        mesh.Triangle(first, first + i, first + i + 1);
    }
}

// A ring of the surface of revolution about y: `count` vertices at height y and radius r.
std::uint32_t Ring(MeshData& mesh, int segments, float y, float radius, float normalY, float normalR) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    // The loop includes `segments` itself, so the last vertex repeats the first one's place at a
    // full turn: 16 sides give 17 vertices. Stitch and Cap can then read k + 1 without wrapping
    // round. The count must be at least 1, as the angle is divided by it.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        const float s = std::sin(a);
        const float c = std::cos(a);
        Lit(mesh, Vec3(radius * s, y, radius * c),
            Math::NormalizedOrZero(Vec3(normalR * s, normalY, normalR * c)));
    }
    return first;
}

// Joins two rings of the same `segments` with two triangles per side. `lower` must be the ring
// with the smaller y, or the triangles would wind inwards instead of outwards.
void Stitch(MeshData& mesh, std::uint32_t lower, std::uint32_t upper, int segments) {
    for (int i = 0; i < segments; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        mesh.Triangle(lower + k, lower + k + 1, upper + k + 1);
        mesh.Triangle(lower + k, upper + k + 1, upper + k);
    }
}

// Adds its own centre and rim instead of reusing the wall's ring: those vertices have sideways
// normals, and sharing them would shade the edge as if it were rounded.
void Cap(MeshData& mesh, int segments, float y, float radius, float facing) {
    const std::uint32_t centre = Lit(mesh, Vec3(0.0f, y, 0.0f), Vec3(0.0f, facing, 0.0f));
    const std::uint32_t ring = Ring(mesh, segments, y, radius, facing, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        mesh.Triangle(centre, ring + k, ring + k + 1);
    }
}

// Rings of a sphere of `radius` from latitude `fromDeg` to `toDeg`, centred at height `centreY`.
std::uint32_t SphereBand(MeshData& mesh, int segments, int rings, float radius, float centreY, float fromDeg,
                         float toDeg, std::uint32_t previous, bool hasPrevious) {
    std::uint32_t last = previous;
    for (int r = 0; r <= rings; ++r) {
        // The caller's ring already stands at `fromDeg`, so adding another there would only
        // duplicate it. The next ring is stitched straight to the caller's, which must therefore
        // match this one's place and side count.
        if (r == 0 && hasPrevious) {
            continue;
        }
        const float lat =
            glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(r) / static_cast<float>(rings));
        // Latitudes must rise from `fromDeg` to `toDeg` to suit Stitch. At a pole the radius
        // shrinks to about 0 and the whole ring gathers in one point, so one triangle of each pair
        // there has practically no area.
        const std::uint32_t ring = Ring(mesh, segments, centreY + radius * std::sin(lat),
                                        radius * std::cos(lat), std::sin(lat), std::cos(lat));
        if (r > 0 || hasPrevious) {
            Stitch(mesh, last, ring, segments);
        }
        last = ring;
    }
    return last;
}

}  // namespace

// Every corner is stored three times, once for each face that meets there with its own normal: 24
// vertices and 12 triangles.
MeshData Box() {
    MeshData mesh;
    const float h = 0.5f;
    FlatFace(mesh, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}});
    FlatFace(mesh, {{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}});
    FlatFace(mesh, {{h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}});
    FlatFace(mesh, {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}});
    FlatFace(mesh, {{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}});
    FlatFace(mesh, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});
    return mesh;
}

MeshData Sphere(int segments) {
    MeshData mesh;
    // 16 segments give 8 bands of 22.5 degrees, hence 9 rings. At least 2 bands are needed,
    // because a single one would join pole to pole with no equator between and enclose nothing.
    SphereBand(mesh, segments, std::max(segments / 2, 2), 0.5f, 0.0f, -90.0f, 90.0f, 0, false);
    return mesh;
}

MeshData Capsule(int segments, float height) {
    MeshData mesh;
    // A height of 2 gives 0.5, so the round ends are centred at y = ±0.5 and reach y = ±1. Heights
    // up to 1 give 0: the wall has no length and the result is a sphere.
    const float half = std::max(height, 1.0f) * 0.5f - 0.5f;  // the straight part's half height
    const int rings = std::max(segments / 4, 2);
    const std::uint32_t bottom = SphereBand(mesh, segments, rings, 0.5f, -half, -90.0f, 0.0f, 0, false);
    const std::uint32_t top = Ring(mesh, segments, half, 0.5f, 0.0f, 1.0f);
    Stitch(mesh, bottom, top, segments);
    SphereBand(mesh, segments, rings, 0.5f, half, 0.0f, 90.0f, top, true);
    return mesh;
}

MeshData Cylinder(int segments) {
    MeshData mesh;
    // C++ leaves open which Ring call runs first. Either order works, since each returns the start
    // of its own run; only the vertex order in the mesh can differ.
    Stitch(mesh, Ring(mesh, segments, -0.5f, 0.5f, 0.0f, 1.0f), Ring(mesh, segments, 0.5f, 0.5f, 0.0f, 1.0f),
           segments);
    Cap(mesh, segments, 0.5f, 0.5f, 1.0f);
    Cap(mesh, segments, -0.5f, 0.5f, -1.0f);
    return mesh;
}

MeshData Cone(int segments) {
    MeshData mesh;
    // The side's normal leans up by the slope (radius 0.5 over height 1).
    const std::uint32_t base = Ring(mesh, segments, -0.5f, 0.5f, 0.5f, 1.0f);
    // The tip is a full ring of radius 0, not a single vertex, so that each side keeps its own
    // normal there and the shading stays round up to the point.
    const std::uint32_t tip = Ring(mesh, segments, 0.5f, 0.0f, 0.5f, 1.0f);
    Stitch(mesh, base, tip, segments);
    Cap(mesh, segments, -0.5f, 0.5f, -1.0f);
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    const float h = 0.5f;
    const Vec3 n(0.0f, 0.0f, -1.0f);
    const std::uint32_t a = Lit(mesh, {-h, -h, 0.0f}, n);
    const std::uint32_t b = Lit(mesh, {h, -h, 0.0f}, n);
    const std::uint32_t c = Lit(mesh, {h, h, 0.0f}, n);
    const std::uint32_t d = Lit(mesh, {-h, h, 0.0f}, n);
    mesh.Triangle(a, c, b);
    mesh.Triangle(a, d, c);
    return mesh;
}

MeshData Gem() {
    MeshData mesh;
    constexpr int SIDES = 8;
    const float tableY = 0.5f;
    const float girdleY = 0.18f;
    const float tableR = 0.28f;
    const float girdleR = 0.5f;
    const Vec3 tip(0.0f, -0.5f, 0.0f);
    const auto at = [](float r, float y, float k) {
        const float a = 2.0f * PI * k / SIDES;
        return Vec3(r * std::sin(a), y, r * std::cos(a));
    };
    for (int i = 0; i < SIDES; ++i) {
        const float k = static_cast<float>(i);
        const Vec3 t0 = at(tableR, tableY, k);
        const Vec3 t1 = at(tableR, tableY, k + 1.0f);
        const Vec3 g0 = at(girdleR, girdleY, k);
        const Vec3 g1 = at(girdleR, girdleY, k + 1.0f);
        // The extra girdle point halfway along each side stands at radius 0.51, while the straight
        // line from g0 to g1 passes at about 0.46. The girdle thus has 16 edges for 8 sides.
        const Vec3 gm = at(girdleR * 1.02f, girdleY, k + 0.5f);
        FlatFace(mesh, {Vec3(0.0f, tableY, 0.0f), t1, t0});
        FlatFace(mesh, {t0, t1, gm});  // crown facets
        FlatFace(mesh, {t0, gm, g0});
        FlatFace(mesh, {t1, g1, gm});
        FlatFace(mesh, {g0, gm, tip});  // pavilion facets
        FlatFace(mesh, {gm, g1, tip});
    }
    return mesh;
}

MeshData Blob(int segments) {
    MeshData mesh = Sphere(segments);
    for (MeshVertex& vertex : mesh.vertices) {
        const Vec3 p = vertex.position;
        // Between 0.96 and 1.04, and worked out from the position alone, so vertices that share a
        // place along the sphere's seam move together and no gap opens.
        const float wobble = 1.0f + 0.04f * std::sin(p.x * 17.0f) * std::cos(p.z * 13.0f);
        vertex.position =
            Vec3(p.x * wobble, p.y * 0.86f, p.z * wobble);  // a little squat, as a soft thing sits
        // Taken from the position already squashed and wobbled, so adding the full offset scales
        // the finished blob evenly to 1.3 times its size.
        vertex.shape0 = vertex.position * 0.3f;
    }
    mesh.blendShapeCount = 1;
    return mesh;
}

MeshData FlatRoundedRect(float width, float radius, int cornerSegments) {
    MeshData mesh;
    const float hw = width * 0.5f;
    // The radius cannot exceed half the shorter side, where neighbouring arcs meet: width 1 with
    // radius 0.5 becomes a full circle. `width` must not be negative, as the clamp needs an upper
    // bound of at least 0.
    const float r = std::clamp(radius, 0.0f, std::min(hw, 0.5f));
    MeshVertex centre;  // zero normal: unlit
    const std::uint32_t middle = mesh.Add(centre);
    const Vec2 corners[4] = {
        {hw - r, 0.5f - r}, {-hw + r, 0.5f - r}, {-hw + r, -0.5f + r}, {hw - r, -0.5f + r}};
    // With square corners each corner is one vertex, and the angle below must then skip its
    // division by `steps`. With 4 segments each corner has 5 vertices, making a rim of 20.
    const int steps = r > 0.0f ? std::max(cornerSegments, 1) : 0;
    std::vector<std::uint32_t> rim;
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= steps; ++s) {
            const float a =
                PI * 0.5f * (static_cast<float>(c) + (steps ? static_cast<float>(s) / steps : 0.0f));
            MeshVertex vertex;
            vertex.position = Vec3(corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a), 0.0f);
            rim.push_back(mesh.Add(vertex));
        }
    }
    for (std::size_t i = 0; i < rim.size(); ++i) {
        mesh.Triangle(middle, rim[i], rim[(i + 1) % rim.size()]);
    }
    return mesh;
}

MeshData FlatDisc(int segments, float centreAlpha, float edgeAlpha) {
    MeshData mesh;
    const auto alpha = [](float a) {
        // Alpha goes in the top byte, above the white set by the mask; it is clamped first so that
        // it cannot overflow the byte.
        return static_cast<std::uint32_t>(std::lround(Math::Clamp01(a) * 255.0f)) << 24;
    };
    MeshVertex centre;
    centre.rgba = 0x00FFFFFFu | alpha(centreAlpha);
    const std::uint32_t middle = mesh.Add(centre);
    // A middle ring keeps the soft falloff round rather than conical.
    std::vector<std::uint32_t> inner;
    std::vector<std::uint32_t> outer;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        MeshVertex v;
        v.position = Vec3(0.3f * std::cos(a), 0.3f * std::sin(a), 0.0f);
        // The ring lies at 0.3 of 0.5, 60% of the way out, but has made only 35% of the change:
        // from 1 to 0 its alpha is 0.65, where a straight line would give 0.4.
        v.rgba = 0x00FFFFFFu | alpha(centreAlpha + (edgeAlpha - centreAlpha) * 0.35f);
        inner.push_back(mesh.Add(v));
        v.position = Vec3(0.5f * std::cos(a), 0.5f * std::sin(a), 0.0f);
        v.rgba = 0x00FFFFFFu | alpha(edgeAlpha);
        outer.push_back(mesh.Add(v));
    }
    const auto n = static_cast<std::size_t>(segments);
    for (std::size_t i = 0; i < n; ++i) {
        // The last side wraps to the first vertices, as these rings, unlike those of Ring, hold no
        // repeated end vertex.
        const std::size_t j = (i + 1) % n;
        mesh.Triangle(middle, inner[i], inner[j]);
        mesh.Triangle(inner[i], outer[i], outer[j]);
        mesh.Triangle(inner[i], outer[j], inner[j]);
    }
    return mesh;
}

}  // namespace tw::MeshShapes
