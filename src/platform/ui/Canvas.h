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
/// below it are laid out in pixels of its reference resolution (portrait 540 × 960), scaled to the
/// screen as a phone game does: by the screen's width or its height, whichever keeps the whole
/// reference area in view, so a layout keeps its proportions on every screen. Canvases of a higher sort
/// order are drawn, and hit by the pointer, over those of a lower one; within a canvas, later siblings
/// and deeper children are on top.
class Canvas : public Behaviour {
public:
    static constexpr float REFERENCE_WIDTH = 540.0f;
    static constexpr float REFERENCE_HEIGHT = 960.0f;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int sortOrder) { _sortOrder = sortOrder; }
    const Vec2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vec2& resolution) { _referenceResolution = resolution; }
    /// The whole screen.
    PixelRect ScreenRect() const;
    /// Screen pixels per layout pixel on the current screen.
    float Scale() const;
    /// The scale of a canvas of that reference resolution on a screen of that size.
    static float ScaleFor(const Vec2& referenceResolution, const Vec2& screenSize);

private:
    friend void RegisterUiTypes(TypeRegistry& registry);

    int _sortOrder = 0;
    Vec2 _referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
};

/// The size and place of a UI element, in layout pixels of its canvas (see Canvas).
///
/// An element's centre is its anchor, a point of its parent element's rectangle, plus its local
/// position, x to the right and y UP, in layout pixels; the parent element is the nearest ancestor with
/// a UIRect or a Canvas (a canvas's rectangle is the screen), and the local positions of plain objects
/// in between add up too. The anchor is given in fractions of the parent, x from its left edge and y
/// from its bottom edge: (0.5, 0.5), the default, is its centre and (1, 1) its top-right corner, so a
/// counter anchored there stays in the corner on a screen of any shape. Its size is `Size`, or with
/// `Stretch` its parent element's size plus `Size` (so (0, 0) fills the parent and (−20, −20) leaves a
/// 10-pixel margin all round), centred on the parent's centre plus the local position, whatever the
/// anchor. An element with no parent element is laid out on the whole screen at the reference scale,
/// and one on a canvas's own object covers the screen. Rotation and scale play no part in the layout.
class UIRect : public Behaviour {
public:
    const Vec2& Size() const { return _size; }
    void SetSize(const Vec2& size) { _size = size; }
    bool Stretch() const { return _stretch; }
    void SetStretch(bool stretch) { _stretch = stretch; }
    const Vec2& Anchor() const { return _anchor; }
    void SetAnchor(const Vec2& anchor) { _anchor = anchor; }

    /// Where the element is on the screen now, computed from the hierarchy.
    PixelRect ScreenRect() const;

private:
    friend void RegisterUiTypes(TypeRegistry& registry);

    Vec2 _size{100.0f, 100.0f};
    bool _stretch = false;
    Vec2 _anchor{0.5f, 0.5f};
};

}  // namespace tw
