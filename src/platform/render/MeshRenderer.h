#pragma once
// Meshes that the renderer draws at their scene object's pose: generated shapes and deformable meshes.

#include "platform/math/Math.h"
#include "platform/render/RenderSlot.h"
#include "platform/scene/Behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

class TypeRegistry;

/// A solid shape generated in code, drawn in one colour while the behaviour is active and enabled.
///
/// The shape is named: "box", "sphere", "head" (a sphere that stays smooth for a face decal),
/// "capsule", "cylinder", "cone", "panel" (a thin box) or "quad" (a one-sided square). `Size` is its extent
/// in metres along x, y and z before the object's scale; round shapes are built of `Segments` sides.
class MeshRenderer : public Behaviour {
public:
    const std::string& Mesh() const { return _mesh; }
    void SetMesh(std::string mesh);
    const Rgba& Color() const { return _color; }
    void SetColor(const Rgba& color);
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size);
    int Segments() const { return _segments; }

protected:
    /// Joins the render world while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterRenderTypes(TypeRegistry& registry);
    friend class RenderWorld;

    // First, beside the behaviour's own flags: switching a man off reads only that of each part.
    RenderSlot _renderSlot;
    // Count the changes of the shape's name and size (the sides come from the file alone) and of the
    // colour, so that the render world notices one without reading them every frame.
    std::uint32_t _shapeEdits = 0;
    std::uint32_t _colorEdits = 0;
    std::string _mesh = "box";
    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    Vec3 _size{1.0f, 1.0f, 1.0f};
    int _segments = 16;
};

/// A mesh shared by name (a face, a body) that blend-shape weights deform; the mesh can be swapped
/// for another one while the weights stay.
///
/// Weights are indexed 0 to BlendShapeCount() − 1, usually in 0..100; an index outside that range is
/// logged as a warning and otherwise ignored (reading it gives 0). The count is the file's, or the
/// shared mesh's own when that has more (a face has 2: blink and mouth open; "Prop_Blob" has 1).
class DeformableMeshRenderer : public Behaviour {
public:
    const std::string& SharedMeshName() const { return _sharedMesh; }
    /// Swaps the mesh; the weights stay, and grow to the new mesh's blend shapes if it has more.
    void SetSharedMesh(std::string meshName);
    const Rgba& Color() const { return _color; }
    void SetColor(const Rgba& color) { _color = color; }

    int BlendShapeCount() const { return _blendShapeCount; }
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

protected:
    /// Joins the render world while active and enabled.
    void OnEnable() override;
    void OnDisable() override;
    void Awake() override;

private:
    friend void RegisterRenderTypes(TypeRegistry& registry);
    friend class RenderWorld;

    bool CheckIndex(int index, const char* operation) const;

    RenderSlot _renderSlot;              // first, as in MeshRenderer
    std::uint32_t _sharedMeshEdits = 0;  // counts SetSharedMesh calls, for the render world
    std::string _sharedMesh;
    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    int _blendShapeCount = 0;
    std::vector<float> _blendShapeWeights;  // as many as the count once awake; a file may give fewer
};

}  // namespace tw
