#pragma once
// Flat coloured images on the screen.

#include "platform/math/Math.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiElement.h"

namespace tw {

class TypeRegistry;

/// A screen image of one colour filling its object's UIRect (a curtain, a panel, a button's face),
/// drawn while the behaviour is active and enabled: a rectangle, a circle (an ellipse in a rectangle
/// that is not square) or a rectangle with round corners of `CornerRadius` layout pixels (at most half
/// the shorter side, which makes a pill; 0 picks a quarter of the shorter side). The image turns with
/// its object's rotation about the screen's axis (a diamond from a square), around its centre; the hit
/// test keeps to the unturned rectangle.
///
/// A drawn image with `BlocksPointer` takes a press that lands on it, as a dialog does: the buttons
/// under it are hidden from the pointer and the game behind it never sees the press.
class UIImage : public UiElement {
public:
    UIImage() : UiElement(UiPart::Image) {}

    const Rgba& Color() const { return _color; }
    void SetColor(const Rgba& color) { _color = color; }
    ImageShape Shape() const { return _shape; }
    void SetShape(ImageShape shape) { _shape = shape; }
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    bool BlocksPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool blocks) { _blocksPointer = blocks; }

private:
    friend void RegisterUiTypes(TypeRegistry& registry);

    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    ImageShape _shape = ImageShape::Rect;
    bool _blocksPointer = true;
    float _cornerRadius = 0.0f;
};

}  // namespace tw
