/*
 * Reads the project's input bindings and works out named axes and buttons from keys, pointer and
 * device axes. Load and Parse build the bindings and record problems by JSON path. Evaluate runs
 * TrackPointer first, because the stick, drag and tap state it leaves behind is what PointerValue
 * and the button loop use. The results go back into Input as bound values, where reading mixes
 * them with what the source set. Key ramps and button states persist between frames in lists that
 * run parallel to the bindings, so an index means the same entry in both.
 */
#include "platform/input/InputAxes.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadErrors.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tw {
namespace {

constexpr const char* BINDINGS_FILE = "input.json";
constexpr int PRIMARY = 0;

/// Reads the fields of one binding object; every problem is recorded with its JSON path.
class Reader {
public:
    Reader(const std::string& file, LoadErrors& errors) : _file(file), _errors(errors) {}

    // A missing field leaves `out` as it is. A bad entry is recorded under its own index, such as
    // /axes/0/positive/2, and skipped, while the valid names around it are still added.
    void Keys(const Json& object, const char* key, const std::string& path, std::vector<Key>& out) {
        if (!object.contains(key)) {
            return;
        }
        const Json& list = object[key];
        if (!list.is_array()) {
            Fail(path + "/" + key, "an array of key names");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::optional<Key> found =
                list[i].is_string() ? KeyFromName(list[i].get<std::string>()) : std::nullopt;
            if (found) {
                out.push_back(*found);
            } else {
                Fail(path + "/" + key + "/" + std::to_string(i), "a key name such as \"LeftShift\"");
            }
        }
    }

    // On a missing or rejected value `out` keeps what it held, which is the binding's default. The
    // message shows `min` cut to a whole number, so minimums should be whole.
    void Number(const Json& object, const char* key, const std::string& path, float& out, float min) {
        if (!object.contains(key)) {
            return;
        }
        if (!object[key].is_number() || object[key].get<double>() < min) {
            Fail(path + "/" + key, "a number of at least " + std::to_string(static_cast<int>(min)));
            return;
        }
        out = object[key].get<float>();
    }

    void Part(const Json& object, const char* key, const std::string& path,
              NamedAxisBinding::PointerPart& out) {
        if (!object.contains(key)) {
            return;
        }
        const Json& value = object[key];
        // A value that is not a string simply equals neither letter and ends up in the error
        // branch.
        if (value == "x") {
            out = NamedAxisBinding::PointerPart::X;
        } else if (value == "y") {
            out = NamedAxisBinding::PointerPart::Y;
        } else {
            Fail(path + "/" + key, "\"x\" or \"y\"");
        }
    }

    void Text(const Json& object, const char* key, const std::string& path, std::string& out) {
        if (!object.contains(key)) {
            return;
        }
        if (!object[key].is_string()) {
            Fail(path + "/" + key, "a name");
            return;
        }
        out = object[key].get<std::string>();
    }

    // Catches misspelt fields, which would otherwise be skipped silently because missing fields
    // are allowed.
    void OnlyKeys(const Json& object, const std::string& path, std::initializer_list<const char*> allowed) {
        for (const auto& item : object.items()) {
            // A plain name: Clang 14 cannot capture a structured binding in a lambda.
            const std::string& key = item.key();
            if (std::none_of(allowed.begin(), allowed.end(), [&key](const char* a) { return key == a; })) {
                Fail(path + "/" + key, "no field \"" + key + "\" (unknown)");
            }
        }
    }

    void Fail(const std::string& path, const std::string& expected) { _errors.Add(_file, path, expected); }

private:
    // Both members are references, so the file name and the error list must outlive the reader.
    const std::string& _file;
    LoadErrors& _errors;
};

// Moves by at most maxStep, which must not be negative, and lands exactly on the target instead of
// overshooting: from 0.9 towards 1 with a step of 0.3 gives 1, from 0.2 it gives 0.5.
float Towards(float value, float target, float maxStep) {
    if (std::abs(target - value) <= maxStep) {
        return target;
    }
    return value + (target > value ? maxStep : -maxStep);
}

// An empty key list counts as not held.
bool AnyHeld(const Input& input, const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&input](Key key) { return input.GetKey(key); });
}

}  // namespace

/* BINDINGS */

std::optional<InputBindings> InputBindings::Load(AssetDatabase& assets, LoadErrors& errors) {
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing and gives the default bindings.
    std::error_code ec;
    if (!std::filesystem::exists(assets.DataDir() / BINDINGS_FILE, ec)) {
        return InputBindings{};
    }
    std::optional<Json> json = assets.ReadJson(BINDINGS_FILE, errors);
    if (!json) {
        return std::nullopt;
    }
    return Parse(*json, BINDINGS_FILE, errors);
}

std::optional<InputBindings> InputBindings::Parse(const Json& json, const std::string& file,
                                                  LoadErrors& errors) {
    // Most problems are recorded without stopping, so one load can report several of them.
    Reader read(file, errors);
    InputBindings bindings;
    const bool before = errors.Empty();
    if (!json.is_object()) {
        read.Fail("", "an object with \"axes\" and \"buttons\"");
        return std::nullopt;
    }
    read.OnlyKeys(json, "", {"axes", "buttons", "stickRadius", "orbitButton", "tapSeconds", "tapTravel"});
    // The minimum of 1 matters beyond plausibility: TrackPointer divides by this radius.
    read.Number(json, "stickRadius", "", bindings.stickRadius, 1.0f);
    read.Number(json, "tapSeconds", "", bindings.tapSeconds, 0.0f);
    read.Number(json, "tapTravel", "", bindings.tapTravel, 0.0f);
    if (json.contains("orbitButton")) {
        const Json& button = json["orbitButton"];
        if (button.is_number_integer() && button.get<int>() >= 0 &&
            button.get<int>() < POINTER_BUTTON_COUNT) {
            bindings.orbitButton = button.get<int>();
        } else {
            read.Fail("/orbitButton", "a pointer button, 0 to 2");
        }
    }
    // A missing list is treated as an empty one, so a file may define only buttons or only
    // settings.
    const Json axes = json.value("axes", Json::array());
    if (!axes.is_array()) {
        read.Fail("/axes", "an array of axes");
    }
    // The array check is repeated in the condition because a JSON object has a size too but cannot
    // be indexed by number.
    for (std::size_t i = 0; axes.is_array() && i < axes.size(); ++i) {
        const std::string path = "/axes/" + std::to_string(i);
        const Json& object = axes[i];
        // Without a name there is nothing to bind to, so the entry is dropped and reading goes on
        // with the next.
        if (!object.is_object() || !object.contains("name") || !object["name"].is_string()) {
            read.Fail(path, "an axis {\"name\": ...}");
            continue;
        }
        read.OnlyKeys(object, path,
                      {"name", "positive", "negative", "sensitivity", "gravity", "snap", "stick", "drag",
                       "dragScale", "device", "deviceScale"});
        NamedAxisBinding axis;
        axis.name = object["name"].get<std::string>();
        read.Keys(object, "positive", path, axis.positive);
        read.Keys(object, "negative", path, axis.negative);
        read.Number(object, "sensitivity", path, axis.sensitivity, 0.0f);
        read.Number(object, "gravity", path, axis.gravity, 0.0f);
        if (object.contains("snap")) {
            if (object["snap"].is_boolean()) {
                axis.snap = object["snap"].get<bool>();
            } else {
                read.Fail(path + "/snap", "true or false");
            }
        }
        read.Part(object, "stick", path, axis.stick);
        read.Part(object, "drag", path, axis.drag);
        // Unlike sensitivity and gravity, the scales have no minimum: a negative one reverses the
        // direction. If the field is missing, value() hands back the default.
        if (object.contains("dragScale") && !object["dragScale"].is_number()) {
            read.Fail(path + "/dragScale", "a number");
        } else {
            axis.dragScale = object.value("dragScale", axis.dragScale);
        }
        read.Text(object, "device", path, axis.device);
        if (object.contains("deviceScale") && !object["deviceScale"].is_number()) {
            read.Fail(path + "/deviceScale", "a number");
        } else {
            axis.deviceScale = object.value("deviceScale", axis.deviceScale);
        }
        bindings.axes.push_back(std::move(axis));
    }
    const Json buttons = json.value("buttons", Json::array());
    if (!buttons.is_array()) {
        read.Fail("/buttons", "an array of buttons");
    }
    for (std::size_t i = 0; buttons.is_array() && i < buttons.size(); ++i) {
        const std::string path = "/buttons/" + std::to_string(i);
        const Json& object = buttons[i];
        if (!object.is_object() || !object.contains("name") || !object["name"].is_string()) {
            read.Fail(path, "a button {\"name\": ..., \"keys\": [...]}");
            continue;
        }
        read.OnlyKeys(object, path, {"name", "keys", "tap"});
        NamedButtonBinding button;
        button.name = object["name"].get<std::string>();
        read.Keys(object, "keys", path, button.keys);
        // Lets a short pointer tap trigger the button in addition to its keys.
        if (object.contains("tap")) {
            if (object["tap"].is_boolean()) {
                button.tap = object["tap"].get<bool>();
            } else {
                read.Fail(path + "/tap", "true or false");
            }
        }
        bindings.buttons.push_back(std::move(button));
    }
    if (before && !errors.Empty()) {
        return std::nullopt;
    }
    return bindings;
}

/* EVALUATION */

InputAxes::InputAxes(InputBindings bindings)
    : _bindings(std::move(bindings)),
      _keyValues(_bindings.axes.size(), 0.0f),
      _buttonStates(_bindings.buttons.size()) {}

// Does nothing without a current engine. The pointer and key edges it reads are the ones
// Input::BeginFrame published last, so that has to run earlier in the frame.
void InputAxes::BeginFrame() {
    Engine* engine = Engine::TryCurrent();
    if (engine != nullptr) {
        Evaluate(engine->GetInput(), Time::DeltaTime(), static_cast<float>(Screen::Width()));
    }
}

void InputAxes::Evaluate(Input& input, float deltaTime, float screenWidth) {
    TrackPointer(input, deltaTime, screenWidth);
    for (std::size_t i = 0; i < _bindings.axes.size(); ++i) {
        const NamedAxisBinding& axis = _bindings.axes[i];
        // Advances the stored ramp even when the pointer or a device wins below, so the key value
        // continues smoothly once they let go.
        float value = KeyValue(input, axis, _keyValues[i], deltaTime);
        const float pointer = PointerValue(axis);
        // The contribution farthest from 0 wins, and a tie keeps the earlier one: keys at 0.4,
        // pointer at -0.7 and device at 0.5 give -0.7.
        if (std::abs(pointer) > std::abs(value)) {
            value = pointer;
        }
        if (!axis.device.empty()) {
            // Reads the source's raw axis rather than GetAxis, which would mix in bound values and
            // could feed a result back into itself.
            const auto raw = input.Frame().axes.find(axis.device);
            const float device = raw != input.Frame().axes.end() ? raw->second * axis.deviceScale : 0.0f;
            if (std::abs(device) > std::abs(value)) {
                value = device;
            }
        }
        input.SetBoundAxis(axis.name, value);
    }
    for (std::size_t i = 0; i < _bindings.buttons.size(); ++i) {
        SwitchState& state = _buttonStates[i];
        const bool held = AnyHeld(input, _bindings.buttons[i].keys) || (_bindings.buttons[i].tap && _tapped);
        // The old held value is read before the assignment replaces it. Changing from one bound
        // key to another without a gap gives neither down nor up. A tap reads as held and down for
        // one frame and as up in the next, unless a key or another tap holds it.
        state = SwitchState{held, held && !state.held, !held && state.held};
        input.SetBoundButton(_bindings.buttons[i].name, state);
    }
}

void InputAxes::TrackPointer(const Input& input, float deltaTime, float screenWidth) {
    const Vec2 position = input.PointerPosition();
    // Cleared every time, so a tap counts in the one evaluation that sees the release.
    _tapped = false;
    if (input.GetPointerDown(PRIMARY)) {
        // Where the finger lands decides what it does until it lifts.
        _stickActive = position.x < 0.5f * screenWidth;
        // On a screen 1000 wide, a press at x = 499 starts the stick and one at x = 500 starts the
        // orbit.
        _orbitActive = !_stickActive;
        _stickOrigin = position;
        _lastPointer = position;
        _pressTime = 0.0f;
        _pressTravel = 0.0f;
    } else if (input.GetPointer(PRIMARY) && !_stickActive) {
        _pressTime += deltaTime;
        // Keeps the greatest distance from the landing point, so a finger that wanders off and
        // comes back is not taken for a tap.
        _pressTravel = std::max(_pressTravel, glm::length(position - _stickOrigin));
    }
    // Must come before the flags are reset below: _stickActive still tells here where the press
    // began, so lifting a finger from the stick side is no tap. A press consumed by the UI has no
    // up edge and gives none either.
    if (input.GetPointerUp(PRIMARY) && _orbitActive && !_stickActive) {
        _pressTime += deltaTime;  // the press lasted until this frame began
        // With frames of 0.02 s, a press followed by three held frames and the release lasts 0.08
        // s. Both limits are exclusive, so a tapSeconds or tapTravel of 0 turns taps off.
        _tapped = _pressTime < _bindings.tapSeconds &&
                  std::max(_pressTravel, glm::length(position - _stickOrigin)) < _bindings.tapTravel;
    }
    // A separate orbit button works anywhere on the screen, even while the stick is in use.
    // Resetting _lastPointer makes its first drag 0.
    if (input.GetPointerDown(_bindings.orbitButton) && _bindings.orbitButton != PRIMARY) {
        _orbitActive = true;
        _lastPointer = position;
    }
    const bool primaryHeld = input.GetPointer(PRIMARY);
    const bool orbitHeld = input.GetPointer(_bindings.orbitButton);
    // A consumed press reads as not held, so the stick also ends when the UI takes the pointer.
    if (!primaryHeld) {
        _stickActive = false;
    }
    // The orbit goes on while its own button is held or the primary one is held outside the stick.
    // Holding the stick alone does not keep it alive.
    if (!(orbitHeld || (primaryHeld && !_stickActive))) {
        _orbitActive = false;
    }
    _stick = Vec2(0.0f);
    if (_stickActive) {
        Vec2 offset = (position - _stickOrigin) / _bindings.stickRadius;
        offset.y = -offset.y;  // the screen's y runs down; pushing up walks forward
        const float length = glm::length(offset);
        // Limits the length to 1 and keeps the direction. With a radius of 50, a finger 100 pixels
        // to the right gives (2, 0) and becomes (1, 0), while 25 pixels give 0.5.
        _stick = length > 1.0f ? offset / length : offset;
    }
    _drag = Vec2(0.0f);
    if (_orbitActive) {
        // Movement since the last evaluation in pixels, with up as positive: from (100, 200) to
        // (110, 190) gives (10, 10).
        _drag = Vec2(position.x - _lastPointer.x, _lastPointer.y - position.y);
    }
    // Updated even when nothing is dragged, and only after the drag has been taken from the old
    // position.
    _lastPointer = position;
}

float InputAxes::KeyValue(const Input& input, const NamedAxisBinding& axis, float& value,
                          float deltaTime) const {
    // Holding both directions cancels out to 0, so the axis falls back as if no key were held.
    const float target =
        (AnyHeld(input, axis.positive) ? 1.0f : 0.0f) - (AnyHeld(input, axis.negative) ? 1.0f : 0.0f);
    if (target == 0.0f) {
        // Without gravity the axis drops to 0 at once; otherwise gravity is the fall per second.
        value = axis.gravity > 0.0f ? Towards(value, 0.0f, axis.gravity * deltaTime) : 0.0f;
    } else {
        // Snap drops what is left of the opposite direction. At -0.5 with a target of 1 and a step
        // of 0.3, the result is 0.3 with snap and -0.2 without.
        if (axis.snap && value * target < 0.0f) {
            value = 0.0f;
        }
        // A sensitivity of 0 means no ramp: the value jumps straight to the target.
        value = axis.sensitivity > 0.0f ? Towards(value, target, axis.sensitivity * deltaTime) : target;
    }
    return value;
}

float InputAxes::PointerValue(const NamedAxisBinding& axis) const {
    float value = 0.0f;
    if (axis.stick != NamedAxisBinding::PointerPart::None) {
        value = axis.stick == NamedAxisBinding::PointerPart::X ? _stick.x : _stick.y;
    }
    if (axis.drag != NamedAxisBinding::PointerPart::None) {
        const float drag =
            (axis.drag == NamedAxisBinding::PointerPart::X ? _drag.x : _drag.y) * axis.dragScale;
        // An axis bound to both takes the stronger one, and the stick on a tie. Drag is not
        // limited to 1, since it is pixels times dragScale: 10 pixels at 0.2 give 2 and beat a
        // full stick.
        if (std::abs(drag) > std::abs(value)) {
            value = drag;
        }
    }
    return value;
}

}  // namespace tw
