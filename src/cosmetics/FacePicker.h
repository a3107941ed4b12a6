#pragma once
// Puts on a character the face mesh of a chosen expression.

#include "cosmetics/FaceMesh.h"
#include "platform/scene/Behaviour.h"

#include <string>
#include <vector>

namespace tw {

class DeformableMeshRenderer;
class TypeRegistry;

/// Holds the face meshes a character can wear, each tagged with its expression, and swaps the mesh of
/// the face renderer: the DeformableMeshRenderer of the first direct child whose name begins with
/// "Face". Unlike the game's other behaviours it raises its errors to the caller (see FaceErrors.h);
/// only its own first-frame search, which no caller awaits, logs its error instead.
class FacePicker final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    /// The expression of the mesh the face renderer shows now, by the face-name rule; the list of faces
    /// is not consulted. Raises NoMatchingElementError without a face renderer.
    FaceType ActiveFace() const;
    /// Replaces the faces by one per mesh, in order; on a name that breaks the face-name rule it raises
    /// and the faces stay as they were.
    void SetFaces(const std::vector<std::string>& meshes);
    bool HasFace(FaceType face) const;
    /// Shows the first face of that expression. Raises FaceNotFoundError ("Face not found: Happy.")
    /// when there is none, and NoMatchingElementError without a face renderer; the face stays as it was.
    void PickFace(FaceType faceType);

    const std::vector<FaceMesh>& Faces() const { return _faceMeshes; }
    DeformableMeshRenderer* FaceRenderer() const;
    /// Looks for the face renderer again; raises NoMatchingElementError when no direct child's name
    /// begins with "Face" (the renderer then stays unset).
    void ValidateFields();

protected:
    void Start() override;

private:
    DeformableMeshRenderer& RequireRenderer() const;

    std::vector<FaceMesh> _faceMeshes;
    Ref<DeformableMeshRenderer> _faceRenderer;
};

}  // namespace tw
