#pragma once
// Screen layout: the canvas that roots a screen UI and the rectangles of the elements below it.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace tw {

class TypeRegistry;

/// A rectangle of the screen in pixels, origin at the top-left corner and y downwards, as the pointer
/// reads positions.
struct PixelRect {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Center() const { return Vec2(left + width * 0.5f, top + height * 0.5f); }
    /// The left and top edges are inside, the right and bottom ones outside.
    bool Contains(const Vec2& point) const;
    bool operator==(const PixelRect&) const = default;
};

/// The root of a screen UI: it covers the whole screen, whatever its object's pose, and the elements
/// below it are laid out in screen pixels. Canvases of a higher sort order are drawn, and hit by the
/// pointer, over those of a lower one; within a canvas, later siblings and deeper children are on top.
class Canvas : public Behaviour {
public:
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int sortOrder) { _sortOrder = sortOrder; }
    /// The whole screen.
    PixelRect ScreenRect() const;

private:
    friend void RegisterUiTypes(TypeRegistry& registry);

    int _sortOrder = 0;
};

/// The size and place of a UI element, in pixels.
///
/// An element's centre is its parent element's centre plus its local position, x to the right and
/// y UP, in pixels; the parent element is the nearest ancestor with a UIRect or a Canvas (a canvas's
/// centre is the screen's centre), and the local positions of plain objects in between add up too.
/// Its size is `Size`, or with `Stretch` its parent element's size plus `Size` (so (0, 0) fills the
/// parent and (−20, −20) leaves a 10-pixel margin all round). An element with no parent element is
/// laid out on the whole screen, and one on a canvas's own object covers the screen. Rotation and
/// scale play no part in the layout.
class UIRect : public Behaviour {
public:
    const Vec2& Size() const { return _size; }
    void SetSize(const Vec2& size) { _size = size; }
    bool Stretch() const { return _stretch; }
    void SetStretch(bool stretch) { _stretch = stretch; }

    /// Where the element is on the screen now, computed from the hierarchy.
    PixelRect ScreenRect() const;

private:
    friend void RegisterUiTypes(TypeRegistry& registry);

    Vec2 _size{100.0f, 100.0f};
    bool _stretch = false;
};

}  // namespace tw
