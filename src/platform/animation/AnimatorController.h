#pragma once
// Animator controllers: the typed parameters, states and transitions that an animator plays, and the
// interface through which an animator asks which clip a state plays.

#include "platform/animation/AnimationClip.h"
#include "platform/assets/AssetDatabase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class AnimatorController;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// One named parameter of a controller and the value an animator starts with.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// if / ifNot test a bool or a trigger; greater / less a float or an int; equals / notEqual an int.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test of a transition on one parameter.
struct AnimatorCondition {
    std::size_t parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

/// A state of the single layer: the clip slot it plays and how fast.
struct AnimatorState {
    std::string name;
    std::string fullPath;  // "Base Layer.Action"
    int nameHash = 0;
    int fullPathHash = 0;
    int slot = -1;                              // index into the controller's slots; -1 plays nothing
    std::shared_ptr<const AnimationClip> clip;  // the clip the file names; null for a bare slot
    float speed = 1.0f;
};

/// A zero-duration switch to `to` when every condition holds.
struct AnimatorTransition {
    static constexpr int FROM_ANY = -1;

    int from = FROM_ANY;  // state index, or FROM_ANY
    std::size_t to = 0;
    std::vector<AnimatorCondition> conditions;
    bool canTransitionToSelf = false;  // for FROM_ANY: may it restart the state it is already in?
};

/// What an animator plays: a controller, or an override table over one. The graph of states never
/// changes; only the clip that a state's slot plays may.
class RuntimeController {
public:
    virtual ~RuntimeController() = default;

    virtual const AnimatorController& Graph() const = 0;
    /// The clip that state `state` of the graph plays now, or null for none.
    virtual const std::shared_ptr<const AnimationClip>& ClipOf(std::size_t state) const = 0;

    /// Counts the changes of any override table anywhere: while it stands still, ClipOf gives every
    /// state the same clip as before, so an animator may keep what it found.
    static std::uint64_t ClipEdits() { return s_clipEdits; }

protected:
    static void CountClipEdit() { ++s_clipEdits; }

private:
    static inline std::uint64_t s_clipEdits = 0;
};

/// A controller asset, with one layer ("Base Layer"):
///
///     {"parameters": [{"name": "Play", "type": "trigger"}, {"name": "Speed", "type": "float", "default":
///     1}],
///      "states": [{"name": "Action", "clip": "Action", "speed": 1},
///                 {"name": "Idle", "clip": "clips/idle.json"}],
///      "defaultState": "Action",
///      "transitions": [{"from": "Any", "to": "Action", "conditions": [{"parameter": "Play", "mode": "if"}],
///                       "canTransitionToSelf": false}]}
///
/// A state's "clip" is either a path ending in ".json" (the clip plays in a slot named after the clip) or
/// a bare slot name such as "Action", a placeholder that an override table fills at run time; a state
/// without "clip" plays nothing. Parameter types are float, int, bool and trigger; "default" (not for
/// triggers) defaults to 0 / false. "defaultState" defaults to the first state, "from" is a state name or
/// "Any", "canTransitionToSelf" defaults to false. Condition modes are if, ifNot, greater, less (with a
/// "threshold"), equals and notEqual (with a whole "threshold").
class AnimatorController final : public RuntimeController,
                                 public std::enable_shared_from_this<AnimatorController> {
public:
    static constexpr const char* BASE_LAYER_NAME = "Base Layer";

    /// Reads a controller; clip paths load through `assets`. Null, with the problems, on a bad file.
    static std::shared_ptr<AnimatorController> FromJson(const Json& json, AssetDatabase& assets,
                                                        const std::string& file, LoadErrors& errors);

    /// The hash of a state's name or full path, as CurrentState reports it and Play accepts it.
    static int StateHash(std::string_view nameOrPath);

    /* GRAPH */
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    /// The index of the parameter of that exact name, or -1.
    int FindParameter(std::string_view name) const;
    const std::vector<AnimatorState>& States() const { return _states; }
    /// The index of the state with that name or full path, or -1.
    int FindState(std::string_view nameOrPath) const;
    /// The index of the state whose name hash or full-path hash is `hash`, or -1.
    int FindState(int hash) const;
    std::size_t DefaultState() const { return _defaultState; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    /// Indices into Transitions(): the Any-state ones, then those leaving `state`, each in file order.
    const std::vector<std::size_t>& AnyStateTransitions() const { return _anyTransitions; }
    const std::vector<std::size_t>& TransitionsFrom(std::size_t state) const {
        return _transitionsFrom[state];
    }

    /* SLOTS */
    std::size_t SlotCount() const { return _slots.size(); }
    const std::string& SlotName(std::size_t slot) const { return _slots[slot]; }
    /// The index of the slot of that name, or -1.
    int FindSlot(std::string_view name) const;

    /* PLAYING */
    const AnimatorController& Graph() const override { return *this; }
    const std::shared_ptr<const AnimationClip>& ClipOf(std::size_t state) const override;

private:
    friend class ControllerReader;
    AnimatorController() = default;

    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::size_t _defaultState = 0;
    std::vector<AnimatorTransition> _transitions;
    std::vector<std::size_t> _anyTransitions;
    std::vector<std::vector<std::size_t>> _transitionsFrom;
    std::vector<std::string> _slots;
};

template <>
struct AssetLoader<AnimatorController> {
    static std::shared_ptr<AnimatorController> Load(AssetDatabase& assets, const std::filesystem::path& file,
                                                    const std::string& assetPath, LoadErrors& errors);
};

}  // namespace tw
