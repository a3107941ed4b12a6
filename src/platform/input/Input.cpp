/*
 * Queues what a source feeds in and publishes it frame by frame. The feeding methods compare a
 * change with the switch as it will stand after the queue, drop repeats and hand the rest to
 * Queue; BeginFrame then moves the front of the queue into _frame, which the reading methods look
 * at. Axes and taps bypass the queue through pending stores of their own. Values from the bindings
 * sit beside _frame and are combined with it on reading, so _frame stays as the source gave it.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tw {
namespace {

bool IsPointerButton(int button) {
    return button >= 0 && button < POINTER_BUTTON_COUNT;
}

bool IsFinite(Vec2 position) {
    return std::isfinite(position.x) && std::isfinite(position.y);
}

// A Key can hold a value outside the known keys, so callers compare the result with KEY_COUNT
// before indexing.
std::size_t IndexOf(Key key) {
    return static_cast<std::size_t>(key);
}

// Expects a real change: up is set on any release, so a repeated release would read as a second
// one. The feeding methods filter repeats out beforehand.
void Switch(SwitchState& state, bool down) {
    state.held = down;
    state.down = down;
    state.up = !down;
}

}  // namespace

/* READING */

bool Input::GetPointerDown(int button) const {
    return PointerReads(button, &SwitchState::down);
}
bool Input::GetPointer(int button) const {
    return PointerReads(button, &SwitchState::held);
}
bool Input::GetPointerUp(int button) const {
    return PointerReads(button, &SwitchState::up);
}

float Input::GetAxis(std::string_view name) const {
    const auto axis = _frame.axes.find(name);
    const float set = axis != _frame.axes.end() ? axis->second : 0.0f;
    const auto bound = _boundAxes.find(name);
    // The value farther from 0 wins and the source's wins a tie: 0.3 from the source and -0.8 from
    // the bindings read as -0.8.
    if (bound != _boundAxes.end() && std::abs(bound->second) > std::abs(set)) {
        return bound->second;
    }
    return set;
}

bool Input::ButtonReads(std::string_view name, bool SwitchState::*field) const {
    const auto button = _frame.buttons.find(name);
    // A source entry that does not have the flag set falls through to the bindings, so either side
    // can make the button read true.
    if (button != _frame.buttons.end() && button->second.*field) {
        return true;
    }
    const auto bound = _boundButtons.find(name);
    return bound != _boundButtons.end() && bound->second.*field;
}

bool Input::GetButton(std::string_view name) const {
    return ButtonReads(name, &SwitchState::held);
}

bool Input::GetButtonDown(std::string_view name) const {
    return ButtonReads(name, &SwitchState::down);
}

bool Input::GetButtonUp(std::string_view name) const {
    return ButtonReads(name, &SwitchState::up);
}

void Input::SetBoundAxis(std::string_view name, float value) {
    const float finite = std::isfinite(value) ? value : 0.0f;
    // The lookup works on the string_view itself; a std::string is built only when the name is
    // new.
    if (const auto axis = _boundAxes.find(name); axis != _boundAxes.end()) {
        axis->second = finite;
    } else {
        _boundAxes.emplace(std::string(name), finite);
    }
}

void Input::SetBoundButton(std::string_view name, const SwitchState& state) {
    if (const auto button = _boundButtons.find(name); button != _boundButtons.end()) {
        button->second = state;
    } else {
        _boundButtons.emplace(std::string(name), state);
    }
}

bool Input::GetKey(Key key) const {
    return IndexOf(key) < KEY_COUNT && _frame.keys[IndexOf(key)].held;
}
bool Input::GetKeyDown(Key key) const {
    return IndexOf(key) < KEY_COUNT && _frame.keys[IndexOf(key)].down;
}
bool Input::GetKeyUp(Key key) const {
    return IndexOf(key) < KEY_COUNT && _frame.keys[IndexOf(key)].up;
}

void Input::ConsumePointer() {
    _pointerConsumed.fill(true);
}

void Input::ConsumePointer(int button) {
    if (IsPointerButton(button)) {
        _pointerConsumed[static_cast<std::size_t>(button)] = true;
    }
}

std::vector<std::string> Input::TakeButtonTaps() {
    if (_tapsTaken) {
        return {};
    }
    _tapsTaken = true;
    // Returns a copy, so Frame() still shows the taps to a recorder afterwards.
    return _frame.buttonTaps;
}

bool Input::PointerReads(int button, bool SwitchState::*field) const {
    // A negative button becomes a huge index here, but the range check in the next line stops the
    // evaluation before it is used.
    const auto index = static_cast<std::size_t>(button);
    return IsPointerButton(button) && !_pointerConsumed[index] && _frame.pointerButtons[index].*field;
}

/* FEEDING */

void Input::PressPointer(int button, Vec2 position) {
    position = IsFinite(position) ? position : _livePosition;
    if (!IsPointerButton(button) || _pointerHeld[static_cast<std::size_t>(button)]) {
        MovePointer(position);
        return;
    }
    // Records the state after the queue, not the published one, so a press and a release fed
    // between the same two frames are both recognised as changes.
    _pointerHeld[static_cast<std::size_t>(button)] = true;
    Queue({Change::Kind::Pointer, button, {}, true, position});
}

void Input::MovePointer(Vec2 position) {
    if (!IsFinite(position)) {
        return;
    }
    Queue({Change::Kind::Move, 0, {}, false, position});
}

void Input::ReleasePointer(int button, Vec2 position) {
    position = IsFinite(position) ? position : _livePosition;
    if (!IsPointerButton(button) || !_pointerHeld[static_cast<std::size_t>(button)]) {
        MovePointer(position);
        return;
    }
    _pointerHeld[static_cast<std::size_t>(button)] = false;
    Queue({Change::Kind::Pointer, button, {}, false, position});
}

void Input::SetKey(Key key, bool down) {
    const std::size_t index = IndexOf(key);
    // The range check comes first because it guards the array access after it.
    if (index >= KEY_COUNT || _keyHeld[index] == down) {
        return;
    }
    _keyHeld[index] = down;
    Queue({Change::Kind::Key, static_cast<int>(index), {}, down, {}});
}

void Input::SetAxis(std::string_view name, float value) {
    const float finite = std::isfinite(value) ? value : 0.0f;
    const auto axis = _pendingAxes.find(name);
    if (axis != _pendingAxes.end()) {
        axis->second = finite;
    } else {
        _pendingAxes.emplace(std::string(name), finite);
    }
}

void Input::SetButton(std::string_view name, bool down) {
    auto button = _buttonHeld.find(name);
    if (button == _buttonHeld.end()) {
        if (!down) {
            return;  // releasing a button never pressed: nothing to tell
        }
        // The new entry starts as not held, so the comparison below sees this first press as a
        // change.
        button = _buttonHeld.emplace(std::string(name), false).first;
    }
    if (button->second == down) {
        return;
    }
    button->second = down;
    Queue({Change::Kind::Button, 0, std::string(name), down, {}});
}

void Input::TapButton(std::string_view name) {
    _pendingTaps.emplace_back(name);
}

void Input::Queue(Change change) {
    if (change.kind == Change::Kind::Move || change.kind == Change::Kind::Pointer) {
        // Follows the newest fed position, ahead of _frame.pointerPosition, as the fallback for a
        // later press or release without a finite one.
        _livePosition = change.position;
    }
    // Consecutive moves only ever matter by their last position.
    if (change.kind == Change::Kind::Move && !_pending.empty() &&
        _pending.back().kind == Change::Kind::Move) {
        _pending.back().position = change.position;
        return;
    }
    _pending.push_back(std::move(change));
}

void Input::BeginFrame() {
    // Down and up last one frame and are cleared, while held carries over until a change is
    // published.
    for (SwitchState& state : _frame.pointerButtons) {
        state.down = state.up = false;
    }
    for (SwitchState& state : _frame.keys) {
        state.down = state.up = false;
    }
    for (auto& [name, state] : _frame.buttons) {
        state.down = state.up = false;
    }

    // Publish the changes in the order they came, up to the first second change of one switch.
    std::array<bool, POINTER_BUTTON_COUNT> pointerChanged{};
    std::array<bool, KEY_COUNT> keyChanged{};
    // These views point at names inside _pending, which is why the published changes are erased
    // only after the loop.
    std::vector<std::string_view> buttonsChanged;
    // Counts the changes taken. With press, release and move of one button queued, the loop stops
    // at the release with a count of 1; the next frame takes the release and the move.
    std::size_t published = 0;
    for (; published < _pending.size(); ++published) {
        const Change& change = _pending[published];
        const auto index = static_cast<std::size_t>(change.index);
        if (change.kind == Change::Kind::Move) {
            _frame.pointerPosition = change.position;
        } else if (change.kind == Change::Kind::Pointer) {
            if (pointerChanged[index]) {
                break;
            }
            pointerChanged[index] = true;
            Switch(_frame.pointerButtons[index], change.down);
            _frame.pointerPosition = change.position;
            // Only a new press ends the consumption. The release of a consumed press therefore
            // stays hidden from readers too.
            if (change.down) {
                _pointerConsumed[index] = false;
            }
        } else if (change.kind == Change::Kind::Key) {
            if (keyChanged[index]) {
                break;
            }
            keyChanged[index] = true;
            Switch(_frame.keys[index], change.down);
        } else {
            if (std::find(buttonsChanged.begin(), buttonsChanged.end(), change.name) !=
                buttonsChanged.end()) {
                break;
            }
            buttonsChanged.push_back(change.name);
            Switch(_frame.buttons[change.name], change.down);
        }
    }
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(published));

    // Axes do not wait behind queued switches: the last value set before the frame is published at
    // once, and axes not set again keep their old value.
    for (auto& [name, value] : _pendingAxes) {
        _frame.axes.insert_or_assign(name, value);
    }
    _pendingAxes.clear();

    // Replaces the last frame's taps even when there are no new ones, so a tap lasts one frame.
    // The clear puts the moved-from vector into a known empty state.
    _frame.buttonTaps = std::move(_pendingTaps);
    _pendingTaps.clear();
    _tapsTaken = false;
}

}  // namespace tw
