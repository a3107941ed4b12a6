#pragma once
// Scene objects: the named, transformable, activatable entities of a scene hierarchy.

#include "platform/math/Math.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace tw {

class Behaviour;
class Scene;

/// An entity of the scene hierarchy: a name, an active flag, a transform (local position,
/// rotation and scale relative to its parent), ordered children and ordered behaviours.
/// A scene object owns its children and its behaviours.
class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    /* IDENTITY */
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::string ObjectName() const override { return _name; }

    /* ACTIVATION */
    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and every ancestor active too.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Enables or disables the object's behaviours as the change reaches them.
    void SetActive(bool active);

    /* HIERARCHY */
    SceneObject* Parent() const { return _parent; }
    /// Moves the object under `parent` (null: the scene root), at the end of its children.
    /// With `keepWorldPose` the world position, rotation and scale stay as they are. Under an
    /// object of another scene it joins that scene, its behaviours with it; an object of a live
    /// scene cannot move under one of no live scene, nor a part of a detached hierarchy to the root
    /// (an error is logged and nothing changes).
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const { return _children.size(); }
    SceneObject* Child(std::size_t index) const { return _children[index].get(); }
    /// The descendant at a '/'-separated path of child names, or null.
    SceneObject* FindChild(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;
    /// The top object of this hierarchy.
    SceneObject& Root();
    /// The path of names from the root down to this object, '/'-separated.
    std::string Path() const;

    /* TRANSFORM */
    const Vec3& LocalPosition() const { return _localPosition; }
    const Quat& LocalRotation() const { return _localRotation; }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& position);
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale);
    void SetLocalPose(const Vec3& position, const Quat& rotation);

    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetPose(const Vec3& position, const Quat& rotation);
    const Mat4& LocalToWorld() const;
    const Mat4& WorldToLocal() const;
    /// Changes whenever the world pose may have changed, so a reader can keep what it worked out
    /// from the pose until then.
    std::uint64_t WorldStamp() const;

    Vec3 Forward() const;  // +z of the object in world space
    Vec3 Right() const;    // +x
    Vec3 Up() const;       // +y
    /// Turns the object so that its forward axis points along `direction`, up kept near +y.
    void SetForward(const Vec3& direction);
    /// Rotates about one of the object's own axes by `degrees`.
    void RotateLocal(const Vec3& axis, float degrees);

    /* BEHAVIOURS */
    template <class T>
    T* AddBehaviour();
    Behaviour* AddBehaviour(std::unique_ptr<Behaviour> behaviour);
    std::size_t BehaviourCount() const { return _behaviours.size(); }
    Behaviour* GetBehaviourAt(std::size_t index) const { return _behaviours[index].get(); }

    /// The first behaviour of type T on this object itself.
    template <class T>
    T* GetBehaviour() const;
    /// The first T on this object or below it, depth-first in stored order; only active objects
    /// are searched unless `includeInactive`.
    template <class T>
    T* GetBehaviourInChildren(bool includeInactive = false) const;
    /// Every T on this object and below it, depth-first in stored order.
    template <class T>
    std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const;
    /// The first T on this object or its nearest ancestor that has one (active objects only).
    template <class T>
    T* GetBehaviourInParent() const;

    /* SCENE */
    Scene* GetScene() const { return _scene; }
    bool IsDestroyRequested() const { return _destroyRequested; }

private:
    friend class Scene;
    friend class Behaviour;
    friend class TemplateCloner;

    template <class T, class Visit>
    bool VisitBehaviours(bool includeInactive, const Visit& visit) const;
    void MarkWorldDirty();
    void UpdateWorld() const;
    /// The world rotation, worked out when first asked for after a rebuild of the cache: the drawn
    /// parts of a man need only their matrices, and their children's rotations go from it.
    const Quat& WorldRotation() const;
    void PropagateActivation(bool parentActive);
    /// Sets the activity flags of this subtree; true when this object's changed, which is listed.
    bool ApplyActivation(bool parentActive, std::vector<SceneObject*>& changed);
    /// Sets the flag and tells this object's behaviours, which keep it beside their own flags.
    void SetActiveInHierarchy(bool active);
    void SetSceneRecursive(Scene* scene);
    /// Why this object cannot move under `parent` (null: to its scene's root); empty when it can.
    std::string_view WhyNotUnder(const SceneObject* parent) const;
    std::unique_ptr<SceneObject> DetachFromParent();
    /// The list that holds this object: its parent's children, or its scene's roots.
    std::vector<std::unique_ptr<SceneObject>>* SiblingList();
    /// Something changes in a destroyed hierarchy that was to be buried quietly (it gains a part, a
    /// routine or activity): it is torn down call by call at the end of the frame after all.
    void LeaveQuietBurial() {
        if (_quietBurial != 0) {
            CancelQuietBurial();
        }
    }
    void CancelQuietBurial();
    void ClearQuietBurial();

    static constexpr std::uint32_t QUIET_MEMBER = 0xFFFFFFFFu;

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    std::size_t _detachSlot = 0;  // while a flush frees it: its place in the flush's list, plus one
    // Destroyed while inactive, with no call left to make at the end of the frame: on the top object
    // its scene's burial record plus one, QUIET_MEMBER below it; 0 otherwise.
    std::uint32_t _quietBurial = 0;
    bool _buriedQuietly = false;  // the top of a quiet burial whose end-of-frame part has run
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Behaviour>> _behaviours;

    Vec3 _localPosition{0.0f};
    Quat _localRotation = Math::Identity();
    Vec3 _localScale{1.0f};
    // The world pose is cached and rebuilt on read when the object's own pose changed or its
    // parent's cache was rebuilt since (told apart by stamps), so moving a man costs nothing for
    // the twenty bones below him until something reads one of them.
    mutable bool _worldDirty = true;
    mutable std::uint64_t _worldStamp = 0;   // when the cache was last rebuilt; never 0 once built
    mutable std::uint64_t _parentStamp = 0;  // the parent's stamp that the cache was built from
    mutable std::uint64_t _checkedAt = 0;    // the count of pose changes when the cache was last known good
    mutable Mat4 _localToWorld{1.0f};
    mutable Quat _worldRotation = Math::Identity();
    mutable bool _worldRotationValid = false;
    mutable Mat4 _worldToLocal{1.0f};
    mutable bool _inverseValid = false;
};

}  // namespace tw

#include "platform/scene/Behaviour.h"

namespace tw {

namespace detail {

/// The behaviour as a T, or null. A final T is matched by the address of its type record alone (one
/// record per type in the linked game), which saves the hierarchy walk and name compares of a cast.
template <class T>
T* BehaviourAs(Behaviour* behaviour) {
    if constexpr (std::is_final_v<T>) {
        return &typeid(*behaviour) == &typeid(T) ? static_cast<T*>(behaviour) : nullptr;
    } else {
        return dynamic_cast<T*>(behaviour);
    }
}

}  // namespace detail

template <class T>
T* SceneObject::AddBehaviour() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    return static_cast<T*>(AddBehaviour(std::make_unique<T>()));
}

template <class T>
T* SceneObject::GetBehaviour() const {
    for (const auto& behaviour : _behaviours) {
        if (T* typed = detail::BehaviourAs<T>(behaviour.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T, class Visit>
bool SceneObject::VisitBehaviours(bool includeInactive, const Visit& visit) const {
    if (!includeInactive && !_activeInHierarchy) {
        return true;
    }
    for (const auto& behaviour : _behaviours) {
        if (T* typed = detail::BehaviourAs<T>(behaviour.get())) {
            if (!visit(typed)) {
                return false;
            }
        }
    }
    for (const auto& child : _children) {
        if (!child->VisitBehaviours<T>(includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

template <class T>
T* SceneObject::GetBehaviourInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitBehaviours<T>(includeInactive, [&found](T* behaviour) {
        found = behaviour;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetBehavioursInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitBehaviours<T>(includeInactive, [&found](T* behaviour) {
        found.push_back(behaviour);
        return true;
    });
    return found;
}

template <class T>
T* SceneObject::GetBehaviourInParent() const {
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
        if (!object->_activeInHierarchy) {
            continue;
        }
        if (T* found = object->GetBehaviour<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace tw
