#pragma once
// A face mesh and the expression its name gives it.

#include "cosmetics/FaceType.h"
#include "platform/assets/Codecs.h"

#include <string>
#include <string_view>

namespace tw {

/// A face mesh, named "<anything>_<anything>_<Expression>[_...]", with the expression read from its
/// name. Meshes are shared by name, so the mesh is its name.
struct FaceMesh {
    FaceType Type = FaceType::Anger;
    std::string Mesh;

    FaceMesh() = default;
    /// Raises as ExpressionOf does when the name breaks the face-name rule.
    explicit FaceMesh(std::string mesh);

    /// The face-name rule: the third "_"-separated piece (empty pieces count), its first character in
    /// upper case, is the exact name of a FaceType member; later pieces are ignored. Raises
    /// std::out_of_range for fewer than three pieces, ArgumentError("input cannot be empty") for an
    /// empty third piece and ParseError for a piece that names no member.
    static FaceType ExpressionOf(std::string_view meshName);
};

/// A face mesh in a data file is its mesh name; a name that breaks the face-name rule does not load.
template <>
struct Codec<FaceMesh> {
    static void Decode(FaceMesh& out, const Json& v, DecodeContext& c, const std::string& path);
    static void Remap(FaceMesh&, const RemapTable&) {}
};

}  // namespace tw
