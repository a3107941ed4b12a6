#pragma once
// Text on the screen.

#include "platform/math/Math.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiElement.h"

#include <string>

namespace tw {

class TypeRegistry;

/// A text laid out in its object's UIRect (a message, a button's caption, the gem total), drawn while
/// the behaviour is active and enabled; it never hides buttons from the pointer.
///
/// The text may carry colour tags, "<#FFF700>LEVEL 1</color>"; text outside any tag takes the label's
/// colour. A line break is "\n"; with `Wrap` a line also breaks before a word that would cross the
/// rectangle's width. The lines are centred vertically in the rectangle. With `AutoFit` the font
/// shrinks, down to a third of its size, until the lines fit the rectangle, and until no more than
/// `MaxLines` of them hold words (0: any number; blank lines do not count). `Outline` (layout pixels)
/// rings the letters in `EffectColor`, and a `Shadow` offset (x right, y up) drops a copy of them in
/// that colour below, so that numbers read on any background.
class UIText : public UiElement {
public:
    UIText() : UiElement(UiPart::Text) {}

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
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool AutoFit() const { return _autoFit; }
    void SetAutoFit(bool autoFit) { _autoFit = autoFit; }
    int MaxLines() const { return _maxLines; }
    void SetMaxLines(int lines) { _maxLines = lines; }
    float Outline() const { return _outline; }
    void SetOutline(float pixels) { _outline = pixels; }
    const Vec2& Shadow() const { return _shadow; }
    void SetShadow(const Vec2& offset) { _shadow = offset; }
    const Rgba& EffectColor() const { return _effectColor; }
    void SetEffectColor(const Rgba& color) { _effectColor = color; }

private:
    friend void RegisterUiTypes(TypeRegistry& registry);

    std::string _text;
    float _fontSize = 32.0f;
    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment _alignment = TextAlignment::Center;
    bool _wrap = true;
    bool _autoFit = false;
    int _maxLines = 0;
    float _outline = 0.0f;
    Vec2 _shadow{0.0f, 0.0f};
    Rgba _effectColor{0.0f, 0.0f, 0.0f, 0.6f};
};

}  // namespace tw
