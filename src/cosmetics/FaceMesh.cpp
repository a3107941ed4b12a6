/*
 * Derives a face's expression from its mesh name: Piece cuts out one part, ToCapital raises its
 * first letter and FaceTypeFromName looks for an exact match. A direct caller gets the error of
 * whichever step fails, while Decode reports it as a load failure at the field's path.
 */
#include "cosmetics/FaceMesh.h"

#include "cosmetics/FaceErrors.h"
#include "cosmetics/StringExtensions.h"

#include <stdexcept>

namespace tw {
namespace {

// Counted from 0: in "Face_Man_happy_2" this is "happy", which becomes "Happy".
constexpr std::size_t EXPRESSION_PIECE = 2;

/// The piece at `index` of the name split at every '_'.
std::string_view Piece(std::string_view name, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t cut = name.find('_', start);
        if (cut == std::string_view::npos) {
            throw std::out_of_range("the face mesh name \"" + std::string(name) + "\" has fewer than " +
                                    std::to_string(index + 1) + " pieces");
        }
        start = cut + 1;
    }
    const std::size_t end = name.find('_', start);
    return name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

// Type is declared before Mesh, so the name is read before it is moved away; swapping the members
// would parse a moved-from string.
FaceMesh::FaceMesh(std::string mesh) : Type(ExpressionOf(mesh)), Mesh(std::move(mesh)) {}

FaceType FaceMesh::ExpressionOf(std::string_view meshName) {
    const std::string capital = StringExtensions::ToCapital(Piece(meshName, EXPRESSION_PIECE));
    if (const std::optional<FaceType> face = FaceTypeFromName(capital)) {
        return *face;
    }
    throw ParseError("\"" + capital + "\" is not a face type");
}

void Codec<FaceMesh>::Decode(FaceMesh& out, const Json& v, DecodeContext& c, const std::string& path) {
    if (!v.is_string()) {
        c.Fail(path, "a face mesh name");
        return;
    }
    try {
        // The new value is complete before it is assigned, so a bad name leaves out as it was.
        out = FaceMesh(v.get<std::string>());
    } catch (const std::exception& error) {
        c.Fail(path, std::string("a face mesh name Face_<Set>_<Expression> (") + error.what() + ")");
    }
}

}  // namespace tw
