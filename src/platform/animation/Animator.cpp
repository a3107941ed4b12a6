/*
 * Runs a state machine over a controller's graph and poses bones from the clip of the current
 * state. Each Update takes at most one transition, moves the clip time on, poses the bones if
 * something reads them, and last fires the events that step crossed. Parameter setters and state
 * changes do not test transitions themselves: they clear `_transitionsSettled`, and the next
 * Update looks. `_entries` counts state entries, which is how event firing notices that the state
 * was restarted beneath it. Bones are looked up once per clip and kept in a small cache of
 * bindings.
 */
#include "platform/animation/Animator.h"

#include "platform/engine/Engine.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw {

/* CONTROLLER */

const std::shared_ptr<const RuntimeController>& Animator::RuntimeController() const {
    // Called for its side effect: the designer's controller is taken first, so `_runtime` is not
    // read too early.
    BoundGraph();
    return _runtime;
}

// Counts as binding even with a null controller, which leaves the animator without a graph and
// playing nothing.
void Animator::SetRuntimeController(std::shared_ptr<const tw::RuntimeController> controller) {
    _bound = true;
    Install(std::move(controller));
}

// Zero, negative speeds and NaN, which fails the comparison, all become 0, and the clip then
// stands still.
void Animator::SetSpeed(float speed) {
    _speed = speed > 0.0f ? speed : 0.0f;
}

void Animator::Bind() {
    _bound = true;
    if (_controller) {
        // Controllers are only ever made shared (loaded or read through FromJson).
        Install(_controller->shared_from_this());
    }
}

const AnimatorController* Animator::BoundGraph() const {
    // Taking the designer's controller changes nothing a caller could see otherwise, so the queries
    // may do it too: an animator can be asked before its object is first active.
    const_cast<Animator*>(this)->EnsureBound();
    return _graph;
}

// Changing to another controller over the same graph keeps the state, its time and the parameter
// values; a different graph starts over from its default state. `_graph` is a bare pointer that
// relies on `_runtime` to keep the controller alive, so the two must change together.
void Animator::Install(std::shared_ptr<const tw::RuntimeController> controller) {
    // Compared while both graphs are still alive, so a new graph can never share the old one's address.
    const AnimatorController* graph = controller ? &controller->Graph() : nullptr;
    const bool sameGraph = graph == _graph;
    _runtime = std::move(controller);
    // Cleared even when the graph stays the same, since the new controller may give the current
    // state another clip.
    _clipFound = false;
    if (!sameGraph) {
        _graph = graph;
        StartOver();
    }
}

void Animator::StartOver() {
    _values.clear();
    _transitionsSettled = false;
    if (_graph == nullptr) {
        ++_entries;  // nothing plays now: an event in progress stops
        return;
    }
    // `_values` runs parallel to the graph's parameter list: the index from FindParameter and the
    // one stored in a condition serve for both.
    for (const AnimatorParameter& parameter : _graph->Parameters()) {
        _values.push_back(
            ParameterValue{parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
    }
    EnterState(_graph->DefaultState(), 0.0);
}

void Animator::Awake() {
    EnsureBound();
}

/* PARAMETERS */

std::size_t Animator::ParameterCount() const {
    const AnimatorController* graph = BoundGraph();
    return graph != nullptr ? graph->Parameters().size() : 0;
}

// Precondition: a controller has been set and `index` is below ParameterCount().
const AnimatorParameter& Animator::Parameter(std::size_t index) const {
    return BoundGraph()->Parameters()[index];
}

bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* graph = BoundGraph();
    return graph != nullptr && graph->FindParameter(name) >= 0;
}

// Gives an index valid for both the graph's parameters and `_values`, or -1 when there is no
// graph, no such name, or the name belongs to another type. On -1 the setters do nothing and the
// getters answer 0 or false. An animator without a graph gets no warning.
int Animator::FindParameter(std::string_view name, AnimatorParameterType type, const char* typeName) const {
    const AnimatorController* graph = BoundGraph();
    if (graph == nullptr) {
        return -1;
    }
    const int index = graph->FindParameter(name);
    if (index < 0 || graph->Parameters()[static_cast<std::size_t>(index)].type != type) {
        if (FirstWarning(WARN_PARAMETER)) {
            Log::Warning("Animator on \"" + ObjectName() + "\" has no " + typeName + " parameter \"" +
                             std::string(name) + "\"",
                         this);
        }
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int index = FindParameter(name, AnimatorParameterType::Float, "float");
    if (index >= 0) {
        _values[static_cast<std::size_t>(index)].number = value;
        // The new value may make a condition hold, so the next Update has to test the transitions
        // again.
        _transitionsSettled = false;
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    const int index = FindParameter(name, AnimatorParameterType::Int, "int");
    if (index >= 0) {
        _values[static_cast<std::size_t>(index)].integer = value;
        _transitionsSettled = false;
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    const int index = FindParameter(name, AnimatorParameterType::Bool, "bool");
    if (index >= 0) {
        _values[static_cast<std::size_t>(index)].flag = value;
        _transitionsSettled = false;
    }
}

void Animator::SetTrigger(std::string_view name) {
    const int index = FindParameter(name, AnimatorParameterType::Trigger, "trigger");
    if (index >= 0) {
        _values[static_cast<std::size_t>(index)].flag = true;
        _transitionsSettled = false;
    }
}

// Takes back a trigger that no transition has used up yet; otherwise it stays set across updates
// until one does.
void Animator::ResetTrigger(std::string_view name) {
    const int index = FindParameter(name, AnimatorParameterType::Trigger, "trigger");
    if (index >= 0) {
        _values[static_cast<std::size_t>(index)].flag = false;
        _transitionsSettled = false;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameterType::Float, "float");
    return index >= 0 ? _values[static_cast<std::size_t>(index)].number : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameterType::Int, "int");
    return index >= 0 ? _values[static_cast<std::size_t>(index)].integer : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameterType::Bool, "bool");
    return index >= 0 && _values[static_cast<std::size_t>(index)].flag;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int index = FindParameter(name, AnimatorParameterType::Trigger, "trigger");
    return index >= 0 && _values[static_cast<std::size_t>(index)].flag;
}

// Gives each parameter a fresh ParameterValue, not the controller's defaults that StartOver
// copies. The current state and its time stay as they are.
void Animator::ResetParameters() {
    BoundGraph();
    std::fill(_values.begin(), _values.end(), ParameterValue{});
    _transitionsSettled = false;
}

/* TRANSITIONS */

bool Animator::Holds(const AnimatorCondition& condition) const {
    const ParameterValue& value = _values[condition.parameter];
    const bool isFloat = _graph->Parameters()[condition.parameter].type == AnimatorParameterType::Float;
    const float number = isFloat ? value.number : static_cast<float>(value.integer);
    switch (condition.mode) {
        case ConditionMode::If:
            return value.flag;
        case ConditionMode::IfNot:
            return !value.flag;
        case ConditionMode::Greater:
            return number > condition.threshold;
        case ConditionMode::Less:
            return number < condition.threshold;
        case ConditionMode::Equals:
            // Equality is tested on integers, with the threshold cut towards zero: a threshold of
            // 2.9 matches the value 2.
            return value.integer == static_cast<int>(condition.threshold);
        case ConditionMode::NotEqual:
            return value.integer != static_cast<int>(condition.threshold);
    }
    return false;
}

// A transition without conditions holds at once, because all_of is true for an empty list.
bool Animator::Holds(const AnimatorTransition& transition) const {
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const AnimatorCondition& condition) { return Holds(condition); });
}

// Transitions from any state go before those leaving the current state, and within each list the
// first that holds wins, so list order is priority. One that leads back to the current state is
// passed over in the any-state list unless it allows that; otherwise a condition that stays true
// would restart the state on each Update.
bool Animator::TakeTransition() {
    const std::vector<AnimatorTransition>& transitions = _graph->Transitions();
    const AnimatorTransition* taken = nullptr;
    for (std::size_t index : _graph->AnyStateTransitions()) {
        const AnimatorTransition& transition = transitions[index];
        if ((transition.to != _state || transition.canTransitionToSelf) && Holds(transition)) {
            taken = &transition;
            break;
        }
    }
    if (taken == nullptr) {
        for (std::size_t index : _graph->TransitionsFrom(_state)) {
            if (Holds(transitions[index])) {
                taken = &transitions[index];
                break;
            }
        }
    }
    if (taken == nullptr) {
        return false;
    }
    // Only triggers that the taken transition tested with If are used up. Doing this after the
    // choice means a candidate that failed on another condition leaves its triggers set for later.
    for (const AnimatorCondition& condition : taken->conditions) {
        if (condition.mode == ConditionMode::If &&
            _graph->Parameters()[condition.parameter].type == AnimatorParameterType::Trigger) {
            _values[condition.parameter].flag = false;
        }
    }
    EnterState(taken->to, 0.0);
    return true;
}

/* STATES */

bool Animator::CheckLayer(int layer, bool allowAnyLayer) const {
    // Play and CrossFade accept layer -1 as well as the base layer; CurrentState accepts the base
    // layer alone.
    if (layer == BASE_LAYER || (allowAnyLayer && layer == -1)) {
        return true;
    }
    if (FirstWarning(WARN_LAYER)) {
        Log::Warning(
            "Animator on \"" + ObjectName() + "\" has one layer (0), not layer " + std::to_string(layer),
            this);
    }
    return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const AnimatorController* graph = BoundGraph();
    if (graph == nullptr || !CheckLayer(layer, true)) {
        return;
    }
    const int index = graph->FindState(state);
    if (index < 0) {
        if (FirstWarning(WARN_STATE)) {
            Log::Warning("Animator on \"" + ObjectName() + "\" has no state \"" + std::string(state) + "\"",
                         this);
        }
        return;
    }
    PlayState(index, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const AnimatorController* graph = BoundGraph();
    if (graph == nullptr || !CheckLayer(layer, true)) {
        return;
    }
    const int index = graph->FindState(stateHash);
    if (index < 0) {
        if (FirstWarning(WARN_STATE)) {
            Log::Warning(
                "Animator on \"" + ObjectName() + "\" has no state of hash " + std::to_string(stateHash),
                this);
        }
        return;
    }
    PlayState(index, normalizedTime);
}

// The duration has no effect: the state switches at once, just as with Play.
void Animator::CrossFade(std::string_view state, float /*duration*/, int layer, float normalizedTime) {
    Play(state, layer, normalizedTime);
}

void Animator::PlayState(int state, float normalizedTime) {
    const std::size_t index = static_cast<std::size_t>(state);
    const AnimationClip* clip = _runtime->ClipOf(index).get();
    const float length = clip != nullptr ? clip->Length() : 0.0f;
    float phase = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    if (clip != nullptr && clip->IsLooping()) {
        phase -= std::floor(phase);
    } else {
        phase = Math::Clamp01(phase);
    }
    EnterState(index, static_cast<double>(phase) * length);
    // Posed right away, so that bones being read do not keep the old state's pose until the next
    // Update.
    PoseIfRead(clip);
}

// Each change of state comes through here, including a restart of the same one. `_freshStart` lets
// the next Update fire an event lying exactly on the start time, the new `_entries` count ends an
// event run in progress, and `_retryMissingBones` gives bones not found earlier another look-up.
void Animator::EnterState(std::size_t state, double time) {
    _state = static_cast<std::uint32_t>(state);
    _clipFound = false;
    _time = time;
    _freshStart = true;
    ++_entries;
    _transitionsSettled = false;
    _retryMissingBones = true;
}

// The normalized time is not wrapped for a looping clip: 0.9 s into a clip of 0.6 s gives 1.5, one
// full loop and a half. The speed is the state's own, without the animator's `_speed`. Without a
// graph, or for another layer, a default PlayingState comes back.
PlayingState Animator::CurrentState(int layer) const {
    const AnimatorController* graph = BoundGraph();
    if (graph == nullptr || !CheckLayer(layer, false)) {
        return {};
    }
    const AnimatorState& state = graph->States()[_state];
    const AnimationClip* clip = _runtime->ClipOf(_state).get();
    PlayingState playing;
    playing.name = state.name;
    playing.fullPath = state.fullPath;
    playing.nameHash = state.nameHash;
    playing.fullPathHash = state.fullPathHash;
    playing.speed = state.speed;
    if (clip != nullptr) {
        playing.length = clip->Length();
        playing.isLooping = clip->IsLooping();
        playing.normalizedTime = playing.length > 0.0f ? static_cast<float>(_time / playing.length) : 0.0f;
    }
    return playing;
}

/* PLAYING */

void Animator::Update() {
    if (BoundGraph() == nullptr) {
        return;
    }
    // Conditions depend only on parameters and the current state, so once none holds there is
    // nothing to test until one of those changes. After a taken transition the flag stays false,
    // and the new state's transitions are tested on the next Update.
    if (!_transitionsSettled) {
        _transitionsSettled = !TakeTransition();
    }
    // Fetched after the transition, so a state just entered already moves on by this frame's time.
    // `from` and `_freshStart` are read before Advance because they mark where the event window
    // opens.
    const AnimationClip* clip = CurrentClipAddress();
    const double from = _time;
    const bool inclusive = std::exchange(_freshStart, false);
    Advance(clip, Time::DeltaTime() * _graph->States()[_state].speed * _speed);
    PoseIfRead(clip);
    if (clip != nullptr && !clip->Events().empty()) {
        // Held, not borrowed: an event may change the clip or the controller.
        const std::shared_ptr<const AnimationClip> held = CurrentClip();
        FireEvents(*held, from, _time, inclusive);
    }
}

// Remembers the clip of the current state. EnterState and Install drop the remembered address, and
// a changed ClipEdits() number does too, so a clip replaced while its state plays is picked up on
// the next call.
const AnimationClip* Animator::CurrentClipAddress() {
    // Every frame of every man comes here: his own override table stays out of the cache.
    const std::uint64_t edits = tw::RuntimeController::ClipEdits();
    if (!_clipFound || _clipEdits != edits) {
        _clipAddress = _runtime->ClipOf(_state).get();
        _clipEdits = edits;
        _clipFound = true;
    }
    return _clipAddress;
}

// A looping clip's time is left unwrapped, because FireEvents needs to see how many loops a step
// crossed; ClipTime wraps it for posing. A clip that does not loop stops at its length, where
// later steps have `from` equal to `to` and fire nothing more.
void Animator::Advance(const AnimationClip* clip, float seconds) {
    _time += seconds;
    if (clip != nullptr && !clip->IsLooping() && _time > clip->Length()) {
        _time = clip->Length();
    }
}

void Animator::SetPoseReadByRules(bool read) {
    _poseReadByRules = read;
}

bool Animator::ShouldPose() const {
    return _poseReadByRules || Engine::CurrentDrawsFrames();
}

void Animator::PoseIfRead(const AnimationClip* clip) {
    // Nothing draws and no rule reads these bones: the time moves on, the bones wait until they are
    // read. The clip's events do not depend on them. Only an empty slot is still reported.
    if (!ShouldPose()) {
        // Notes that the bones lag behind `_time`; SamplePose clears it once it gets as far as
        // posing them.
        _poseStale = true;
        if (clip == nullptr) {
            SamplePose(clip, false);
        }
        return;
    }
    SamplePose(clip, true);
}

void Animator::SamplePose(const AnimationClip* clip, bool apply) {
    if (!HasOwner()) {
        return;
    }
    if (clip == nullptr) {
        const AnimatorState& state = _graph->States()[_state];
        if (state.slot >= 0) {
            if (FirstWarning(WARN_EMPTY_SLOT)) {
                Log::Warning("Animator on \"" + ObjectName() + "\": state \"" + state.name +
                                 "\" has no clip in its slot \"" +
                                 _graph->SlotName(static_cast<std::size_t>(state.slot)) +
                                 "\", so it plays nothing",
                             this);
            }
        }
        return;
    }
    if (!apply) {
        return;  // bones are bound when first posed, and a missing one is reported then
    }
    // `pose` is only valid until the clip's next PoseAt call, so it is applied here and not kept.
    _poseStale = false;
    ClipBinding& binding = BindingFor(*clip);
    const ClipPose& pose = clip->PoseAt(clip->ClipTime(_time));
    // `found` holds bare pointers, which an object's removal may leave dangling. Any change in the
    // removal count since the last check therefore has them looked up again before ApplyPose uses
    // them; with no removals the whole check is skipped.
    if (binding.checkedAt != Object::Removals()) {
        CheckBones(binding);
    }
    clip->ApplyPose(pose, binding.found.data());
}

// Finds or makes the cached bone links for a clip. The reference must not be kept across another
// call, which may grow `_bindings` or hand this entry to another clip.
Animator::ClipBinding& Animator::BindingFor(const AnimationClip& clip) {
    ++_bindingUses;
    const bool retry = std::exchange(_retryMissingBones, false);
    ClipBinding* binding = nullptr;
    for (ClipBinding& candidate : _bindings) {
        if (candidate.clip.get() == &clip) {
            binding = &candidate;
            break;
        }
    }
    if (binding != nullptr) {
        // A state has been entered since the last look-up, so bones that were missing get one more
        // try; they may have been added meanwhile. NEVER_CHECKED makes SamplePose call CheckBones
        // even if nothing was removed.
        if (retry) {
            for (BoneSlot& slot : binding->bones) {
                slot.link = slot.link == BoneLink::Missing ? BoneLink::Unresolved : slot.link;
            }
            binding->checkedAt = NEVER_CHECKED;
        }
    } else {
        if (_bindings.size() < MAX_CACHED_CLIPS) {
            binding = &_bindings.emplace_back();
        } else {
            // The clip used longest ago gives way.
            binding = &*std::min_element(
                _bindings.begin(), _bindings.end(),
                [](const ClipBinding& a, const ClipBinding& b) { return a.lastUsed < b.lastUsed; });
        }
        // Holding the clip keeps its address from being reused by a new clip, which the search by
        // address above would otherwise mistake for this one.
        binding->clip = clip.shared_from_this();
        binding->bones.assign(clip.Tracks().size(), BoneSlot{});
        binding->found.assign(clip.Tracks().size(), nullptr);
        binding->checkedAt = NEVER_CHECKED;
    }
    binding->lastUsed = _bindingUses;
    return *binding;
}

// Refreshes one pointer per track, in track order as ApplyPose expects, with null where a bone is
// missing.
void Animator::CheckBones(ClipBinding& binding) {
    for (std::size_t track = 0; track < binding.bones.size(); ++track) {
        binding.found[track] = BoneOf(binding, track);
    }
    binding.checkedAt = Object::Removals();
}

SceneObject* Animator::BoneOf(ClipBinding& binding, std::size_t track) {
    BoneSlot& slot = binding.bones[track];
    if (SceneObject* bone = slot.bone.Get()) {
        return bone;
    }
    // A failed search is remembered, so a missing bone does not cost a search of the children at
    // each check. BindingFor lifts this after a state is entered.
    if (slot.link == BoneLink::Missing) {
        return nullptr;
    }
    // Never looked up yet, or the bone found before has been destroyed: look (again).
    const std::string& path = binding.clip->Tracks()[track].path;
    SceneObject* found = path.empty() ? &GetSceneObject() : GetSceneObject().FindChild(path);
    slot.bone = found;
    slot.link = found != nullptr ? BoneLink::Bound : BoneLink::Missing;
    if (found == nullptr) {
        if (FirstWarning(WARN_BONE)) {
            Log::Warning("Animator on \"" + ObjectName() + "\" has no bone \"" + path + "\" for the clip \"" +
                             binding.clip->Name() + "\"",
                         this);
        }
    }
    return found;
}

// Fires the clip's events that the step from `from` to `to` crossed, and stops as soon as one of
// them enters a state, since the remaining ones belong to a run that is over.
void Animator::FireEvents(const AnimationClip& clip, double from, double to, bool inclusive) {
    const std::uint32_t entries = _entries;
    // The window leaves out `from` and includes `to`, so consecutive updates meet without firing
    // an event twice. A step from 0.1 to 0.2 fires an event at 0.2, and the next step, starting at
    // 0.2, does not. Only a fresh start includes `from`, or an event at time 0 would be missed.
    const auto crossed = [&](double at) { return (inclusive ? at >= from : at > from) && at <= to; };
    const auto fire = [&](const ClipEvent& event) {
        if (!TypeRegistry::Global().InvokeOnObject(GetSceneObject(), event.operation)) {
            if (FirstWarning(WARN_RECEIVER)) {
                Log::Warning("Animator on \"" + ObjectName() + "\": no behaviour answers the event \"" +
                                 event.operation + "\" of the clip \"" + clip.Name() + "\"",
                             this);
            }
        }
        // An event that restarted the state (or switched it) ends this update's events.
        return _entries == entries;
    };
    const double length = clip.Length();
    // A looping clip of zero length is handled here too: below, it would divide by zero and the
    // loop's start would never pass `to`.
    if (!clip.IsLooping() || length <= 0.0) {
        for (const ClipEvent& event : clip.Events()) {
            if (crossed(event.time) && !fire(event)) {
                return;
            }
        }
        return;
    }
    // On the unwrapped time line, loop k holds each event at k × length + its time.
    for (double loop = std::floor(from / length); loop * length <= to; loop += 1.0) {
        for (const ClipEvent& event : clip.Events()) {
            if (crossed(loop * length + event.time) && !fire(event)) {
                return;
            }
        }
    }
}

/* LOOK-AT */

void Animator::SetLookAtWeights(float weight, float body, float head, float eyes) {
    // Each weight is limited to the range 0 to 1 on its own; they are not scaled to add up to 1.
    _lookWeights =
        LookWeights{Math::Clamp01(weight), Math::Clamp01(body), Math::Clamp01(head), Math::Clamp01(eyes)};
}

/* WARNINGS */

bool Animator::FirstWarning(Warning kind) const {
    // One bit per kind of warning, not per name: after one missing parameter has been reported, a
    // different missing one on this animator stays silent. This keeps a fault that recurs each
    // frame from flooding the log.
    if ((_warned & kind) != 0) {
        return false;
    }
    _warned |= kind;
    return true;
}

}  // namespace tw
