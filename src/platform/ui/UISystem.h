#pragma once
// The server that turns pointer presses and scripted taps into button clicks.

#include "platform/engine/EngineSystem.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/UiRegistry.h"

#include <string_view>

namespace tw {

class UIButton;

/// Clicks the screen's buttons at the start of every frame, before the game reads the input.
///
/// When a pointer button goes down over an element that takes the pointer (a button, even one that
/// cannot be clicked now, or an image that blocks the pointer: a panel's background, a curtain), the
/// UI takes that button's whole press (Input::ConsumePointer), so the game never sees it as a drag,
/// neither its moves nor its release. When the primary button went down over a button that can be
/// clicked and comes up over the same button, still clickable, the button is clicked. A press where
/// no such element is, is left to the game. Only the topmost element under the pointer counts: see
/// ButtonAt. A scripted tap clicks the first active, enabled and
/// interactable button, persistent scene first, whose object has the tap's name; a tap that names
/// no such button is logged as a warning. It works on the scenes and the input of the current engine,
/// whose frame loop settles the input before BeginFrame.
class UISystem final : public EngineSystem {
public:
    void BeginFrame() override;

    /// The button that a press at `point` (pixels, top-left origin, y down) would take, or null.
    ///
    /// The canvases are tried from the highest sort order down (at an equal order, the one later in
    /// the scenes first, the persistent scene counting as earlier), and in a canvas the topmost element
    /// under the point decides: a later sibling is over an earlier one and a child over its parent. An
    /// element is hit by the point when it lies in its UIRect and it carries an enabled UIButton or an
    /// enabled UIImage that blocks the pointer. The press goes to the nearest button on that element
    /// or above it, if that button can be clicked; otherwise nobody below gets it either.
    UIButton* ButtonAt(const Vec2& point) const;
    /// Whether a press at `point` lands on the UI (some element there takes the pointer), and so never
    /// reaches the game.
    bool TakesPointerAt(const Vec2& point) const;
    /// The button that took the press now held, or null.
    UIButton* PressedButton() const;
    /// The images, texts and buttons that are active and enabled now, with the order in which the
    /// painter draws them and ButtonAt hits them.
    UiRegistry& Elements() { return _elements; }

private:
    const UiEntry* ElementAt(const Vec2& point) const;
    void ClickTappedButtons();
    void FollowPointer();
    UIButton* FindTappable(std::string_view name) const;

    Ref<UIButton> _pressed;
    mutable UiRegistry _elements;
};

}  // namespace tw
