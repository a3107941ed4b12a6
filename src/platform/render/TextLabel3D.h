#pragma once
// Text placed in the world.

#include "platform/math/Math.h"
#include "platform/render/RenderSlot.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Behaviour.h"

#include <string>

namespace tw {

class TypeRegistry;

/// A text in the world (a gate's number, a boss's hit points), drawn in its object's x-y plane while the
/// behaviour is active and enabled: its lines are centred vertically on the object and start, centre or
/// end on it by their alignment. It reads correctly from either side of that plane (seen from behind it
/// is not mirrored), so a gate's number and a boss label turned towards the camera both read right.
///
/// The text may carry colour tags, "<#FFF700>LEVEL 1</color>"; text outside any tag takes the label's
/// colour. A line break is "\n".
class TextLabel3D : public Behaviour {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// The text without its colour tags: what a reader sees.
    std::string PlainText() const;
    const Rgba& Color() const { return _color; }
    void SetColor(const Rgba& color) { _color = color; }
    /// The height of a line in metres, before the object's scale.
    float FontSize() const { return _fontSize; }
    TextAlignment Alignment() const { return _alignment; }

protected:
    /// Joins the render world while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterRenderTypes(TypeRegistry& registry);
    friend class RenderWorld;

    std::string _text;
    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _fontSize = 0.5f;
    TextAlignment _alignment = TextAlignment::Center;
    RenderSlot _renderSlot;
};

}  // namespace tw
