#pragma once
// The free-roam orbit camera: turns, tilts and zooms around the character and follows it smoothly.

#include "freeroam/PlayerCamera.h"

namespace tw {

class TypeRegistry;

/// Orbits `m_Offset` metres above the character's origin at the orbit distance and angles of the
/// base, travels there after every frame at no more than `m_CameraSpeed`, and looks at that point.
class ThirdPersonCamera final : public PlayerCamera {
public:
    static void Reflect(TypeRegistry& registry);

    void SetInput(const Vec2& delta, float scroll) override;
    /// Travels towards the orbit position, looks at the look point and places the aim point.
    void Move(float deltaTime);

    const Vec3& LookPoint() const { return m_LookPoint; }
    const Vec3& TargetPosition() const { return m_TargetPos; }

    float m_Offset = 1.5f;
    float m_CameraSpeed = 90.0f;

protected:
    void LateUpdate() override;

private:
    Vec3 m_LookPoint{0.0f};
    Vec3 m_TargetPos{0.0f};
};

}  // namespace tw
