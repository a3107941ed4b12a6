/*
 * Turns a controller's JSON into an AnimatorController and answers lookups of its parameters,
 * states and clip slots. The asset loader reads the JSON and hands it to FromJson, which drives a
 * ControllerReader over one new controller. Order matters: states come before the default state
 * and the transitions, and parameters come before the transitions, because later parts resolve
 * names into indexes of the vectors filled earlier. Problems go into a shared error list while
 * reading goes on where it can, and the controller is returned only if that list has not grown.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/AnimationJson.h"

#include <cmath>
#include <cstdint>

namespace tw {

namespace {

// Reserved word for the "from" of a transition. ReadState refuses it as a state name, so it can't
// be confused with a real state, and as a "to" it fails like an unknown name.
const char* const ANY_STATE = "Any";

// The size test must come first: with a longer `end` the unsigned subtraction would wrap and
// substr would throw. For "run.json" and ".json" it compares the text from position 3 on.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

struct ModeName {
    const char* name;
    ConditionMode mode;
};

// Spellings accepted for a condition's "mode", matched exactly and case-sensitively. A mode added
// here also needs a case in ModeFits, or ReadCondition turns it down for every parameter type.
const ModeName MODE_NAMES[] = {
    {"if", ConditionMode::If},     {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
    {"less", ConditionMode::Less}, {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual},
};

// Says whether a mode can test a parameter of this type. Floats have no equality modes, only
// greater and less; triggers are tested like bools.
bool ModeFits(ConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case ConditionMode::If:
        case ConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    // Reached only by a mode that has no case above, which then fits no type.
    return false;
}

}  // namespace

/// Reads a controller file part by part, noting every problem, so that one load reports them all.
class ControllerReader {
public:
    // Keeps references only, so the controller, the asset database and the context must outlive
    // the reader. The controller is filled in place, even when problems are found; FromJson
    // decides whether it is handed out.
    ControllerReader(AnimatorController& controller, AssetDatabase& assets, DecodeContext& context)
        : _controller(controller), _assets(assets), _context(context) {}

    void ReadParameters(const Json& list) {
        if (!list.is_array()) {
            _context.Fail("/parameters", "an array of parameters");
            return;
        }
        // The position in the file goes into the path of an error, so a bad default in the third
        // parameter is reported at "/parameters/2/default".
        for (std::size_t i = 0; i < list.size(); ++i) {
            ReadParameter(list[i], "/parameters/" + std::to_string(i));
        }
    }

    void ReadStates(const Json& list) {
        if (!list.is_array() || list.empty()) {
            _context.Fail("/states", "a non-empty array of states");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            ReadState(list[i], "/states/" + std::to_string(i));
        }
        // ReadTransition indexes this vector by state, so it needs one list per accepted state
        // before transitions are read. With three entries of which one was rejected, there are two
        // states and two lists.
        _controller._transitionsFrom.resize(_controller._states.size());
    }

    // Needs the states to be read already. FindState also matches full paths, so "Action" and
    // "Base Layer.Action" name the same state here. If the key is absent, this isn't called and
    // the controller keeps its initial default state.
    void ReadDefaultState(const Json& json) {
        std::string name;
        Codec<std::string>::Decode(name, json, _context, "/defaultState");
        const int state = _controller.FindState(name);
        if (state < 0) {
            _context.Fail("/defaultState", "the name of a state, not \"" + name + "\"");
            return;
        }
        _controller._defaultState = static_cast<std::size_t>(state);
    }

    void ReadTransitions(const Json& list) {
        if (!list.is_array()) {
            _context.Fail("/transitions", "an array of transitions");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            ReadTransition(list[i], "/transitions/" + std::to_string(i));
        }
    }

private:
    void ReadParameter(const Json& json, const std::string& path) {
        if (!json.is_object()) {
            _context.Fail(path, "a parameter {\"name\": ..., \"type\": float|int|bool|trigger}");
            return;
        }
        AnimationJson::RejectUnknownKeys(json, {"name", "type", "default"}, _context, path);
        AnimatorParameter parameter;
        std::string type;
        if (!AnimationJson::ReadRequiredString(json, "name", parameter.name, _context, path) ||
            !AnimationJson::ReadRequiredString(json, "type", type, _context, path)) {
            return;
        }
        // Reading goes on after a repeated name, so that the type and default of this entry are
        // checked too. The recorded error already keeps the controller from being returned.
        if (_controller.FindParameter(parameter.name) >= 0) {
            _context.Fail(path + "/name",
                          "a parameter name used once, but \"" + parameter.name + "\" repeats");
        }
        // The default is decoded into the field that belongs to the type; without a "default" key
        // that field keeps its initial value. The type therefore has to be known before the
        // default can be read.
        const std::string at = path + "/default";
        const Json* defaultValue = json.contains("default") ? &json["default"] : nullptr;
        if (type == "float") {
            parameter.type = AnimatorParameterType::Float;
            if (defaultValue != nullptr) {
                Codec<float>::Decode(parameter.defaultFloat, *defaultValue, _context, at);
            }
        } else if (type == "int") {
            parameter.type = AnimatorParameterType::Int;
            if (defaultValue != nullptr) {
                Codec<int>::Decode(parameter.defaultInt, *defaultValue, _context, at);
            }
        } else if (type == "bool") {
            parameter.type = AnimatorParameterType::Bool;
            if (defaultValue != nullptr) {
                Codec<bool>::Decode(parameter.defaultBool, *defaultValue, _context, at);
            }
        } else if (type == "trigger") {
            parameter.type = AnimatorParameterType::Trigger;
            if (defaultValue != nullptr) {
                _context.Fail(at, "no default for a trigger (it starts cleared)");
            }
        } else {
            _context.Fail(path + "/type", "float, int, bool or trigger, not \"" + type + "\"");
            return;
        }
        // The position in this vector is the parameter's index, which conditions store, so the
        // order of the file is kept.
        _controller._parameters.push_back(std::move(parameter));
    }

    void ReadState(const Json& json, const std::string& path) {
        if (!json.is_object()) {
            _context.Fail(path, "a state {\"name\": ..., \"clip\": ...}");
            return;
        }
        AnimationJson::RejectUnknownKeys(json, {"name", "clip", "speed"}, _context, path);
        AnimatorState state;
        if (!AnimationJson::ReadRequiredString(json, "name", state.name, _context, path)) {
            return;
        }
        if (state.name.empty() || state.name == ANY_STATE) {
            _context.Fail(path + "/name",
                          "a state name other than \"\" or \"Any\" (that one means every state)");
            return;
        }
        // FindState compares full paths as well, so a name equal to the full path of an earlier
        // state also counts as a repeat. Names have to be unique because transitions refer to
        // states by them.
        if (_controller.FindState(state.name) >= 0) {
            _context.Fail(path + "/name", "a state name used once, but \"" + state.name + "\" repeats");
            return;
        }
        // Both spellings and their hashes are stored once here, so that lookups by name, path or
        // hash only compare. A state "Action" gets the path "Base Layer.Action".
        state.fullPath = std::string(AnimatorController::BASE_LAYER_NAME) + "." + state.name;
        state.nameHash = AnimatorController::StateHash(state.name);
        state.fullPathHash = AnimatorController::StateHash(state.fullPath);
        if (json.contains("speed")) {
            Codec<float>::Decode(state.speed, json["speed"], _context, path + "/speed");
            // Zero is allowed; only negative speeds are refused.
            if (state.speed < 0.0f) {
                _context.Fail(path + "/speed", "a playing speed of zero or more");
            }
        }
        if (json.contains("clip")) {
            ReadStateClip(json["clip"], state, path + "/clip");
        }
        // The state is added even if its speed or clip was faulty, so that transitions naming it
        // don't cause further errors about an unknown state.
        _controller._states.push_back(std::move(state));
    }

    // Accepts two forms. A text ending in ".json" is loaded as a clip and its slot is named after
    // the clip; any other text is the slot name itself, and the state's clip stays null.
    void ReadStateClip(const Json& json, AnimatorState& state, const std::string& path) {
        std::string clip;
        Codec<std::string>::Decode(clip, json, _context, path);
        if (clip.empty()) {
            _context.Fail(path, "a clip file \"....json\" or a slot name");
            return;
        }
        std::string slot = clip;
        if (EndsWith(clip, ".json")) {
            // The load gets the same error list along with this file and path, so nothing more is
            // recorded here when no clip comes back. The state then gets no slot either.
            state.clip = _assets.Load<AnimationClip>(clip, _context.errors, _context.file, path);
            if (!state.clip) {
                return;
            }
            slot = state.clip->Name();
        }
        // States with the same slot name share one slot. If a loaded clip is named "Swing" and
        // another state gives just "Swing", both get the same index, though only the first has a
        // clip of its own.
        int index = _controller.FindSlot(slot);
        if (index < 0) {
            index = static_cast<int>(_controller._slots.size());
            _controller._slots.push_back(slot);
        }
        state.slot = index;
    }

    void ReadTransition(const Json& json, const std::string& path) {
        if (!json.is_object()) {
            _context.Fail(path, "a transition {\"from\": ..., \"to\": ..., \"conditions\": [...]}");
            return;
        }
        AnimationJson::RejectUnknownKeys(json, {"from", "to", "conditions", "canTransitionToSelf"}, _context,
                                         path);
        AnimatorTransition transition;
        std::string from;
        std::string to;
        if (!AnimationJson::ReadRequiredString(json, "from", from, _context, path) ||
            !AnimationJson::ReadRequiredString(json, "to", to, _context, path)) {
            return;
        }
        // For "Any", `from` is left at its initial value, which is compared with FROM_ANY further
        // down.
        if (from != ANY_STATE) {
            transition.from = _controller.FindState(from);
            if (transition.from < 0) {
                _context.Fail(path + "/from", "\"Any\" or the name of a state, not \"" + from + "\"");
            }
        }
        const int target = _controller.FindState(to);
        if (target < 0) {
            _context.Fail(path + "/to", "the name of a state, not \"" + to + "\"");
        }
        if (json.contains("canTransitionToSelf")) {
            Codec<bool>::Decode(transition.canTransitionToSelf, json["canTransitionToSelf"], _context,
                                path + "/canTransitionToSelf");
        }
        if (json.contains("conditions")) {
            const Json& conditions = json["conditions"];
            if (!conditions.is_array()) {
                _context.Fail(path + "/conditions", "an array of conditions");
            } else {
                for (std::size_t i = 0; i < conditions.size(); ++i) {
                    ReadCondition(conditions[i], transition, path + "/conditions/" + std::to_string(i));
                }
            }
        }
        // Checked only after the conditions, so that mistakes in them are reported even when a
        // state name is wrong. The text of `from` is tested as well, so that a transition from
        // "Any" isn't taken for a failed lookup.
        if (target < 0 || (from != ANY_STATE && transition.from < 0)) {
            return;
        }
        transition.to = static_cast<std::size_t>(target);
        // Taken before the push, this is the index the new transition will have. The per-state and
        // Any lists hold indexes rather than pointers, which stay valid when the vector grows, and
        // they keep file order. If this is transition 2 and it leaves state 1, then list 1
        // receives 2.
        const std::size_t index = _controller._transitions.size();
        _controller._transitions.push_back(std::move(transition));
        // `transition` has been moved from, so its source state is read from the stored element.
        const AnimatorTransition& added = _controller._transitions.back();
        if (added.from == AnimatorTransition::FROM_ANY) {
            _controller._anyTransitions.push_back(index);
        } else {
            _controller._transitionsFrom[static_cast<std::size_t>(added.from)].push_back(index);
        }
    }

    void ReadCondition(const Json& json, AnimatorTransition& transition, const std::string& path) {
        if (!json.is_object()) {
            _context.Fail(path, "a condition {\"parameter\": ..., \"mode\": ...}");
            return;
        }
        AnimationJson::RejectUnknownKeys(json, {"parameter", "mode", "threshold"}, _context, path);
        std::string name;
        std::string modeName;
        if (!AnimationJson::ReadRequiredString(json, "parameter", name, _context, path) ||
            !AnimationJson::ReadRequiredString(json, "mode", modeName, _context, path)) {
            return;
        }
        // The condition stores the parameter's index instead of its name, and the parameter's type
        // is needed below, so the parameters must have been read first.
        const int parameter = _controller.FindParameter(name);
        if (parameter < 0) {
            _context.Fail(path + "/parameter", "the name of a parameter, not \"" + name + "\"");
            return;
        }
        AnimatorCondition condition;
        condition.parameter = static_cast<std::size_t>(parameter);
        const ModeName* mode = nullptr;
        for (const ModeName& candidate : MODE_NAMES) {
            // Keeps the match found so far while the loop runs on; `mode` stays null if no
            // spelling matches.
            mode = modeName == candidate.name ? &candidate : mode;
        }
        if (mode == nullptr) {
            _context.Fail(path + "/mode",
                          "if, ifNot, greater, less, equals or notEqual, not \"" + modeName + "\"");
            return;
        }
        condition.mode = mode->mode;
        if (!ModeFits(condition.mode, _controller._parameters[condition.parameter].type)) {
            _context.Fail(path + "/mode", "a mode that fits the type of \"" + name +
                                              "\" (if/ifNot: bool, trigger; greater/less: float, int; "
                                              "equals/notEqual: int)");
            return;
        }
        const bool compares = condition.mode != ConditionMode::If && condition.mode != ConditionMode::IfNot;
        // Fails in both directions: "greater" without a threshold (true against false) and "if"
        // with one (false against true).
        if (compares != json.contains("threshold")) {
            _context.Fail(path + "/threshold",
                          compares ? "a threshold to compare with" : "no threshold for if / ifNot");
            return;
        }
        if (compares) {
            Codec<float>::Decode(condition.threshold, json["threshold"], _context, path + "/threshold");
            // Equality modes apply to ints only, so 2.5 is refused for them: its floor is 2.
            // Greater and less accept fractions, even for an int parameter.
            const bool whole = std::floor(condition.threshold) == condition.threshold;
            if (!whole &&
                (condition.mode == ConditionMode::Equals || condition.mode == ConditionMode::NotEqual)) {
                _context.Fail(path + "/threshold", "a whole number to compare an int with");
            }
        }
        transition.conditions.push_back(condition);
    }

    AnimatorController& _controller;
    AssetDatabase& _assets;
    DecodeContext& _context;
};

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, AssetDatabase& assets,
                                                                 const std::string& file,
                                                                 LoadErrors& errors) {
    DecodeContext context = AnimationJson::NewContext(&assets, errors, file);
    // The list may already hold problems from other files, so success is judged by whether it
    // grows during this call. Clips loaded on the way write to the same list, so their errors also
    // make this controller fail.
    const std::size_t errorsBefore = errors.Size();
    if (!json.is_object()) {
        context.Fail("", "a controller {\"parameters\": [...], \"states\": [...], \"transitions\": [...]}");
        return nullptr;
    }
    AnimationJson::RejectUnknownKeys(json, {"parameters", "states", "defaultState", "transitions"}, context,
                                     "");
    std::shared_ptr<AnimatorController> controller(new AnimatorController());
    ControllerReader reader(*controller, assets, context);
    if (json.contains("parameters")) {
        reader.ReadParameters(json["parameters"]);
    }
    // States are the only required part. Without them this returns at once, leaving the default
    // state and transitions unread, as neither could be resolved.
    if (!json.contains("states")) {
        context.Fail("/states", "a non-empty array of states (required)");
        return nullptr;
    }
    reader.ReadStates(json["states"]);
    if (json.contains("defaultState")) {
        reader.ReadDefaultState(json["defaultState"]);
    }
    if (json.contains("transitions")) {
        reader.ReadTransitions(json["transitions"]);
    }
    return errors.Size() == errorsBefore ? controller : nullptr;
}

int AnimatorController::StateHash(std::string_view nameOrPath) {
    // 32-bit FNV-1a: stable across runs and builds, so a hash kept in data stays valid.
    std::uint32_t hash = 2166136261u;
    for (const char ch : nameOrPath) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash between platforms. The product wraps at 32 bits, as the algorithm
        // intends.
        hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    }
    // Hashes with the top bit set come out negative, so a negative value is an ordinary hash and
    // can't serve as a "none" mark.
    return static_cast<int>(hash);
}

// A linear search by exact name, giving the index or -1. The reader also calls it while the list
// is still being filled, and then it sees only the parameters accepted so far.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindState(std::string_view nameOrPath) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == nameOrPath || _states[i].fullPath == nameOrPath) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes the hash of either the name or the full path. Only hashes are compared, and the first
// state in file order that matches is returned.
int AnimatorController::FindState(int hash) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].fullPathHash == hash || _states[i].nameHash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindSlot(std::string_view name) const {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// `state` must be a valid index, as it isn't checked. The pointer is null for a state that has no
// clip or names only a slot. The result refers to the controller's own storage, so it must not be
// kept longer than the controller.
const std::shared_ptr<const AnimationClip>& AnimatorController::ClipOf(std::size_t state) const {
    return _states[state].clip;
}

std::shared_ptr<AnimatorController> AssetLoader<AnimatorController>::Load(AssetDatabase& assets,
                                                                          const std::filesystem::path&,
                                                                          const std::string& assetPath,
                                                                          LoadErrors& errors) {
    // An empty result means there is no JSON to read, and the load ends with null. Otherwise the
    // asset path is passed on as the file name used in error reports.
    std::optional<Json> json = assets.ReadJson(assetPath, errors);
    if (!json) {
        return nullptr;
    }
    return AnimatorController::FromJson(*json, assets, assetPath, errors);
}

}  // namespace tw
