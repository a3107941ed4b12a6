/*
 * Guards every lifecycle callback with flags, so asking for a step twice does not run it twice.
 * Awake and Start run at most once, enable and disable alternate, and destruction bars the others.
 * Each flag is set before its callback, so a callback that leads back here finds the step already
 * taken. The default phase callbacks set bits that the scene reads to stop calling them.
 */
#include "platform/scene/Behaviour.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace tw {

// Only the enabled setting is copied: the owner and progress flags start blank, so a clone wakes
// and starts for itself.
Behaviour::Behaviour(const Behaviour& other) : Object(other), _enabled(other._enabled) {}

Behaviour::~Behaviour() {
    Engine* engine = Engine::TryCurrent();
    if (engine != nullptr && _hasStartedRoutines) {
        engine->Routines().StopAllOf(*this);
    }
}

std::string Behaviour::ObjectName() const { return _owner != nullptr ? _owner->Name() : std::string("(detached)"); }

void Behaviour::Attach(SceneObject& owner) {
    _owner = &owner;
    _ownerActive = owner.ActiveInHierarchy();
}


void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    if (enabled) {
        // Scene::RunStarts skips the behaviours it left waiting until readiness changes, so an
        // unreported enable could leave this one unstarted.
        Scene::NoteReadinessChange();
    }
    // Here only the setting changes; the callbacks come if the hierarchy wakes in a live scene.
    if (_owner == nullptr || _owner->GetScene() == nullptr || !_owner->GetScene()->IsLive() ||
        !_owner->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

/* LIFECYCLE */

void Behaviour::Start() {
    _lacksPhases |= Scene::PHASE_START;
}

void Behaviour::Update() {
    _lacksPhases |= Scene::PHASE_UPDATE;
}

void Behaviour::LateUpdate() {
    _lacksPhases |= Scene::PHASE_LATE_UPDATE;
}

void Behaviour::FixedUpdate() {
    _lacksPhases |= Scene::PHASE_FIXED_UPDATE;
}

void Behaviour::OnDestroy() {
    _lacksPhases |= Scene::LACKS_DESTROY_CALL;
}

void Behaviour::RunAwake() {
    if (_awoken || _destroyed) {
        return;
    }
    _awoken = true;
    // Registering first queues this behaviour's start ahead of those its Awake creates.
    _owner->GetScene()->Register(*this);
    Awake();
}

void Behaviour::RunEnable() {
    if (!_enabled || _isEnabledState || _destroyed || !_owner->ActiveInHierarchy()) {
        return;
    }
    _isEnabledState = true;
    OnEnable();
}

void Behaviour::RunDisable() {
    if (!_isEnabledState) {
        return;
    }
    _isEnabledState = false;
    OnDisable();
}

void Behaviour::RunStart() {
    if (_started || _destroyed || !IsActiveAndEnabled()) {
        return;
    }
    _started = true;
    Start();
}

void Behaviour::RunDestroy() {
    if (_destroyed) {
        return;
    }
    // Disabling precedes the destroyed flag, so OnDisable still sees a behaviour that is not
    // destroyed.
    RunDisable();
    StopAllRoutines();
    _destroyed = true;
    // One that never woke gets no OnDestroy either, keeping the callbacks paired.
    if (_awoken) {
        OnDestroy();
    }
    StopAllRoutines();  // OnDestroy may have started one
}

/* ROUTINES */

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (_owner != nullptr) {
        _owner->LeaveQuietBurial();  // a routine must be stopped when its behaviour goes
    }
    _hasStartedRoutines = true;
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->Routines().Stop(handle);
    }
}

void Behaviour::StopAllRoutines() {
    Engine* engine = Engine::TryCurrent();
    if (engine != nullptr && _hasStartedRoutines) {
        engine->Routines().StopAllOf(*this);
    }
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr && engine->Routines().IsRunning(handle);
}

namespace {

// The call is taken by value, so the coroutine owns it across the wait.
Routine DelayedCall(std::function<void()> call, float seconds) {
    co_await WaitSeconds{seconds};
    call();
}

}  // namespace

RoutineHandle Behaviour::Invoke(std::function<void()> call, float seconds) {
    return StartRoutine(DelayedCall(std::move(call), seconds));
}

/* LIFETIME */

void Behaviour::Destroy() {
    if (_owner != nullptr && _owner->GetScene() != nullptr) {
        _owner->GetScene()->Destroy(*this);
    }
}

}  // namespace tw
