#pragma once
// The viewpoint the world is drawn from.

#include "platform/math/Math.h"
#include "platform/render/RenderSlot.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;

/// A perspective camera at its object's pose, looking along the object's forward (+z) axis with the
/// object's up (+y) axis up on the screen.
///
/// Its matrices follow the usual drawing conventions: view space has x to the right, y up and the
/// camera looking down −z, and the projection maps the visible depth range to −1..1. Because the world
/// has x right, y up and z forward, the view matrix mirrors z, which turns triangle windings around.
class Camera : public Behaviour {
public:
    /// The camera the game is seen through: the first camera, active and enabled, marked as main, in
    /// the current engine's persistent scene and then in its active scene; null when there is none.
    static Camera* Main();

    bool IsMain() const { return _isMain; }
    void SetIsMain(bool isMain) { _isMain = isMain; }
    /// The vertical field of view, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClip() const { return _near; }
    float FarClip() const { return _far; }
    const Rgba& ClearColor() const { return _clearColor; }

    /// World space to view space; the object's scale is ignored.
    Mat4 ViewMatrix() const;
    /// View space to clip space for a picture `aspect` (width ÷ height) wide.
    Mat4 ProjectionMatrix(float aspect) const;
    /// Where a world point appears on a screen of `screenSize` pixels: x and y in pixels with the
    /// origin at the top-left corner and y downwards (as the pointer reads), z the point's distance in
    /// front of the camera in metres. For a point behind the camera z is negative and x, y mean nothing.
    Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;

protected:
    /// Joins the render world while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterRenderTypes(TypeRegistry& registry);
    friend class RenderWorld;

    bool _isMain = true;
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    Rgba _clearColor{0.53f, 0.75f, 0.92f, 1.0f};
    RenderSlot _renderSlot;
};

}  // namespace tw
