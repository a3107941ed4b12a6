#pragma once
// Every mesh the renderer can draw, generated in code on first use and known afterwards by a small id.

#include "platform/math/Math.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tw {

/// The meshes by id. Ids are dense from 0 and never change, so the renderer bins by them and its
/// backend uploads each mesh once; the meshes themselves never move in memory.
class MeshLibrary {
public:
    static constexpr int NONE = -1;

    /// A MeshRenderer's shape ("box", "sphere", "head", "capsule", "cylinder", "cone", "panel", "quad"
    /// or any shared-mesh name) at `size` metres: the mesh, and in `scale` what its unit mesh is
    /// stretched by. NONE for an unknown name. Parts drawn small (size times `worldScale`, the object's
    /// own scale) get fewer sides than `segments`, except a "head": a sphere always fine enough for a
    /// face decal to lie on it.
    int ForShape(std::string_view shape, int segments, const Vec3& size, Vec3& scale,
                 float worldScale = 1.0f);
    /// A shared mesh by name: the shapes above at unit size, "gem", "Prop_Blob" (blend shape 0
    /// inflates it) and the face decals "Face_<Set>_<Expression>". NONE for an unknown name.
    int ForSharedMesh(std::string_view name);
    /// A flat sprite of `size` metres in the x-y plane, and its stretch.
    int ForSprite(ImageShape shape, const Vec2& size, Vec3& scale);
    /// The soft round decal of a blob shadow, radius 0.5 in the x-y plane.
    int ShadowDisc();
    /// A round flat particle, radius 0.5 in the x-y plane.
    int ParticleDisc();

    const MeshData& Get(int id) const { return _meshes[static_cast<std::size_t>(id)]; }
    int Count() const { return static_cast<int>(_meshes.size()); }

    /// The blend-shape count of a shared mesh name (0 for unknown names and plain shapes).
    static int BlendShapeCountOf(std::string_view name);

private:
    enum class ShapeKind : std::uint8_t { Box, Sphere, Head, Capsule, Cylinder, Cone, Quad };

    int Intern(const std::string& key, const std::function<MeshData()>& make);
    template <class Name, class Make>
    int InternShape(ShapeKind shape, int segments, float height, const Name& name, const Make& make);

    std::unordered_map<std::string, int> _ids;
    std::unordered_map<std::uint64_t, int> _shapeIds;  // kind, sides and height bits → id
    std::deque<MeshData> _meshes;
};

}  // namespace tw
