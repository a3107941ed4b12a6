#pragma once
// Behaviours: the script components that give scene objects their game logic.

#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tw {

class Collider;
class SceneObject;

/// A component attached to one scene object. The frame loop calls its lifecycle operations:
/// Awake when it is created on an active object (or when its object first becomes active),
/// OnEnable/OnDisable as it becomes active and enabled or stops being so, Start before its first
/// update, Update every frame, LateUpdate after every frame, FixedUpdate every fixed step,
/// OnDestroy when it goes, and the trigger calls when its object's collider meets a trigger.
class Behaviour : public Object {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);  // a clone: same settings, fresh life
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override;

    /* OWNER */
    SceneObject& GetSceneObject() const { return *_owner; }
    bool HasOwner() const { return _owner != nullptr; }
    std::string ObjectName() const override;

    /* ENABLING */
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _enabled && _ownerActive && !_destroyed; }

    /* ROUTINES */
    /// Runs the routine at once up to its first wait; the frame loop resumes it afterwards.
    /// It stops when stopped, when this behaviour is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    /// Calls `call` after `seconds` of game time, as a routine of this behaviour.
    RoutineHandle Invoke(std::function<void()> call, float seconds);

    /* LIFETIME */
    /// Destroys this behaviour at the end of the frame.
    void Destroy();

protected:
    /* LIFECYCLE, called by the frame loop */
    virtual void Awake() {}
    virtual void OnEnable() {}
    // The defaults do nothing and tell the scene so, which then stops calling them for every
    // behaviour of that type: an override must not call the default it replaces.
    virtual void Start();
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    /// True for a type whose Update only changes what is drawn: the scene calls it after the other
    /// updates, and only in frames that are drawn.
    virtual bool UpdatesOnlyWhenDrawn() const { return false; }
    virtual void OnDisable() {}
    // Like the updates, the default tells the scene that the type has no destroy call, so a dead
    // man's parts can be buried without each being called at the end of the frame.
    virtual void OnDestroy();
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class PhysicsWorld;
    friend class TemplateCloner;

    void Attach(SceneObject& owner);
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunDestroy();

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    // The owner's ActiveInHierarchy, kept here by the owner: the frame loop asks every behaviour
    // whether it is active each frame, and reads no other object to know.
    bool _ownerActive = false;
    bool _awoken = false;
    bool _isEnabledState = false;  // OnEnable ran and OnDisable has not since
    bool _started = false;
    bool _destroyRequested = false;
    bool _destroyed = false;
    bool _hasStartedRoutines = false;  // most behaviours never start one: nothing to stop then
    bool _listed = false;  // joined an update list: only those are looked for when a flush sweeps them
    std::uint8_t _lacksPhases = 0;     // the calls (Scene::Phase bits) this type has none of its own for
};

}  // namespace tw
