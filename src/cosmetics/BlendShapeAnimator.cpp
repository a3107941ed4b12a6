/*
 * Drives one blend shape weight back and forth from a routine that ends when its renderer is gone.
 * Awake finds the renderer, and Start launches Pulse only if there is one. A leg takes its target
 * and duration when it begins, but reads the curve and the shape index on every frame.
 */
#include "cosmetics/BlendShapeAnimator.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace tw {

void BlendShapeAnimator::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<BlendShapeAnimator>("BlendShapeAnimator")
        .Field("blendShapeIndex", &BlendShapeAnimator::blendShapeIndex)
        .Field("maxBlendShapeValue", &BlendShapeAnimator::maxBlendShapeValue)
        .Field("animationSpeed", &BlendShapeAnimator::animationSpeed)
        .Min(0.0)
        .Field("animationCurve", &BlendShapeAnimator::animationCurve);
}

DeformableMeshRenderer* BlendShapeAnimator::Renderer() const {
    return skinnedMeshRenderer.Get();
}

void BlendShapeAnimator::Awake() {
    SceneObject& self = GetSceneObject();
    DeformableMeshRenderer* renderer = self.GetBehaviour<DeformableMeshRenderer>();
    if (renderer == nullptr) {
        renderer = self.GetBehaviourInChildren<DeformableMeshRenderer>();
    }
    skinnedMeshRenderer = Ref<DeformableMeshRenderer>(renderer);
}

void BlendShapeAnimator::Start() {
    if (!skinnedMeshRenderer) {
        Log::Error("BlendShapeAnimator: no DeformableMeshRenderer on \"" + GetSceneObject().Name() +
                       "\" or its children",
                   this);
        return;
    }
    StartRoutine(Pulse());
}

Routine BlendShapeAnimator::Pulse() {
    for (bool up = true;; up = !up) {
        // One leg: the duration is fixed when the leg starts, and the leg ends on its target exactly.
        const float target = up ? maxBlendShapeValue : 0.0f;
        DeformableMeshRenderer* renderer = skinnedMeshRenderer.Get();
        if (renderer == nullptr) {
            co_return;
        }
        // Starting from the present weight avoids a jump on the first leg: from 30 towards 100, t
        // = 0.5 gives 30 + 0.5 * 70 = 65.
        const float start = renderer->GetBlendShapeWeight(blendShapeIndex);
        // A speed of 2 gives legs of 0.5 s. A speed of 0 gives an infinite duration, so progress
        // stays at 0 and the leg does not end.
        const float duration = 1.0f / animationSpeed;
        float elapsed = 0.0f;
        while (elapsed < duration) {
            // The clamp keeps a curve that overshoots 0 to 1 from pushing the weight past either
            // end of the leg.
            const float t = Math::Clamp01(animationCurve.Evaluate(elapsed / duration));
            renderer->SetBlendShapeWeight(blendShapeIndex, start + t * (target - start));
            elapsed += Time::DeltaTime();
            co_await NextFrame{};
            if ((renderer = skinnedMeshRenderer.Get()) == nullptr) {
                co_return;
            }
        }
        // The last step inside the loop falls short of the full duration, so the target is written
        // here. No wait follows: the next leg starts from this weight in the same frame.
        renderer->SetBlendShapeWeight(blendShapeIndex, target);
    }
}

}  // namespace tw
