/*
 * Orbits the player at the angles and distance kept by the base class. SetInput works out the look
 * point and the position to reach; LateUpdate then moves the camera towards that position at a
 * limited speed, turns it to the look point and places the aim point ahead of it.
 */
#include "freeroam/ThirdPersonCamera.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace tw {

void ThirdPersonCamera::Reflect(TypeRegistry& registry) {
    auto type = registry.AddBehaviour<ThirdPersonCamera>("ThirdPersonCamera");
    ReflectSettings(type);
    type.Field("m_Offset", &ThirdPersonCamera::m_Offset)
        .Field("m_CameraSpeed", &ThirdPersonCamera::m_CameraSpeed)
        .Min(0.0);
}

void ThirdPersonCamera::SetInput(const Vec2& delta, float scroll) {
    PlayerCamera::SetInput(delta, scroll);
    const Quat rotation = Math::FromEulerDegrees(Vec3(m_Angles.x, m_Angles.y, 0.0f));
    const SceneObject* player = m_Player.Get();
    m_LookPoint = (player != nullptr ? player->Position() : Vec3(0.0f)) + Vec3(0.0f, 1.0f, 0.0f) * m_Offset;
    // Backs away from the look point along the view direction: with both angles 0 and a distance
    // of 5.5, the goal lies 5.5 behind it on the z axis.
    m_TargetPos = m_LookPoint + rotation * Vec3(0.0f, 0.0f, -m_Distance);
}

void ThirdPersonCamera::LateUpdate() {
    Move(Time::DeltaTime());
}

void ThirdPersonCamera::Move(float deltaTime) {
    SceneObject& camera = *m_Transform;
    const Vec3 toTarget = m_TargetPos - camera.Position();
    const float travel = m_CameraSpeed * deltaTime;
    // Snaps to the goal when this step would pass it, which prevents swinging back and forth
    // around it. At speed 5 and 0.02 seconds the step is 0.1, so a goal 0.05 away is reached
    // exactly. Comparing squares spares a square root.
    if (travel * travel > Math::SqrMagnitude(toTarget)) {
        camera.SetPosition(m_TargetPos);
    } else {
        camera.SetPosition(camera.Position() + Math::NormalizedOrZero(toTarget) * travel);
    }
    const Vec3 look = m_LookPoint - camera.Position();
    if (Math::SqrMagnitude(look) > 0.0f) {  // standing on the look point leaves the view as it was
        camera.SetRotation(Math::LookRotation(look, Vec3(0.0f, 1.0f, 0.0f)));
    }
    // Placed last because it depends on the new position and rotation; MovePlayerInput reads it as
    // the mover's target.
    if (SceneObject* target = m_Target.Get()) {
        target->SetPosition(camera.Position() + camera.Forward() * TARGET_DISTANCE);
    }
}

}  // namespace tw
