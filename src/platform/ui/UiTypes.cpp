/*
 * Adds the five screen UI components to the type table, each under its own name and with pointers
 * to the members behind its fields. One function does it, with one call chain per component.
 */
#include "platform/ui/UiTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace tw {

void RegisterUiTypes(TypeRegistry& registry) {
    // Canvas stands for the whole set: it is added first below, so finding it is taken to mean
    // that an earlier call has run.
    if (registry.Find<Canvas>() != nullptr) {
        return;
    }
    registry.AddBehaviour<Canvas>("Canvas")
        .Field("_sortOrder", &Canvas::_sortOrder)
        .Field("_referenceResolution", &Canvas::_referenceResolution);
    registry.AddBehaviour<UIRect>("UIRect")
        .Field("_size", &UIRect::_size)
        .Field("_stretch", &UIRect::_stretch)
        .Field("_anchor", &UIRect::_anchor);
    registry.AddBehaviour<UIImage>("UIImage")
        .Field("_color", &UIImage::_color)
        .Field("_shape", &UIImage::_shape)
        .Field("_blocksPointer", &UIImage::_blocksPointer)
        .Field("_cornerRadius", &UIImage::_cornerRadius)
        .Min(0.0);
    // Each Min bounds the field named just before it (_fontSize from 1, _maxLines and _outline
    // from 0), so a new Field must not go between the two.
    registry.AddBehaviour<UIText>("UIText")
        .Field("_text", &UIText::_text)
        .Field("_fontSize", &UIText::_fontSize)
        .Min(1.0)
        .Field("_color", &UIText::_color)
        .Field("_alignment", &UIText::_alignment)
        .Field("_wrap", &UIText::_wrap)
        .Field("_autoFit", &UIText::_autoFit)
        .Field("_maxLines", &UIText::_maxLines)
        .Min(0)
        .Field("_outline", &UIText::_outline)
        .Min(0.0)
        .Field("_shadow", &UIText::_shadow)
        .Field("_effectColor", &UIText::_effectColor);
    registry.AddBehaviour<UIButton>("UIButton")
        .Field("_interactable", &UIButton::_interactable)
        .Field("_onClick", &UIButton::_onClick);
}

}  // namespace tw
