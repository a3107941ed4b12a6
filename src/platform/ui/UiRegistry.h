#pragma once
// The drawn and tappable UI components of an engine, which join it when enabled and leave it when
// disabled, and the one order in which they are drawn and hit.

#include <cstdint>
#include <vector>

namespace tw {

class Behaviour;
class Canvas;
class SceneObject;

/// What a registered component is to the screen.
enum class UiPart { Image, Text, Button };

/// One registered component, with the canvas that lays it out.
struct UiEntry {
    Behaviour* component = nullptr;
    UiPart part = UiPart::Image;
    const SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    const SceneObject* canvasObject = nullptr;
};

/// The UI server's list of components. A frame asks for the order once for drawing and once per press
/// for the hit test, so what is drawn on top is what takes the tap.
class UiRegistry {
public:
    /// The registry of the current engine's UI system, or null when it has none.
    static UiRegistry* Current();

    void Add(Behaviour& component, UiPart part);
    void Remove(const Behaviour& component);
    std::size_t Count() const { return _members.size(); }

    /// Calls `visit` with each registered component of the part, in the order they joined, until it
    /// returns true; returns that component, or null.
    template <class Visit>
    Behaviour* FindFirst(UiPart part, const Visit& visit) const {
        for (const Member& member : _members) {
            if (member.part == part && visit(*member.component)) {
                return member.component;
            }
        }
        return nullptr;
    }

    /// The components under an active, enabled canvas (the nearest canvas on the object or above it),
    /// bottom to top: canvases by sort order, at an equal order the persistent scene's first and then
    /// in scene order; within a canvas depth-first in stored order, a parent under its children and an
    /// earlier sibling under a later one; on one object the image under the text under the button.
    const std::vector<UiEntry>& BottomToTop();

private:
    struct Member {
        Behaviour* component;
        UiPart part;
    };

    std::vector<Member> _members;
    std::vector<UiEntry> _ordered;
    std::vector<std::uint32_t> _keys;  // every entry's sort key, flattened
};

}  // namespace tw
