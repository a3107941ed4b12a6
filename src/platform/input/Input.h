#pragma once
// What the player's finger, mouse and keyboard do during a frame, and the calls that feed it.

#include "platform/input/Key.h"
#include "platform/math/Math.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// Pointer buttons: 0 is the primary one (the left mouse button, or the finger on a touch screen),
/// 1 the secondary and 2 the middle one.
inline constexpr int POINTER_BUTTON_COUNT = 3;

/// One switch of the input (a pointer button, a key or a named button) as one frame sees it.
struct SwitchState {
    bool held = false;  // down during the frame
    bool down = false;  // went down as the frame began
    bool up = false;    // went up as the frame began

    bool operator==(const SwitchState&) const = default;
};

/// The whole input of one frame as its source gave it, before anything consumed a part of it.
struct InputFrame {
    Vec2 pointerPosition{0.0f, 0.0f};
    std::array<SwitchState, POINTER_BUTTON_COUNT> pointerButtons{};
    std::array<SwitchState, KEY_COUNT> keys{};
    std::map<std::string, float, std::less<>> axes;           // every axis ever set
    std::map<std::string, SwitchState, std::less<>> buttons;  // every named button ever pressed
    std::vector<std::string> buttonTaps;                      // UI buttons tapped by name, in order

    bool operator==(const InputFrame&) const = default;
};

/// The input state that game code reads during a frame, fed by a source between frames.
///
/// A source (the window, a script) calls the feeding operations at any time between two frames; the
/// frame loop then calls BeginFrame, which turns those changes into the state that the whole frame
/// reads, so every reader in a frame sees the same thing however the changes arrived.
///
/// No change is ever lost or merged away: each switch takes at most one change per frame, and a
/// second change of the same switch waits, with every change fed after it, for the next frame. So a
/// tap that went down and up between two frames reads as went-down-and-held in one frame and as
/// went-up in the next: the game always sees a press in the frame it starts and for at least one
/// frame, and the pointer position of that frame is where the finger was before it lifted.
///
/// Pointer positions are in pixels of the window's drawing area, origin at its top-left corner, x to
/// the right and y downwards. There is one pointer; all its buttons share its position. Axes keep
/// their value until they are set again, so a source that reports a movement per frame (the mouse's
/// "Mouse X") sets it every frame, to 0 when nothing moved. Unknown axes read 0 and unknown buttons
/// read as not held.
class Input {
public:
    /* READING, during a frame */

    /// Whether the pointer button went down as this frame began.
    bool GetPointerDown(int button) const;
    /// Whether the pointer button is held during this frame.
    bool GetPointer(int button) const;
    /// Whether the pointer button went up as this frame began.
    bool GetPointerUp(int button) const;
    /// In pixels, origin top-left, y down; where the pointer was last seen, pressed or not.
    Vec2 PointerPosition() const { return _frame.pointerPosition; }

    float GetAxis(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;

    /// The UI takes a press that landed on it, because a tap on a panel is not a drag for the game:
    /// from now on the pointer button reads as neither down, held nor up, until it is pressed again.
    /// Without a button, every pointer button is taken so. The position still reads as usual.
    void ConsumePointer();
    void ConsumePointer(int button);

    /// The UI buttons that the source tapped by their object's name for this frame, in order. The
    /// first call in a frame returns them, later calls of the same frame return none.
    std::vector<std::string> TakeButtonTaps();

    /// This frame's whole state, unaffected by ConsumePointer and TakeButtonTaps (a recorder reads it).
    const InputFrame& Frame() const { return _frame; }

    /* FEEDING, between frames */

    /// Pressing a button that is already held only moves the pointer; buttons outside
    /// [0, POINTER_BUTTON_COUNT) only move it too. A position that is not finite is ignored: a press
    /// or release with one happens where the pointer last was.
    void PressPointer(int button, Vec2 position);
    void MovePointer(Vec2 position);
    /// Releasing a button that is not held only moves the pointer.
    void ReleasePointer(int button, Vec2 position);
    /// Setting a key to the state it already has (as a key's auto-repeat does) changes nothing.
    void SetKey(Key key, bool down);
    /// A value that is not finite is taken as 0, so it never reaches the game's arithmetic.
    void SetAxis(std::string_view name, float value);
    void SetButton(std::string_view name, bool down);
    /// A tap on the UI button whose scene object has this name (scripted runs use it).
    void TapButton(std::string_view name);

    /* BOUND AXES, during a frame */

    /// The value that the project's bindings give a named axis this frame (see InputAxes). Reading the
    /// axis gives whichever of this and the value a source set is farther from 0.
    void SetBoundAxis(std::string_view name, float value);
    /// Whether the bindings hold a named button this frame; reading it gives held when either the
    /// bindings or a source hold it (and down/up as the bindings or the source had them change).
    void SetBoundButton(std::string_view name, const SwitchState& state);

    /// Starts a frame: publishes the changes fed since the last one (see the class comment).
    void BeginFrame();

private:
    // One change of a switch or a move of the pointer, in the order the source fed them.
    struct Change {
        enum class Kind { Pointer, Move, Key, Button };

        Kind kind = Kind::Move;
        int index = 0;     // pointer button or key
        std::string name;  // named button
        bool down = false;
        Vec2 position{0.0f, 0.0f};
    };

    bool PointerReads(int button, bool SwitchState::*field) const;
    bool ButtonReads(std::string_view name, bool SwitchState::*field) const;
    void Queue(Change change);

    InputFrame _frame;
    std::vector<Change> _pending;
    // Each switch as it stands after every pending change, so a repeated press is recognised.
    std::array<bool, POINTER_BUTTON_COUNT> _pointerHeld{};
    std::array<bool, KEY_COUNT> _keyHeld{};
    std::map<std::string, bool, std::less<>> _buttonHeld;
    Vec2 _livePosition{0.0f, 0.0f};  // where the last pending change left the pointer
    std::map<std::string, float, std::less<>> _pendingAxes;
    std::vector<std::string> _pendingTaps;
    std::array<bool, POINTER_BUTTON_COUNT> _pointerConsumed{};
    bool _tapsTaken = false;
    // Derived from this frame's state by the bindings; never recorded, since they follow from it.
    std::map<std::string, float, std::less<>> _boundAxes;
    std::map<std::string, SwitchState, std::less<>> _boundButtons;
};

}  // namespace tw
