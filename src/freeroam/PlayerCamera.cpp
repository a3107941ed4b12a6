/*
 * Turns pointer and scroll deltas into limited orbit angles, a zoom and a distance, and owns the
 * object marking the aim point. Awake creates that object, derived cameras position it, and
 * OnDestroy removes it.
 */
#include "freeroam/PlayerCamera.h"

#include "platform/scene/Scene.h"

#include <algorithm>

namespace tw {

void PlayerCamera::Awake() {
    m_Transform = &GetSceneObject();
    Scene* scene = m_Transform->GetScene();
    if (scene == nullptr) {
        return;
    }
    SceneObject& target = scene->CreateObject("Target_" + m_Transform->Name());
    // Made a sibling of the camera, not a child, so the camera's own movement does not drag it
    // along.
    if (SceneObject* parent = m_Transform->Parent()) {
        target.SetParent(parent, false);
    }
    m_Target = Ref<SceneObject>(&target);
}

void PlayerCamera::OnDestroy() {
    // The aim point lives as long as its camera.
    if (SceneObject* target = m_Target.Get(); target != nullptr && target->GetScene() != nullptr) {
        target->GetScene()->Destroy(*target);
    }
}

Vec3 PlayerCamera::Target() const {
    const SceneObject* target = m_Target.Get();
    return target != nullptr ? target->Position() : Vec3(0.0f);
}

void PlayerCamera::SetInput(const Vec2& delta, float scroll) {
    // With a sensitivity of 0.1, a delta of 0.1 turns 3.6 degrees.
    m_Angles.x += delta.y * m_SensitivityY * 360.0f;
    m_Angles.y += delta.x * m_SensitivityX * 360.0f;
    m_Angles.x = std::max(std::min(m_Angles.x, m_MaxAngle), m_MinAngle);  // the lower bound wins
    m_Zoom = std::clamp(m_Zoom + m_SensetivityZoom * scroll, 0.0f, 1.0f);
    // Zooming in shortens the orbit: zoom 0 gives 10, 0.5 gives 5.5 and 1 gives 1.
    m_Distance = MIN_DISTANCE + (1.0f - m_Zoom) * (MAX_DISTANCE - MIN_DISTANCE);
}

}  // namespace tw
