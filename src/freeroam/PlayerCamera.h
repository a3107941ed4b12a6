#pragma once
// The base of the free-roam orbit cameras: orbit angles, zoom, distance and the aim-point object.

#include "platform/assets/TypeRegistry.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;

/// Keeps the pitch and yaw that pointer movement turns, the zoom that the scroll wheel changes and
/// the orbit distance it gives, and owns "Target_<camera name>", an object that marks the camera's aim
/// point. Derived cameras place themselves.
class PlayerCamera : public Behaviour {
public:
    static constexpr float MIN_DISTANCE = 1.0f;
    static constexpr float MAX_DISTANCE = 10.0f;
    static constexpr float TARGET_DISTANCE = 20.0f;

    /// The aim point: where the aim-point object stands.
    Vec3 Target() const;
    float TargetDistance() const { return TARGET_DISTANCE; }
    void SetPlayer(SceneObject* player) { m_Player = Ref<SceneObject>(player); }
    /// Called once per frame by the input reader with the pointer's movement and the scroll.
    virtual void SetInput(const Vec2& delta, float scroll);

    /* STATE, for tests and debugging */
    const Vec2& Angles() const { return m_Angles; }
    float Distance() const { return m_Distance; }
    float Zoom() const { return m_Zoom; }
    SceneObject* TargetObject() const { return m_Target.Get(); }
    SceneObject* Player() const { return m_Player.Get(); }

    float m_SensitivityX = 0.1f;
    float m_SensitivityY = 0.1f;
    float m_Zoom = 0.5f;
    float m_SensetivityZoom = 0.1f;
    float m_MinAngle = 0.0f;
    float m_MaxAngle = 50.0f;

protected:
    PlayerCamera() = default;
    PlayerCamera(const PlayerCamera&) = default;

    /// Declares the settings every orbit camera shares on a derived camera's type.
    template <class T>
    static void ReflectSettings(TypeBuilder<T>& type);

    void Awake() override;
    void OnDestroy() override;

    Ref<SceneObject> m_Player;
    Ref<SceneObject> m_Target;
    SceneObject* m_Transform = nullptr;
    Vec2 m_Angles{0.0f};
    float m_Distance = 0.0f;
};

template <class T>
void PlayerCamera::ReflectSettings(TypeBuilder<T>& type) {
    type.Field("m_SensitivityX", static_cast<float T::*>(&PlayerCamera::m_SensitivityX))
        .Field("m_SensitivityY", static_cast<float T::*>(&PlayerCamera::m_SensitivityY))
        .Field("m_Zoom", static_cast<float T::*>(&PlayerCamera::m_Zoom))
        .Range(0.0, 1.0)
        .Field("m_SensetivityZoom", static_cast<float T::*>(&PlayerCamera::m_SensetivityZoom))
        .Field("m_MinAngle", static_cast<float T::*>(&PlayerCamera::m_MinAngle))
        .Field("m_MaxAngle", static_cast<float T::*>(&PlayerCamera::m_MaxAngle));
}

}  // namespace tw
