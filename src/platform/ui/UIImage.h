#pragma once
// Flat coloured images on the screen.

#include "platform/math/Math.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;

/// A screen image of one colour filling its object's UIRect (a curtain, a panel, a button's face),
/// drawn while the behaviour is active and enabled.
///
/// A drawn image with `BlocksPointer` hides the buttons under it from the pointer, as a dialog hides
/// the menu behind it; it does not take the press itself, which goes on to the game.
class UIImage : public Behaviour {
public:
    const Rgba& Color() const { return _color; }
    void SetColor(const Rgba& color) { _color = color; }
    ImageShape Shape() const { return _shape; }
    bool BlocksPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool blocks) { _blocksPointer = blocks; }

private:
    friend void RegisterUiTypes(TypeRegistry& registry);

    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    ImageShape _shape = ImageShape::Rect;
    bool _blocksPointer = true;
};

}  // namespace tw
