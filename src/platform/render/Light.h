#pragma once
// The light that shades the world.

#include "platform/math/Math.h"
#include "platform/render/RenderSlot.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;

/// A directional light, like the sun: it shines along its object's forward axis from infinitely far,
/// so only its rotation matters, not its position.
class Light : public Behaviour {
public:
    const Rgba& Color() const { return _color; }
    void SetColor(const Rgba& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    /// The direction the light travels in, in world space.
    Vec3 Direction() const;

protected:
    /// Joins the render world while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterRenderTypes(TypeRegistry& registry);
    friend class RenderWorld;

    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _intensity = 1.0f;
    RenderSlot _renderSlot;
};

}  // namespace tw
