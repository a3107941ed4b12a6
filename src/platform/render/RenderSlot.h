#pragma once
// A drawn component's place in the render world's lists.

namespace tw {

class RenderWorld;

/// Where a component sits in the render world while it is registered. A clone starts unregistered:
/// copying a component never copies its place.
struct RenderSlot {
    RenderWorld* world = nullptr;
    int index = -1;

    RenderSlot() = default;
    RenderSlot(const RenderSlot&) {}
    RenderSlot& operator=(const RenderSlot&) { return *this; }
};

}  // namespace tw
