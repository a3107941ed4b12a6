#include "platform/ui/UiTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace tw {

void RegisterUiTypes(TypeRegistry& registry) {
    if (registry.Find<Canvas>() != nullptr) {
        return;
    }
    registry.AddBehaviour<Canvas>("Canvas").Field("_sortOrder", &Canvas::_sortOrder);
    registry.AddBehaviour<UIRect>("UIRect")
        .Field("_size", &UIRect::_size)
        .Field("_stretch", &UIRect::_stretch);
    registry.AddBehaviour<UIImage>("UIImage")
        .Field("_color", &UIImage::_color)
        .Field("_shape", &UIImage::_shape)
        .Field("_blocksPointer", &UIImage::_blocksPointer);
    registry.AddBehaviour<UIText>("UIText")
        .Field("_text", &UIText::_text)
        .Field("_fontSize", &UIText::_fontSize)
        .Min(1.0)
        .Field("_color", &UIText::_color)
        .Field("_alignment", &UIText::_alignment);
    registry.AddBehaviour<UIButton>("UIButton")
        .Field("_interactable", &UIButton::_interactable)
        .Field("_onClick", &UIButton::_onClick);
}

}  // namespace tw
