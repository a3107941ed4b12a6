#pragma once
// Flat tinted images placed in the world.

#include "platform/math/Math.h"
#include "platform/render/RenderSlot.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;

/// A world-space image (a gate's panel, a count bubble's plate) of one colour, drawn in its object's
/// x-y plane, centred on it and seen from both sides, while the behaviour is active and enabled.
class SpriteRenderer : public Behaviour {
public:
    const Rgba& Color() const { return _color; }
    void SetColor(const Rgba& color) { _color = color; }
    /// Width and height in metres, before the object's scale.
    const Vec2& Size() const { return _size; }
    void SetSize(const Vec2& size) { _size = size; }
    ImageShape Shape() const { return _shape; }

protected:
    /// Joins the render world while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterRenderTypes(TypeRegistry& registry);
    friend class RenderWorld;

    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    Vec2 _size{1.0f, 1.0f};
    ImageShape _shape = ImageShape::Rect;
    RenderSlot _renderSlot;
};

}  // namespace tw
