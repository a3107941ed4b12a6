/*
 * Swaps a character's face mesh by expression. ValidateFields finds the renderer and stores it;
 * ActiveFace and PickFace reach it through RequireRenderer, which raises on null, while
 * FaceRenderer hands the null back. HasFace and PickFace compare the types stored in the list,
 * whereas ActiveFace parses the shown mesh's name at each call.
 */
#include "cosmetics/FacePicker.h"

#include "cosmetics/FaceErrors.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace tw {
namespace {
constexpr std::string_view FACE_CHILD_PREFIX = "Face";
}

void FacePicker::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<FacePicker>("FacePicker").Field("_faceMeshes", &FacePicker::_faceMeshes);
}

void FacePicker::Start() {
    // The engine is the caller of a first frame: like any script error there, it goes to the console.
    try {
        ValidateFields();
    } catch (const NoMatchingElementError& error) {
        Log::Error(error.what(), this);
    }
}

void FacePicker::ValidateFields() {
    const SceneObject& self = GetSceneObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        const SceneObject& child = *self.Child(i);
        // The first name that fits ends the search even if that child has no renderer; the
        // reference is then null and RequireRenderer raises on use. The match is case-sensitive
        // and by prefix, so "Face_01" fits and "face" does not.
        if (child.Name().starts_with(FACE_CHILD_PREFIX)) {
            _faceRenderer = Ref<DeformableMeshRenderer>(child.GetBehaviour<DeformableMeshRenderer>());
            return;
        }
    }
    throw NoMatchingElementError("FacePicker: no child of \"" + self.Name() +
                                 "\" has a name beginning with \"Face\"");
}

DeformableMeshRenderer* FacePicker::FaceRenderer() const {
    return _faceRenderer.Get();
}

DeformableMeshRenderer& FacePicker::RequireRenderer() const {
    DeformableMeshRenderer* renderer = _faceRenderer.Get();
    if (renderer == nullptr) {
        throw NoMatchingElementError("FacePicker: \"" + GetSceneObject().Name() + "\" has no face renderer");
    }
    return *renderer;
}

FaceType FacePicker::ActiveFace() const {
    return FaceMesh::ExpressionOf(RequireRenderer().SharedMeshName());
}

void FacePicker::SetFaces(const std::vector<std::string>& meshes) {
    // Built aside because constructing a FaceMesh can raise: if the second of three names is bad,
    // _faceMeshes has not been touched yet.
    std::vector<FaceMesh> faces;
    faces.reserve(meshes.size());
    for (const std::string& mesh : meshes) {
        faces.emplace_back(mesh);
    }
    _faceMeshes = std::move(faces);
}

bool FacePicker::HasFace(FaceType face) const {
    // Lets a caller test first, as FaceMood does, and so avoid the error PickFace raises for an
    // absent face.
    return std::any_of(_faceMeshes.begin(), _faceMeshes.end(),
                       [face](const FaceMesh& m) { return m.Type == face; });
}

void FacePicker::PickFace(FaceType faceType) {
    const auto found = std::find_if(_faceMeshes.begin(), _faceMeshes.end(),
                                    [faceType](const FaceMesh& m) { return m.Type == faceType; });
    // Checked before the renderer, so when both are missing the caller gets FaceNotFoundError.
    if (found == _faceMeshes.end()) {
        throw FaceNotFoundError("Face not found: " + FaceTypeName(faceType) + ".");
    }
    RequireRenderer().SetSharedMesh(found->Mesh);
}

}  // namespace tw
