/*
 * Keeps renderers registered with the render world while they are enabled, and tells it when their
 * look changes. Changing a solid shape's mesh name, size or colour, or swapping a shared mesh,
 * raises an edit counter for that world to notice. Blend-shape reads and writes pass through one
 * range check against the count, while the weight list itself may lag behind that count until the
 * next write.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/log/Log.h"
#include "platform/render/MeshLibrary.h"

#include "platform/render/RenderWorld.h"

#include <algorithm>

namespace tw {

void DeformableMeshRenderer::Awake() {
    // Sized once here, so that animating a weight every frame never allocates.
    _blendShapeCount = std::max(_blendShapeCount, MeshLibrary::BlendShapeCountOf(_sharedMesh));
    // Loaded weights keep their values and missing ones start at 0; entries beyond the count are
    // cut off.
    _blendShapeWeights.resize(static_cast<std::size_t>(_blendShapeCount), 0.0f);
}

void DeformableMeshRenderer::SetSharedMesh(std::string meshName) {
    _sharedMesh = std::move(meshName);
    ++_sharedMeshEdits;
    // The maximum lets the count grow but not shrink: going from a mesh with 2 blend shapes to one
    // with 1 leaves it at 2.
    _blendShapeCount = std::max(_blendShapeCount, MeshLibrary::BlendShapeCountOf(_sharedMesh));
}

float DeformableMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!CheckIndex(index, "GetBlendShapeWeight")) {
        return 0.0f;
    }
    const auto at = static_cast<std::size_t>(index);
    // After a swap the list can be shorter than the count, so an index may pass the check and
    // still have no entry.
    return at < _blendShapeWeights.size() ? _blendShapeWeights[at] : 0.0f;
}

void DeformableMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!CheckIndex(index, "SetBlendShapeWeight")) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    if (at >= _blendShapeWeights.size()) {
        _blendShapeWeights.resize(static_cast<std::size_t>(_blendShapeCount), 0.0f);
    }
    _blendShapeWeights[at] = weight;
}

bool DeformableMeshRenderer::CheckIndex(int index, const char* operation) const {
    if (index >= 0 && index < _blendShapeCount) {
        return true;
    }
    Log::Warning(std::string(operation) + ": blend shape " + std::to_string(index) + " is out of range; \"" +
                     _sharedMesh + "\" has " + std::to_string(_blendShapeCount),
                 this);
    return false;
}

void MeshRenderer::SetMesh(std::string mesh) {
    if (mesh != _mesh) {
        _mesh = std::move(mesh);
        ++_shapeEdits;
    }
}

void MeshRenderer::SetColor(const Rgba& color) {
    if (!(color == _color)) {
        _color = color;
        ++_colorEdits;
    }
}

void MeshRenderer::SetSize(const Vec3& size) {
    if (size != _size) {
        _size = size;
        ++_shapeEdits;
    }
}

void MeshRenderer::OnEnable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->Add(*this);
    }
}

void MeshRenderer::OnDisable() {
    // Leaves the world recorded in the slot, since the current one may have changed since
    // enabling.
    if (_renderSlot.world != nullptr) {
        _renderSlot.world->Remove(*this);
    }
}

void DeformableMeshRenderer::OnEnable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->Add(*this);
    }
}

void DeformableMeshRenderer::OnDisable() {
    if (_renderSlot.world != nullptr) {
        _renderSlot.world->Remove(*this);
    }
}

}  // namespace tw
