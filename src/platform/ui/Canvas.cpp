#include "platform/ui/Canvas.h"

#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"

namespace tw {
namespace {

PixelRect WholeScreen() {
    const Vec2 size = Screen::Size();
    return PixelRect{0.0f, 0.0f, size.x, size.y};
}

}  // namespace

bool PixelRect::Contains(const Vec2& point) const {
    return point.x >= left && point.x < left + width && point.y >= top && point.y < top + height;
}

PixelRect Canvas::ScreenRect() const {
    return WholeScreen();
}

PixelRect UIRect::ScreenRect() const {
    const SceneObject& self = GetSceneObject();
    if (self.GetBehaviour<Canvas>() != nullptr) {
        return WholeScreen();
    }
    Vec2 offset(self.LocalPosition().x, self.LocalPosition().y);
    PixelRect parent = WholeScreen();
    for (const SceneObject* above = self.Parent(); above != nullptr; above = above->Parent()) {
        if (const Canvas* canvas = above->GetBehaviour<Canvas>()) {
            parent = canvas->ScreenRect();
            break;
        }
        if (const UIRect* rect = above->GetBehaviour<UIRect>()) {
            parent = rect->ScreenRect();
            break;
        }
        offset += Vec2(above->LocalPosition().x, above->LocalPosition().y);
    }
    const Vec2 size = _stretch ? Vec2(parent.width, parent.height) + _size : _size;
    // Local y points up, screen y down.
    const Vec2 center = parent.Center() + Vec2(offset.x, -offset.y);
    return PixelRect{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace tw
