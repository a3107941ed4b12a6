/*
 * Checks the meshes made in code: the face decals and the shared shapes the library hands out. The
 * face tests build a decal per expression, pick out its parts by vertex colour, pose them with
 * blend weights and measure the result, also against the head mesh they lie on. The library tests
 * ask for shapes by name, size and side count, and follow the returned id to the mesh. ForShape
 * also writes a scale through its reference argument, and the mesh has its drawn size only once
 * multiplied by it.
 */
#include "platform/render/FaceMeshes.h"
#include "platform/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>

namespace tw {
namespace {

// Underscores split the name. The first piece must be Face and the third must name an expression;
// later pieces are ignored, so Face_Set2_Surprised_Big still counts. Face_Happy fails because it
// has no third piece. A lower-case first letter is accepted, but all capitals are not.
TEST(FaceMeshNames, TheThirdPieceNamesTheExpression) {
    struct Case {
        const char* name;
        std::optional<FaceExpression> expected;
    };
    const Case cases[] = {
        {"Face_Boy_Happy", FaceExpression::Happy},
        {"Face_A_happy", FaceExpression::Happy},
        {"Face_Set2_Surprised_Big", FaceExpression::Surprised},
        {"Face_X_madness", FaceExpression::Madness},
        {"Face_X_Anger", FaceExpression::Anger},
        {"Face_X_Angry", FaceExpression::Angry},
        {"Face_Happy", std::nullopt},
        {"Face_A_Joy", std::nullopt},
        {"Face_A_HAPPY", std::nullopt},
        {"Face_A_", std::nullopt},
        {"Head_A_Happy", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseFaceName(c.name), c.expected) << c.name;
    }
}

// The vertices of one colour, posed at blend weights w0 and w1 (0..1).
std::vector<Vec3> Posed(const MeshData& mesh, std::uint32_t rgba, float w0, float w1) {
    std::vector<Vec3> points;
    for (const MeshVertex& v : mesh.vertices) {
        if (v.rgba == rgba) {
            // Shapes are stored as offsets from the rest position, so each weight simply scales
            // its offset.
            points.push_back(v.position + v.shape0 * w0 + v.shape1 * w1);
        }
    }
    return points;
}

// The vertical extent of the points. The list must not be empty, since minmax_element would then
// return the end iterator and it could not be dereferenced.
float HeightOf(const std::vector<Vec3>& points) {
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](const Vec3& a, const Vec3& b) { return a.y < b.y; });
    return high->y - low->y;
}

TEST(FaceMeshes, BlinkShutsTheEyesAndTheSecondShapeOpensTheMouth) {
    // Packed colours by which the decal's parts are found. Posed compares them exactly, so they
    // have to follow any change to the colours FaceDecal uses.
    constexpr std::uint32_t EYE = 0xFF241B1Bu;
    constexpr std::uint32_t MOUTH = 0xFF2A1E7Au;
    // Runs over the expressions numbered 0 to Usual; one added after Usual would not be covered.
    for (int e = 0; e <= static_cast<int>(FaceExpression::Usual); ++e) {
        const MeshData face = FaceDecal(static_cast<FaceExpression>(e));
        EXPECT_EQ(face.blendShapeCount, 2);
        // Each eye is shut to a thin lid line; both eyes together still span only a sliver.
        const float open = HeightOf(Posed(face, EYE, 0.0f, 0.0f));
        const float shut = HeightOf(Posed(face, EYE, 1.0f, 0.0f));
        EXPECT_GT(open, 0.02f) << e;
        // An eye 0.03 high when open, for example, has to shut to less than 0.0105.
        EXPECT_LT(shut, open * 0.35f) << e;
        // The lips part in the middle of the mouth.
        const auto middle = [](std::vector<Vec3> points) {
            std::erase_if(points, [](const Vec3& p) { return std::abs(p.x) > 0.003f; });
            return HeightOf(points);
        };
        EXPECT_GT(middle(Posed(face, MOUTH, 0.0f, 1.0f)), middle(Posed(face, MOUTH, 0.0f, 0.0f)) + 0.012f)
            << e;
        // Everything lies on the front of a head of radius 0.1, just outside it.
        for (const MeshVertex& v : face.vertices) {
            EXPECT_GT(v.position.z, 0.0f);
            EXPECT_NEAR(glm::length(v.position), 0.103f, 0.002f);
        }
    }
}

TEST(FaceMeshes, ExpressionsDiffer) {
    const MeshData happy = FaceDecal(FaceExpression::Happy);
    const MeshData sad = FaceDecal(FaceExpression::Sad);
    // The loop below pairs vertices by index, which needs both decals to have the same number of
    // them.
    ASSERT_EQ(happy.vertices.size(), sad.vertices.size());
    float difference = 0.0f;
    for (std::size_t i = 0; i < happy.vertices.size(); ++i) {
        difference += glm::length(happy.vertices[i].position - sad.vertices[i].position);
    }
    // A sum over the vertices, not an average.
    EXPECT_GT(difference, 0.1f);
}

// How far out from the centre a ray along `direction` meets the mesh drawn `size` metres large.
float SurfaceAlong(const MeshData& mesh, const Vec3& size, const Vec3& direction) {
    // Zero doubles as the answer for a ray that meets nothing.
    float nearest = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]].position * size;
        const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position * size;
        const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position * size;
        // Möller–Trumbore from the centre.
        const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        // The ray runs parallel to the triangle, or the triangle has no area; dividing by det
        // would give useless numbers.
        if (std::abs(det) < 1e-12f) {
            continue;
        }
        // The ray starts at the origin, so the vector from a to the start is just -a.
        const Vec3 t0 = -a;
        const float u = glm::dot(t0, p) / det;
        const Vec3 q = glm::cross(t0, e1);
        const float v = glm::dot(direction, q) / det;
        const float t = glm::dot(e2, q) / det;
        // The small slack lets a ray through an edge shared by two triangles hit at least one of
        // them instead of slipping between. Requiring t > 0 drops hits behind the centre.
        if (u >= -1e-5f && v >= -1e-5f && u + v <= 1.0f + 1e-5f && t > 0.0f) {
            nearest = nearest == 0.0f ? t : std::min(nearest, t);
        }
    }
    return nearest;
}

TEST(FaceMeshes, EveryDecalLiesJustOverAManSkullNeitherSunkNorFloating) {
    MeshLibrary library;
    Vec3 scale;
    const Vec3 skull(0.2f);  // as the men's templates size it; even drawn small it keeps its facets
    // ForShape fills scale, which SurfaceAlong needs below to measure the head at its drawn size.
    const MeshData& head = library.Get(library.ForShape("head", 16, skull, scale, 1.0f));
    for (int e = 0; e <= static_cast<int>(FaceExpression::Usual); ++e) {
        const MeshData face = FaceDecal(static_cast<FaceExpression>(e));
        float lowest = 1.0f, highest = 0.0f;
        for (const MeshVertex& v : face.vertices) {
            // The rest pose and each shape at full weight, one at a time; the two shapes together
            // are not measured.
            for (const Vec3& p : {v.position, v.position + v.shape0, v.position + v.shape1}) {
                // Distance of the point from the centre minus that of the skin in the same
                // direction. A point at 0.103 over a facet at 0.099 has a gap of 0.004. Were the
                // ray to miss the head, the gap would be the full 0.103 and break the upper limit.
                const float gap = glm::length(p) - SurfaceAlong(head, scale, glm::normalize(p));
                lowest = std::min(lowest, gap);
                highest = std::max(highest, gap);
            }
        }
        EXPECT_GT(lowest, 0.001f) << e;   // in front of the skin everywhere
        EXPECT_LT(highest, 0.008f) << e;  // and never a visible step off it
    }
}

TEST(FaceMeshes, AnAngryFrownDropsTheBrowsInnerEndsAndSadnessRaisesThem) {
    constexpr std::uint32_t BROW = 0xFF20283Au;
    // Per brow: how much higher its inner end (nearest the nose) is than its outer end.
    const auto innerRise = [&](FaceExpression expression) {
        const std::vector<Vec3> brows = Posed(FaceDecal(expression), BROW, 0.0f, 0.0f);
        std::vector<float> rises;
        // The sign of x separates the left brow from the right, as the face is centred on x = 0.
        for (const float side : {-1.0f, 1.0f}) {
            std::vector<Vec3> brow;
            std::copy_if(brows.begin(), brows.end(), std::back_inserter(brow),
                         [side](const Vec3& p) { return p.x * side > 0.0f; });
            // Ordered by distance from the centre line, so the minimum is the inner end on either
            // side.
            const auto [inner, outer] = std::minmax_element(
                brow.begin(), brow.end(),
                [](const Vec3& a, const Vec3& b) { return std::abs(a.x) < std::abs(b.x); });
            // Negative when the inner end is lower: an inner end at 0.03 and an outer one at 0.04
            // give -0.01, an angry brow.
            rises.push_back(inner->y - outer->y);
        }
        return rises;
    };
    for (const float rise : innerRise(FaceExpression::Angry)) {
        EXPECT_LT(rise, -0.005f);
    }
    for (const float rise : innerRise(FaceExpression::Sad)) {
        EXPECT_GT(rise, 0.005f);
    }
}

TEST(MeshLibrary, TheBlobInflatesByAboutAThirdAtFullWeight) {
    MeshLibrary library;
    const int id = library.ForSharedMesh("Prop_Blob");
    ASSERT_NE(id, MeshLibrary::NONE);
    const MeshData& blob = library.Get(id);
    EXPECT_EQ(blob.blendShapeCount, 1);
    for (const MeshVertex& v : blob.vertices) {
        // The offset must point outwards along the position itself: a vertex 0.4 from the centre
        // moves to 0.52.
        EXPECT_NEAR(glm::length(v.position + v.shape0), glm::length(v.position) * 1.3f, 1e-4f);
    }
}

TEST(MeshLibrary, NamesResolveToSharedMeshesAndUnknownOnesToNone) {
    MeshLibrary library;
    Vec3 scale;
    const int box = library.ForShape("box", 16, Vec3(2.0f, 1.0f, 3.0f), scale);
    // Has to be checked before the next ForShape call, which overwrites scale.
    EXPECT_EQ(scale, Vec3(2.0f, 1.0f, 3.0f));
    // A panel is the same mesh as a box, and neither the side count nor the size makes a new one;
    // size goes into the scale alone.
    EXPECT_EQ(library.ForShape("panel", 8, Vec3(1.0f), scale), box);
    EXPECT_EQ(library.ForSharedMesh("gem"), library.ForSharedMesh("gem"));
    EXPECT_NE(library.ForSharedMesh("Face_A_Happy"), library.ForSharedMesh("Face_A_Sad"));
    EXPECT_EQ(library.ForSharedMesh("teapot"), MeshLibrary::NONE);
    EXPECT_EQ(library.ForShape("teapot", 16, Vec3(1.0f), scale), MeshLibrary::NONE);
    // A capsule keeps round ends: it is built at its proportions and stretched only by what remains.
    const int tall = library.ForShape("capsule", 16, Vec3(0.2f, 0.6f, 0.2f), scale);
    const MeshData& capsule = library.Get(tall);
    float top = 0.0f;
    for (const MeshVertex& v : capsule.vertices) {
        top = std::max(top, v.position.y * scale.y);
    }
    // The capsule is 0.6 high and centred, so its top is at 0.3 once the scale is applied.
    EXPECT_NEAR(top, 0.3f, 1e-4f);
    EXPECT_NEAR(scale.x, 0.2f, 1e-6f);
}

// Asked again for a part it made, in any order, the library hands back that part's mesh; parts that
// differ in kind, sides or a capsule's proportions each get their own, named as before.
TEST(MeshLibrary, EachPartIsMadeOnceAndFoundAgainByItsKindSidesAndProportions) {
    struct Ask {
        const char* shape;
        int segments;
        Vec3 size;
        const char* mesh;
    };
    // Height over width picks a capsule's mesh: 0.6 / 0.2 = 3. The ratio is rounded first, so 1.19
    // / 0.4 = 2.975 shares the mesh of 3, while 2.5 has its own. At these sizes 16 requested sides
    // come down to 12, whereas 6 and 8 are kept. Box, head and quad have no side count in their
    // names.
    const Ask asks[] = {
        {"capsule", 16, Vec3(0.2f, 0.6f, 0.2f), "capsule/12/3.000000"},
        {"sphere", 8, Vec3(0.3f), "sphere/8"},
        {"cylinder", 8, Vec3(0.3f), "cylinder/8"},
        {"cone", 8, Vec3(0.3f), "cone/8"},
        {"capsule", 16, Vec3(0.2f, 0.5f, 0.2f), "capsule/12/2.500000"},
        {"capsule", 6, Vec3(0.2f, 0.6f, 0.2f), "capsule/6/3.000000"},
        {"box", 16, Vec3(2.0f), "box"},
        {"head", 4, Vec3(0.2f), "head"},
        {"quad", 16, Vec3(1.0f), "quad"},
        {"panel", 8, Vec3(0.5f), "box"},
        {"capsule", 16, Vec3(0.4f, 1.19f, 0.4f), "capsule/12/3.000000"},
        {"sphere", 16, Vec3(1.0f), "sphere/12"},
        {"sphere", 8, Vec3(0.3f), "sphere/8"},
        {"cone", 8, Vec3(0.3f), "cone/8"},
    };
    // The second pass asks in the opposite order of a new library, so finding a part cannot depend
    // on which one was made first.
    for (const bool reversed : {false, true}) {
        MeshLibrary library;
        std::map<std::string, int> idOf;
        const auto check = [&](const Ask& ask) {
            Vec3 scale;
            const int id = library.ForShape(ask.shape, ask.segments, ask.size, scale);
            // A failed ASSERT leaves only this lambda, and the remaining asks still run.
            ASSERT_NE(id, MeshLibrary::NONE) << ask.shape;
            EXPECT_EQ(library.Get(id).name, ask.mesh) << ask.shape << " reversed " << reversed;
            // emplace keeps the entry already there, so a name seen before yields its first id. A
            // second mesh made under the same name would show up as a different id.
            EXPECT_EQ(idOf.emplace(ask.mesh, id).first->second, id) << ask.mesh << " reversed " << reversed;
        };
        if (reversed) {
            std::for_each(std::rbegin(asks), std::rend(asks), check);
        } else {
            std::for_each(std::begin(asks), std::end(asks), check);
        }
        // The 14 asks use ten distinct names, so exactly ten meshes may exist.
        EXPECT_EQ(library.Count(), static_cast<int>(idOf.size()));
        EXPECT_EQ(library.ForSharedMesh("sphere"), idOf.at("sphere/12"));
    }
}

TEST(MeshLibrary, PartsDrawnSmallGetFewerSidesThanPartsDrawnLarge) {
    MeshLibrary library;
    Vec3 scale;
    // The vertex count stands for the number of sides, since the library picks that number itself
    // from the drawn size.
    const auto vertices = [&](const Vec3& size, float worldScale) {
        return library.Get(library.ForShape("cylinder", 32, size, scale, worldScale)).vertices.size();
    };
    const std::size_t head = vertices(Vec3(0.2f), 1.0f);
    const std::size_t arena = vertices(Vec3(1.0f, 0.02f, 1.0f), 6.0f);  // a unit disc scaled up by its object
    EXPECT_LT(head, arena);
    // Drawn 6 and 8 units wide, both discs get the same detail; so do the two small parts in the
    // next check.
    EXPECT_EQ(arena, vertices(Vec3(8.0f), 1.0f));
    EXPECT_EQ(head, vertices(Vec3(0.1f, 0.3f, 0.1f), 1.0f));
}

TEST(MeshLibrary, EveryShapeIsAnIndexedTriangleListWithinItsUnitBox) {
    MeshLibrary library;
    Vec3 scale;
    for (const char* name : {"box", "sphere", "capsule", "cylinder", "cone", "quad", "gem", "Prop_Blob"}) {
        // The capsule is requested through ForShape, because its mesh depends on the proportions
        // given.
        const int id = std::string(name) == "capsule" ? library.ForShape(name, 12, Vec3(1.0f), scale)
                                                      : library.ForSharedMesh(name);
        ASSERT_NE(id, MeshLibrary::NONE) << name;
        const MeshData& mesh = library.Get(id);
        ASSERT_FALSE(mesh.indices.empty()) << name;
        EXPECT_EQ(mesh.indices.size() % 3, 0u) << name;
        for (std::uint32_t index : mesh.indices) {
            // An index equal to the vertex count would already point past the end.
            ASSERT_LT(index, mesh.vertices.size()) << name;
        }
        for (const MeshVertex& v : mesh.vertices) {
            // Half of a unit box centred on the origin, plus 0.02 of slack.
            EXPECT_LE(std::abs(v.position.x), 0.52f) << name;
            EXPECT_LE(std::abs(v.position.y), 0.52f) << name;
            EXPECT_LE(std::abs(v.position.z), 0.52f) << name;
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
        }
    }
}

}  // namespace
}  // namespace tw
