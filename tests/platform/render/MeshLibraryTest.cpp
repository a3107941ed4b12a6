#include "platform/render/FaceMeshes.h"
#include "platform/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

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
            points.push_back(v.position + v.shape0 * w0 + v.shape1 * w1);
        }
    }
    return points;
}

float HeightOf(const std::vector<Vec3>& points) {
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](const Vec3& a, const Vec3& b) { return a.y < b.y; });
    return high->y - low->y;
}

TEST(FaceMeshes, BlinkShutsTheEyesAndTheSecondShapeOpensTheMouth) {
    constexpr std::uint32_t EYE = 0xFF241B1Bu;
    constexpr std::uint32_t MOUTH = 0xFF2A1E7Au;
    for (int e = 0; e <= static_cast<int>(FaceExpression::Usual); ++e) {
        const MeshData face = FaceDecal(static_cast<FaceExpression>(e));
        EXPECT_EQ(face.blendShapeCount, 2);
        // Each eye is shut to a thin lid line; both eyes together still span only a sliver.
        const float open = HeightOf(Posed(face, EYE, 0.0f, 0.0f));
        const float shut = HeightOf(Posed(face, EYE, 1.0f, 0.0f));
        EXPECT_GT(open, 0.02f) << e;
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
    ASSERT_EQ(happy.vertices.size(), sad.vertices.size());
    float difference = 0.0f;
    for (std::size_t i = 0; i < happy.vertices.size(); ++i) {
        difference += glm::length(happy.vertices[i].position - sad.vertices[i].position);
    }
    EXPECT_GT(difference, 0.1f);
}

TEST(MeshLibrary, TheBlobInflatesByAboutAThirdAtFullWeight) {
    MeshLibrary library;
    const int id = library.ForSharedMesh("Prop_Blob");
    ASSERT_NE(id, MeshLibrary::NONE);
    const MeshData& blob = library.Get(id);
    EXPECT_EQ(blob.blendShapeCount, 1);
    for (const MeshVertex& v : blob.vertices) {
        EXPECT_NEAR(glm::length(v.position + v.shape0), glm::length(v.position) * 1.3f, 1e-4f);
    }
}

TEST(MeshLibrary, NamesResolveToSharedMeshesAndUnknownOnesToNone) {
    MeshLibrary library;
    Vec3 scale;
    const int box = library.ForShape("box", 16, Vec3(2.0f, 1.0f, 3.0f), scale);
    EXPECT_EQ(scale, Vec3(2.0f, 1.0f, 3.0f));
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
    EXPECT_NEAR(top, 0.3f, 1e-4f);
    EXPECT_NEAR(scale.x, 0.2f, 1e-6f);
}

TEST(MeshLibrary, PartsDrawnSmallGetFewerSidesThanPartsDrawnLarge) {
    MeshLibrary library;
    Vec3 scale;
    const auto vertices = [&](const Vec3& size, float worldScale) {
        return library.Get(library.ForShape("cylinder", 32, size, scale, worldScale)).vertices.size();
    };
    const std::size_t head = vertices(Vec3(0.2f), 1.0f);
    const std::size_t arena = vertices(Vec3(1.0f, 0.02f, 1.0f), 6.0f);  // a unit disc scaled up by its object
    EXPECT_LT(head, arena);
    EXPECT_EQ(arena, vertices(Vec3(8.0f), 1.0f));
    EXPECT_EQ(head, vertices(Vec3(0.1f, 0.3f, 0.1f), 1.0f));
}

TEST(MeshLibrary, EveryShapeIsAnIndexedTriangleListWithinItsUnitBox) {
    MeshLibrary library;
    Vec3 scale;
    for (const char* name : {"box", "sphere", "capsule", "cylinder", "cone", "quad", "gem", "Prop_Blob"}) {
        const int id = std::string(name) == "capsule" ? library.ForShape(name, 12, Vec3(1.0f), scale)
                                                      : library.ForSharedMesh(name);
        ASSERT_NE(id, MeshLibrary::NONE) << name;
        const MeshData& mesh = library.Get(id);
        ASSERT_FALSE(mesh.indices.empty()) << name;
        EXPECT_EQ(mesh.indices.size() % 3, 0u) << name;
        for (std::uint32_t index : mesh.indices) {
            ASSERT_LT(index, mesh.vertices.size()) << name;
        }
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_LE(std::abs(v.position.x), 0.52f) << name;
            EXPECT_LE(std::abs(v.position.y), 0.52f) << name;
            EXPECT_LE(std::abs(v.position.z), 0.52f) << name;
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
        }
    }
}

}  // namespace
}  // namespace tw
