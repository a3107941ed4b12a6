/*
 * Works out where canvases and UI rectangles lie on the screen, in pixels from the top-left corner
 * with y down. A rectangle climbs its parents to the nearest canvas or other rectangle, then
 * applies anchor, offset and size at the canvas scale. Nothing is cached, so moves and screen
 * changes show at the next call.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace tw {
namespace {

PixelRect WholeScreen() {
    const Vec2 size = Screen::Size();
    return PixelRect{0.0f, 0.0f, size.x, size.y};
}

// The scale of the canvas that lays the object out, or the reference scale when none does.
float LayoutScale(const SceneObject& object) {
    for (const SceneObject* above = &object; above != nullptr; above = above->Parent()) {
        if (const Canvas* canvas = above->GetBehaviour<Canvas>()) {
            return canvas->Scale();
        }
    }
    return Canvas::ScaleFor(Vec2(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT), Screen::Size());
}

}  // namespace

bool PixelRect::Contains(const Vec2& point) const {
    // Right and bottom edges are excluded, so a point on the border of two adjoining boxes belongs
    // to one.
    return point.x >= left && point.x < left + width && point.y >= top && point.y < top + height;
}

PixelRect Canvas::ScreenRect() const {
    return WholeScreen();
}

float Canvas::Scale() const {
    return ScaleFor(_referenceResolution, Screen::Size());
}

float Canvas::ScaleFor(const Vec2& referenceResolution, const Vec2& screenSize) {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    // Match the width on a screen taller than the reference, the height on a wider one.
    return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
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
            // The climb ends here because this rectangle already includes the offsets above it.
            parent = rect->ScreenRect();
            break;
        }
        offset += Vec2(above->LocalPosition().x, above->LocalPosition().y);
    }
    const float scale = LayoutScale(self);
    // When stretched, the size is a difference from the parent's: -20 at scale 2 leaves 960 of
    // 1000.
    const Vec2 size = _stretch ? Vec2(parent.width, parent.height) + _size * scale : _size * scale;
    // Local y points up, screen y down; so does the anchor's.
    const Vec2 anchor = _stretch ? parent.Center()
                                 : Vec2(parent.left + parent.width * _anchor.x,
                                        parent.top + parent.height * (1.0f - _anchor.y));
    // With scale 2, anchor y 1 and a parent top of 0, a local y of -100 puts the centre at 200.
    const Vec2 center = anchor + Vec2(offset.x, -offset.y) * scale;
    return PixelRect{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace tw
