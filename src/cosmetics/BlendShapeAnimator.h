#pragma once
// Pulses one blend shape of a deformable mesh for ever.

#include "platform/animation/Curve.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class DeformableMeshRenderer;
class TypeRegistry;

/// Runs the weight of blend shape `blendShapeIndex` from where it is up to `maxBlendShapeValue`, then
/// down to 0, and so on, each leg lasting 1 / `animationSpeed` seconds of game time and eased by
/// `animationCurve`. The renderer is the object's own, or else the first one on an active descendant.
class BlendShapeAnimator final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    DeformableMeshRenderer* Renderer() const;

    int blendShapeIndex = 0;
    float maxBlendShapeValue = 100.0f;
    float animationSpeed = 1.0f;
    Curve animationCurve = Curve::EaseInOut();

protected:
    void Awake() override;
    void Start() override;

private:
    /// Legs towards the maximum and towards 0, by turns, for ever.
    Routine Pulse();

    Ref<DeformableMeshRenderer> skinnedMeshRenderer;
};

}  // namespace tw
