#include "platform/render/MeshLibrary.h"

#include "platform/log/Log.h"
#include "platform/render/FaceMeshes.h"
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

constexpr int SHAPE_SEGMENTS_MIN = 3;
constexpr int SHAPE_SEGMENTS_MAX = 64;
constexpr float SMALL_PART = 0.45f;  // metres
constexpr float MEDIUM_PART = 1.2f;  // metres
constexpr int HEAD_SEGMENTS = 16;

// Stretching a round-ended shape would squash its ends, so a capsule is built at its own
// proportions, rounded to an eighth so that men of one build share one mesh.
float CapsuleHeight(const Vec3& size) {
    const float across = std::max(std::abs(size.x), 1e-4f);
    return std::clamp(std::round(std::abs(size.y) / across * 8.0f) / 8.0f, 1.0f, 16.0f);
}

// Small parts (a man's head, hands, cap) are a few pixels across: fewer sides look the same, and a
// crowd of hundreds costs a fraction of the triangles.
int SegmentsFor(int segments, const Vec3& size) {
    const float extent = std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
    const int cap = extent < SMALL_PART ? 8 : extent < MEDIUM_PART ? 12 : SHAPE_SEGMENTS_MAX;
    return std::clamp(std::min(segments, cap), SHAPE_SEGMENTS_MIN, SHAPE_SEGMENTS_MAX);
}

}  // namespace

int MeshLibrary::Intern(const std::string& key, const std::function<MeshData()>& make) {
    if (const auto found = _ids.find(key); found != _ids.end()) {
        return found->second;
    }
    MeshData mesh = make();
    mesh.name = key;
    _meshes.push_back(std::move(mesh));
    const int id = static_cast<int>(_meshes.size() - 1);
    _ids.emplace(key, id);
    return id;
}

// A crowd's first frame asks for thousands of parts: finding them again by number spares writing
// out and hashing each one's name, which is only needed for the part's first mesh.
template <class Name, class Make>
int MeshLibrary::InternShape(ShapeKind shape, int segments, float height, const Name& name,
                             const Make& make) {
    const std::uint64_t key = static_cast<std::uint64_t>(shape) << 40 |
                              static_cast<std::uint64_t>(static_cast<std::uint8_t>(segments)) << 32 |
                              __builtin_bit_cast(std::uint32_t, height);
    if (const auto found = _shapeIds.find(key); found != _shapeIds.end()) {
        return found->second;
    }
    const int id = Intern(name(), make);
    _shapeIds.emplace(key, id);
    return id;
}

int MeshLibrary::ForShape(std::string_view shape, int segments, const Vec3& size, Vec3& scale,
                          float worldScale) {
    const int n = SegmentsFor(segments, size * worldScale);
    scale = size;
    // Compared as a view, so each test is a few inlined loads and not a library call per name.
    const std::string_view s = shape;
    if (s == "box" || s == "panel") {
        return InternShape(
            ShapeKind::Box, 0, 1.0f, [] { return std::string("box"); }, [] { return MeshShapes::Box(); });
    }
    if (s == "sphere") {
        return InternShape(
            ShapeKind::Sphere, n, 1.0f, [n] { return "sphere/" + std::to_string(n); },
            [n] { return MeshShapes::Sphere(n); });
    }
    if (s == "head") {
        // However small, a head carries a face decal that lies on the true sphere: coarse facets would
        // leave the eyes floating off the cheeks in a close-up.
        return InternShape(
            ShapeKind::Head, 0, 1.0f, [] { return std::string("head"); },
            [] { return MeshShapes::Sphere(HEAD_SEGMENTS); });
    }
    if (s == "capsule") {
        const float height = CapsuleHeight(size);
        scale = Vec3(size.x, size.y / height, size.z);
        const auto name = [n, height] {
            return "capsule/" + std::to_string(n) + "/" + std::to_string(height);
        };
        return InternShape(ShapeKind::Capsule, n, height, name,
                           [n, height] { return MeshShapes::Capsule(n, height); });
    }
    if (s == "cylinder") {
        return InternShape(
            ShapeKind::Cylinder, n, 1.0f, [n] { return "cylinder/" + std::to_string(n); },
            [n] { return MeshShapes::Cylinder(n); });
    }
    if (s == "cone") {
        return InternShape(
            ShapeKind::Cone, n, 1.0f, [n] { return "cone/" + std::to_string(n); },
            [n] { return MeshShapes::Cone(n); });
    }
    if (s == "quad") {
        return InternShape(
            ShapeKind::Quad, 0, 1.0f, [] { return std::string("quad"); }, [] { return MeshShapes::Quad(); });
    }
    return ForSharedMesh(shape);
}

int MeshLibrary::ForSharedMesh(std::string_view name) {
    const std::string key(name);
    if (const auto found = _ids.find(key); found != _ids.end()) {
        return found->second;
    }
    if (name == "gem") {
        return Intern(key, [] { return MeshShapes::Gem(); });
    }
    if (name == "Prop_Blob") {
        return Intern(key, [] { return MeshShapes::Blob(24); });
    }
    if (const std::optional<FaceExpression> face = ParseFaceName(name)) {
        return Intern(key, [face] { return FaceDecal(*face); });
    }
    if (name == "box" || name == "panel" || name == "sphere" || name == "head" || name == "capsule" ||
        name == "cylinder" || name == "cone" || name == "quad") {
        Vec3 ignored;
        return ForShape(name, 16, Vec3(1.0f), ignored);
    }
    return NONE;
}

int MeshLibrary::ForSprite(ImageShape shape, const Vec2& size, Vec3& scale) {
    const float height = std::max(std::abs(size.y), 1e-4f);
    switch (shape) {
        case ImageShape::Circle:
            scale = Vec3(size.x, size.y, 1.0f);
            return Intern("sprite/circle", [] { return MeshShapes::FlatDisc(40, 1.0f, 1.0f); });
        case ImageShape::Rounded: {
            // Corners stay round whatever the proportions: the mesh is built at the sprite's aspect.
            const float aspect =
                std::clamp(std::round(std::abs(size.x) / height * 10.0f) / 10.0f, 0.1f, 40.0f);
            scale = Vec3(size.x / aspect, size.y, 1.0f);
            return Intern("sprite/rounded/" + std::to_string(aspect),
                          [aspect] { return MeshShapes::FlatRoundedRect(aspect, 0.18f, 6); });
        }
        case ImageShape::Rect:
            break;
    }
    scale = Vec3(size.x, size.y, 1.0f);
    return Intern("sprite/rect", [] { return MeshShapes::FlatRoundedRect(1.0f, 0.0f, 0); });
}

int MeshLibrary::ShadowDisc() {
    return Intern("decal/shadow", [] { return MeshShapes::FlatDisc(24, 0.55f, 0.0f); });
}

int MeshLibrary::ParticleDisc() {
    return Intern("decal/particle", [] { return MeshShapes::FlatDisc(10, 1.0f, 0.85f); });
}

int MeshLibrary::BlendShapeCountOf(std::string_view name) {
    if (name == "Prop_Blob") {
        return 1;
    }
    return ParseFaceName(name) ? 2 : 0;
}

}  // namespace tw
