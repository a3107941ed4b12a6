// The shipped men's faces read whole: no hat, helmet or band hides an eye, a brow or the mouth.

#include "platform/render/FaceMeshes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tw {
namespace {

using Json = nlohmann::json;

Vec3 Triple(const Json& v, float fallback) {
    return v.is_array() ? Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()) : Vec3(fallback);
}

/// Whether a point of the head lies inside a head part as the part's shape would draw it at its most
/// (the drawn meshes are polygons inside these shapes, so this errs on the strict side).
bool Covers(const std::string& mesh, const Vec3& centre, const Vec3& size, const Vec3& point) {
    const Vec3 d = point - centre;
    const Vec3 half = size * 0.5f;
    if (mesh == "sphere") {
        const Vec3 q = d / half;
        return glm::dot(q, q) < 1.0f;
    }
    if (mesh == "cylinder") {
        return std::abs(d.y) < half.y &&
               (d.x / half.x) * (d.x / half.x) + (d.z / half.z) * (d.z / half.z) < 1.0f;
    }
    return std::abs(d.x) < half.x && std::abs(d.y) < half.y && std::abs(d.z) < half.z;  // box, cone's bounds
}

const Json* Child(const Json& node, const std::string& name) {
    if (!node.contains("children")) {
        return nullptr;
    }
    for (const Json& child : node.at("children")) {
        if (child.value("name", "") == name) {
            return &child;
        }
    }
    return nullptr;
}

TEST(MenFacesTest, NoHeadPartHidesAFeatureOfAnyFaceTheManWears) {
    int men = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(THRONGWAY_DEFAULT_DATA_DIR) + "/templates/men")) {
        const Json man = Json::parse(std::ifstream(file.path()));
        const Json* hips = Child(man, "Hips");
        const Json* head = hips != nullptr ? Child(*hips, "Head") : nullptr;
        if (head == nullptr) {
            continue;  // a template that nests another man
        }
        ++men;
        std::vector<std::string> faces;
        for (const Json& component : head->value("components", Json::array())) {
            if (component.value("type", "") == "FacePicker") {
                faces = component["_faceMeshes"].get<std::vector<std::string>>();
            }
        }
        ASSERT_FALSE(faces.empty()) << file.path();
        for (const Json& part : head->value("children", Json::array())) {
            const std::string name = part.value("name", "");
            if (name == "Skull" || name.starts_with("Face") || part.contains("rotation")) {
                continue;
            }
            for (const Json& component : part.value("components", Json::array())) {
                if (component.value("type", "") != "MeshRenderer") {
                    continue;
                }
                const std::string mesh = component.value("_mesh", "");
                const Vec3 centre = Triple(part.value("position", Json()), 0.0f);
                const Vec3 size = Triple(component.value("_size", Json()), 1.0f);
                for (const std::string& face : faces) {
                    const MeshData decal = FaceDecal(*ParseFaceName(face));
                    int hidden = 0;
                    for (const MeshVertex& v : decal.vertices) {
                        hidden += Covers(mesh, centre, size, v.position) ? 1 : 0;
                    }
                    EXPECT_EQ(hidden, 0) << file.path().filename() << ": " << name << " hides " << hidden
                                         << " points of " << face;
                }
            }
        }
    }
    EXPECT_GE(men, 7);
}

}  // namespace
}  // namespace tw
