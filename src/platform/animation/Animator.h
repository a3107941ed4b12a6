#pragma once
// The animator: the behaviour that plays a controller's states on the bones below its object.

#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetRef.h"
#include "platform/math/Math.h"
#include "platform/render/RenderSlot.h"
#include "platform/scene/Behaviour.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class SceneObject;
class TypeRegistry;

/// What a layer is playing at the moment it was asked.
struct PlayingState {
    std::string name;      // "Action"
    std::string fullPath;  // "Base Layer.Action"
    int nameHash = 0;
    int fullPathHash = 0;
    /// Playing time over the clip's length: the whole part counts completed loops of a looping clip;
    /// a clip that does not loop stops at 1. 0 for a state without a clip.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds, of the clip the state plays now
    float speed = 1.0f;   // the state's own speed
    bool isLooping = false;

    /// False when the animator has no controller (or the layer does not exist).
    bool IsValid() const { return !name.empty(); }
};

/// How strongly look-at targeting pulls, overall and for body, head and eyes, each 0 to 1.
struct LookWeights {
    float weight = 0.0f;
    float body = 0.0f;
    float head = 0.0f;
    float eyes = 0.0f;
};

/// Plays a controller on the bones (child objects, found by path) below its own object.
///
/// Every frame it takes at most one transition whose conditions hold (Any-state transitions first, then
/// those leaving the current state, each in file order; a trigger is consumed by the transition it
/// fires), advances the state by the frame time × the state's speed × Speed(), poses the bones from the
/// clip that the runtime controller gives the state, and then calls the clip's events crossed on the way
/// (through the type table, on the behaviours of its own object; looping clips fire them on every loop).
/// Play and CrossFade pose the bones at once, so a restart at a normalised time shows that pose before
/// the next frame; the events at the restart point itself fire in the next update.
///
/// The designer's controller (`_controller`) is taken on first use, which may come before the object is
/// first active. Bone lookups are cached per clip; a bone destroyed since is looked up again, and one
/// that is missing is looked for again when a state next starts. Problems (a missing parameter, state or
/// bone, an empty clip slot, an event nobody answers) are warned about once per animator and kind.
class Animator final : public Behaviour {
public:
    static constexpr int BASE_LAYER = 0;

    /* CONTROLLER */
    /// The controller or override table played now; null when there is none.
    const std::shared_ptr<const tw::RuntimeController>& RuntimeController() const;
    /// Plays another controller or override table. One over the same graph keeps the current state,
    /// its time and the parameters (only clips change); another graph starts again from its default
    /// state with the default parameter values. The bones follow at the next update or Play.
    void SetRuntimeController(std::shared_ptr<const tw::RuntimeController> controller);
    /// A multiplier of every state's speed, zero or more.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);

    /* PARAMETERS */
    /// The controller's parameters, in its own order (names and types).
    std::size_t ParameterCount() const;
    /// `index` below ParameterCount().
    const AnimatorParameter& Parameter(std::size_t index) const;
    /// Whether a parameter has exactly this name (case-sensitive).
    bool HasParameter(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    /// Sets a trigger; it stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    /// Every parameter, in order, to zero: float 0, int 0, bool false, trigger cleared. (Not to the
    /// controller's defaults.)
    void ResetParameters();

    /* STATES */
    /// Restarts a state (by name, full path or either hash) at a normalised time and poses the bones at
    /// once: above 1 (or below 0) the time wraps for a looping clip and clamps for one that does not.
    /// Layer 0 or -1 (the state's layer). Parameters are untouched, so a trigger still set will take its
    /// transition at the next update.
    void Play(std::string_view state, int layer = BASE_LAYER, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = BASE_LAYER, float normalizedTime = 0.0f);
    /// Switches to a state at once. States never blend, so every duration acts as zero.
    void CrossFade(std::string_view state, float duration, int layer = BASE_LAYER,
                   float normalizedTime = 0.0f);
    PlayingState CurrentState(int layer = BASE_LAYER) const;

    /* POSING */
    /// Whether a game rule reads the bones this animator moves (a trap's kill zone rides on them). Such
    /// an animator poses every frame; the others pose only while the engine poses every frame for
    /// drawing (Engine::SetFramesDrawn). Either way the bones follow from the next update or Play on.
    void SetPoseReadByRules(bool read);
    bool PoseReadByRules() const { return _poseReadByRules; }
    /// Whether the bones show the current time of the current state.
    bool IsPoseCurrent() const { return !_poseStale; }

    /* LOOK-AT */
    /// The world point that look-at targeting aims at; stored for the solver.
    void SetLookAtPosition(const Vec3& position) { _lookAtPosition = position; }
    const Vec3& LookAtPosition() const { return _lookAtPosition; }
    /// Each weight is clamped into [0, 1].
    void SetLookAtWeights(float weight, float body, float head, float eyes);
    const LookWeights& LookAtWeights() const { return _lookWeights; }

protected:
    void Awake() override;
    void Update() override;

private:
    friend void RegisterAnimationTypes(TypeRegistry& registry);
    friend class RenderWorld;

    static constexpr std::size_t MAX_CACHED_CLIPS = 8;

    struct ParameterValue {
        float number = 0.0f;
        int integer = 0;
        bool flag = false;  // a bool's value, or whether a trigger is set
    };
    enum class BoneLink : std::uint8_t { Unresolved, Bound, Missing };
    struct BoneSlot {
        Ref<SceneObject> bone;
        BoneLink link = BoneLink::Unresolved;
    };
    static constexpr std::uint64_t NEVER_CHECKED = ~std::uint64_t{0};
    /// The bones of one clip's tracks below this animator.
    struct ClipBinding {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<BoneSlot> bones;
        std::vector<SceneObject*> found;  // what each bone read when the binding was last checked
        std::uint64_t lastUsed = 0;
        // Object::Removals() when every bone was last looked at: while it stays so, no bone has gone
        // and the pointers found then still hold, so posing asks the object table nothing.
        std::uint64_t checkedAt = NEVER_CHECKED;
    };
    enum Warning : std::uint8_t {
        WARN_EMPTY_SLOT = 1,
        WARN_PARAMETER = 2,
        WARN_STATE = 4,
        WARN_LAYER = 8,
        WARN_RECEIVER = 16,
        WARN_BONE = 32,
    };

    void EnsureBound() {
        if (!_bound) {
            Bind();
        }
    }
    void Bind();
    const AnimatorController* BoundGraph() const;
    void Install(std::shared_ptr<const tw::RuntimeController> controller);
    void StartOver();

    int FindParameter(std::string_view name, AnimatorParameterType type, const char* typeName) const;
    bool Holds(const AnimatorCondition& condition) const;
    bool Holds(const AnimatorTransition& transition) const;
    bool TakeTransition();

    bool CheckLayer(int layer, bool allowAnyLayer) const;
    void PlayState(int state, float normalizedTime);
    void EnterState(std::size_t state, double time);
    /// ClipOf(the current state).
    const std::shared_ptr<const AnimationClip>& CurrentClip() const { return _runtime->ClipOf(_state); }
    /// The same clip, kept until the state, the controller or an override table changes, so that an
    /// update does not reach into the controller's storage.
    const AnimationClip* CurrentClipAddress();
    void Advance(const AnimationClip* clip, float seconds);
    bool ShouldPose() const;
    /// Poses the bones of `clip`, the one the current state plays, if something reads them.
    void PoseIfRead(const AnimationClip* clip);
    /// Poses the bones from `clip`, the one the current state plays; with `apply` false only warns of
    /// an empty clip slot.
    void SamplePose(const AnimationClip* clip, bool apply);
    /// The binding kept for `clip`, which holds it alive, so its address is not reused meanwhile.
    ClipBinding& BindingFor(const AnimationClip& clip);
    /// Looks at every bone of the binding again, as BoneOf does.
    void CheckBones(ClipBinding& binding);
    SceneObject* BoneOf(ClipBinding& binding, std::size_t track);
    void FireEvents(const AnimationClip& clip, double from, double to, bool inclusive);

    /// True the first time only, per kind: the caller then logs its warning.
    bool FirstWarning(Warning kind) const;

    // What every update reads comes first, side by side, so that a frame of a few hundred animators
    // touches as few cache lines as it can; the whole stays as small as it was before the clip was
    // kept, as thousands are made and freed with their men.
    float _speed = 1.0f;            // serialized
    bool _poseReadByRules = false;  // serialized
    bool _poseStale = true;         // the bones lag behind the state and its time
    bool _bound = false;
    bool _freshStart = false;  // the next update's events include those at _time itself
    // No transition held at the last look, and neither the state nor a parameter has changed since:
    // conditions read nothing else, so none can hold now either.
    bool _transitionsSettled = false;
    // Whether `_clipAddress` is what the runtime controller gives the current state, as of
    // `_clipEdits` override edits.
    bool _clipFound = false;
    std::uint32_t _state = 0;
    const AnimatorController* _graph = nullptr;  // kept alive by _runtime
    double _time = 0.0;  // seconds into the state; grows past the length of a looping clip
    const AnimationClip* _clipAddress = nullptr;
    std::uint64_t _clipEdits = 0;

    AssetRef<AnimatorController> _controller;  // serialized
    std::shared_ptr<const tw::RuntimeController> _runtime;
    std::vector<ParameterValue> _values;
    std::vector<ClipBinding> _bindings;
    std::uint64_t _bindingUses = 0;
    std::uint32_t _entries = 0;  // counts state starts, so an event that restarts the state stops the rest
    bool _retryMissingBones = false;
    mutable std::uint8_t _warned = 0;

    Vec3 _lookAtPosition{0.0f};
    LookWeights _lookWeights;
    // The render world's record of this object's shadow, which counts the parts drawn below it.
    RenderSlot _shadowSlot;
};

}  // namespace tw
