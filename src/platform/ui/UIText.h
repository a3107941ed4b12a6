#pragma once
// Text on the screen.

#include "platform/math/Math.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Behaviour.h"

#include <string>

namespace tw {

class TypeRegistry;

/// A text laid out in its object's UIRect (a message, a button's caption, the gem total), drawn while
/// the behaviour is active and enabled; it never hides buttons from the pointer.
///
/// The text may carry colour tags, "<#FFF700>LEVEL 1</color>"; text outside any tag takes the label's
/// colour. A line break is "\n". The lines are centred vertically in the rectangle.
class UIText : public Behaviour {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// The text without its colour tags: what a reader sees.
    std::string PlainText() const;
    const Rgba& Color() const { return _color; }
    void SetColor(const Rgba& color) { _color = color; }
    /// The height of a line, in pixels.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float pixels) { _fontSize = pixels; }
    TextAlignment Alignment() const { return _alignment; }

private:
    friend void RegisterUiTypes(TypeRegistry& registry);

    std::string _text;
    float _fontSize = 32.0f;
    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment _alignment = TextAlignment::Center;
};

}  // namespace tw
