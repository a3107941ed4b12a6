#pragma once
// The project's input bindings: named axes and buttons made from keys, the pointer and device axes.

#include "platform/assets/Codecs.h"
#include "platform/engine/EngineSystem.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/math/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace tw {

class AssetDatabase;
class LoadErrors;

/// One named axis and what feeds it. Its value each frame is whichever source is farthest from 0.
struct NamedAxisBinding {
    enum class PointerPart { None, X, Y };

    std::string name;
    std::vector<Key> positive;  // keys that push the value to +1
    std::vector<Key> negative;  // keys that push it to −1
    float sensitivity = 3.0f;   // units per second towards a held key's value; 0 jumps there at once
    float gravity = 3.0f;       // units per second back to 0 once the keys are let go; 0 at once
    bool snap = true;           // reversing jumps to 0 first
    PointerPart stick = PointerPart::None;  // a part of the touch stick (left half of the screen)
    PointerPart drag = PointerPart::None;   // a part of the orbit drag (right half, or the orbit button)
    float dragScale = 0.01f;                // per pixel of drag; y counts upwards
    std::string device;                     // an axis a device source sets (the mouse wheel: "Wheel")
    float deviceScale = 1.0f;
};

/// One named button, held by its keys or, with `tap`, for one frame by a quick tap on the orbit half of
/// the screen (a touch screen's jump).
struct NamedButtonBinding {
    std::string name;
    std::vector<Key> keys;
    bool tap = false;
};

/// The bindings file, "input.json" of the data folder.
struct InputBindings {
    std::vector<NamedAxisBinding> axes;
    std::vector<NamedButtonBinding> buttons;
    float stickRadius = 80.0f;  // pixels of finger travel for a full stick
    int orbitButton = 1;        // the pointer button that orbits wherever it is pressed
    float tapSeconds = 0.25f;   // a press on the orbit half shorter than this, that moved less than
    float tapTravel = 12.0f;    // this many pixels, is a tap

    /// Reads "input.json"; a project without one has no bindings. A bad file gives errors and nothing.
    static std::optional<InputBindings> Load(AssetDatabase& assets, LoadErrors& errors);
    static std::optional<InputBindings> Parse(const Json& json, const std::string& file, LoadErrors& errors);
};

/// Evaluates the bindings once a frame, after the input is settled and the UI has taken its taps, and
/// gives the input the bound values (Input::SetBoundAxis, SetBoundButton).
///
/// Touch fallback, with the mouse acting as a finger: a press on the left half of the screen starts a
/// virtual stick at the press point (a full stick is `stickRadius` pixels away, up is forward); a press
/// on the right half, or the orbit button anywhere, drags the orbit axes.
class InputAxes final : public EngineSystem {
public:
    explicit InputAxes(InputBindings bindings);

    void BeginFrame() override;
    /// The same step on a given input and frame time, for tests.
    void Evaluate(Input& input, float deltaTime, float screenWidth);

    const InputBindings& Bindings() const { return _bindings; }

private:
    void TrackPointer(const Input& input, float deltaTime, float screenWidth);
    float KeyValue(const Input& input, const NamedAxisBinding& axis, float& value, float deltaTime) const;
    float PointerValue(const NamedAxisBinding& axis) const;

    InputBindings _bindings;
    std::vector<float> _keyValues;  // the smoothed key part of each axis
    std::vector<SwitchState> _buttonStates;
    bool _stickActive = false;
    bool _orbitActive = false;
    Vec2 _stickOrigin{0.0f};
    Vec2 _stick{0.0f};
    Vec2 _lastPointer{0.0f};
    Vec2 _drag{0.0f};
    float _pressTime = 0.0f;  // seconds the primary press on the orbit half has lasted
    float _pressTravel = 0.0f;
    bool _tapped = false;  // this frame ended a tap
};

}  // namespace tw
