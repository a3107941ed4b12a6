#include "platform/scene/SceneObject.h"

#include "platform/log/Log.h"
#include "platform/math/Mat4Columns.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <deque>

namespace tw {

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then our own behaviours: each is gone before what owns it.
    _children.clear();
    _behaviours.clear();
}

/* ACTIVATION */

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    LeaveQuietBurial();
    _activeSelf = active;
    PropagateActivation(_parent == nullptr || _parent->_activeInHierarchy);
}

namespace {

/// The objects whose activity changed, in hierarchy order. Callbacks may activate or deactivate
/// other objects while a change is being delivered, so each nested change takes a list of its own;
/// the lists are kept from one change to the next, and a man's deactivation allocates nothing.
class ChangeLists {
public:
    std::vector<SceneObject*>& Take() {
        if (_depth == _lists.size()) {
            _lists.emplace_back();
        }
        std::vector<SceneObject*>& list = _lists[_depth++];
        list.clear();
        return list;
    }
    void Give() { --_depth; }

private:
    std::deque<std::vector<SceneObject*>> _lists;  // a deque: a nested change keeps the outer list where it is
    std::size_t _depth = 0;
};

ChangeLists& Changes() {
    static ChangeLists lists;
    return lists;
}

}  // namespace

void SceneObject::SetActiveInHierarchy(bool active) {
    _activeInHierarchy = active;
    for (const auto& behaviour : _behaviours) {
        behaviour->_ownerActive = active;
    }
}

bool SceneObject::ApplyActivation(bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy || _buriedQuietly) {  // buried by the flush in progress: it stays dead
        return false;
    }
    SetActiveInHierarchy(now);
    if (now) {
        Scene::NoteReadinessChange();
        LeaveQuietBurial();  // a dead hierarchy woken by an ancestor has calls to make after all
    }
    changed.push_back(this);
    for (const auto& child : _children) {
        child->ApplyActivation(now, changed);
    }
    return true;
}

void SceneObject::PropagateActivation(bool parentActive) {
    // First every flag of the subtree, then the calls, so that a behaviour woken by the change
    // already sees the whole hierarchy in its new state.
    ChangeLists& lists = Changes();
    std::vector<SceneObject*>& changed = lists.Take();
    if (!ApplyActivation(parentActive, changed) || _scene == nullptr || !_scene->IsLive()) {
        lists.Give();
        return;
    }
    // Objects are freed only at the end of a frame, after every callback: none of these can go
    // while their calls are delivered, whatever the callbacks do.
    for (std::size_t at = 0; at < changed.size(); ++at) {
        SceneObject& object = *changed[at];
        for (std::size_t i = 0; i < object._behaviours.size(); ++i) {
            Behaviour& behaviour = *object._behaviours[i];
            if (object._activeInHierarchy) {
                behaviour.RunAwake();
                behaviour.RunEnable();
            } else {
                behaviour.RunDisable();
                behaviour.StopAllRoutines();
            }
        }
    }
    lists.Give();
}

void SceneObject::CancelQuietBurial() {
    SceneObject* top = this;
    while (top->_quietBurial == QUIET_MEMBER && top->_parent != nullptr) {
        top = top->_parent;
    }
    top->ClearQuietBurial();
}

void SceneObject::ClearQuietBurial() {
    _quietBurial = 0;
    for (const auto& child : _children) {
        child->ClearQuietBurial();
    }
}

/* HIERARCHY */

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    if (_parent == nullptr) {
        return _scene != nullptr ? _scene->TakeRoot(*this) : nullptr;
    }
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return self;
}

std::vector<std::unique_ptr<SceneObject>>* SceneObject::SiblingList() {
    if (_parent != nullptr) {
        return &_parent->_children;
    }
    return _scene != nullptr ? &_scene->_roots : nullptr;
}

std::string_view SceneObject::WhyNotUnder(const SceneObject* parent) const {
    if (parent == nullptr) {
        return _scene != nullptr ? std::string_view() : "a part of a detached hierarchy has no root to go to";
    }
    const Scene* scene = parent->_scene;
    const bool leavesLiveScene = scene != _scene && _scene != nullptr && _scene->IsLive();
    return leavesLiveScene && (scene == nullptr || !scene->IsLive())
               ? "what woke in a live scene cannot leave it for a hierarchy that runs nothing"
               : std::string_view();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == _parent || parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    if (const std::string_view why = WhyNotUnder(parent); !why.empty()) {
        Log::Error("Cannot move " + Path() +
                       (parent != nullptr ? " under " + parent->Path() : " to the root") + ": " +
                       std::string(why),
                   this);
        return;
    }
    LeaveQuietBurial();
    if (parent != nullptr) {
        parent->LeaveQuietBurial();
    }
    const Mat4 world = LocalToWorld();
    const Quat worldRotation = Rotation();
    Scene* scene = parent != nullptr ? parent->_scene : _scene;
    const bool fromLiveScene = _scene != nullptr && _scene->IsLive();
    std::unique_ptr<SceneObject> self = DetachFromParent();
    if (!self) {
        return;  // a detached object is parented by Scene::Adopt
    }
    if (keepWorldPose) {
        const Mat4 parentWorld = parent != nullptr ? parent->LocalToWorld() : Mat4(1.0f);
        const Quat parentRotation = parent != nullptr ? parent->Rotation() : Math::Identity();
        const Vec3 worldScale(glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2])));
        const Vec3 parentScale(glm::length(Vec3(parentWorld[0])), glm::length(Vec3(parentWorld[1])),
                               glm::length(Vec3(parentWorld[2])));
        _localPosition = Vec3(glm::inverse(parentWorld) * Vec4(Vec3(world[3]), 1.0f));
        _localRotation = glm::normalize(glm::inverse(parentRotation) * worldRotation);
        _localScale = worldScale / parentScale;
    }
    if (_scene != scene && _scene != nullptr && scene != nullptr) {
        _scene->HandOver(*this, *scene);  // its registrations follow it into the other scene
    }
    if (_scene != scene && !fromLiveScene && scene != nullptr && scene->IsLive()) {
        // Nothing of it has woken outside a live scene: it wakes in this one as an adopted hierarchy does.
        scene->Adopt(std::move(self), parent);
        return;
    }
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(std::move(self));
    } else {
        scene->AddRoot(std::move(self));
    }
    if (_scene != scene) {
        SetSceneRecursive(scene);
    }
    MarkWorldDirty();
    PropagateActivation(parent == nullptr || parent->_activeInHierarchy);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) {
        child->SetSceneRecursive(scene);
    }
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = _parent; object != nullptr; object = object->_parent) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->_parent != nullptr) {
        object = object->_parent;
    }
    return *object;
}

std::string SceneObject::Path() const {
    return _parent == nullptr ? _name : _parent->Path() + "/" + _name;
}

/* TRANSFORM */

namespace {
std::uint64_t g_worldStamps = 0;  // counts cache rebuilds of every object, so each stamp is unique
std::uint64_t g_poseChanges = 1;  // counts pose changes of every object
}  // namespace

void SceneObject::MarkWorldDirty() {
    // Only this object: its descendants notice the parent's new stamp when they are next read.
    _worldDirty = true;
    ++g_poseChanges;
}

void SceneObject::UpdateWorld() const {
    // Nothing has moved anywhere since this cache was last found good: the twenty parts of a man
    // drawn one after another do not walk up his hierarchy each.
    if (_checkedAt == g_poseChanges) {
        return;
    }
    if (_parent != nullptr) {
        _parent->UpdateWorld();
        if (!_worldDirty && _parentStamp == _parent->_worldStamp) {
            _checkedAt = g_poseChanges;
            return;
        }
    } else if (!_worldDirty) {
        _checkedAt = g_poseChanges;
        return;
    }
    const Math::Mat4Columns local = Math::LocalColumns(_localPosition, _localRotation, _localScale);
    if (_parent != nullptr) {
        Math::StoreColumns(Math::Multiply(Math::LoadColumns(_parent->_localToWorld), local), _localToWorld);
        _parentStamp = _parent->_worldStamp;
    } else {
        Math::StoreColumns(local, _localToWorld);
        _parentStamp = 0;
    }
    _worldStamp = ++g_worldStamps;
    _worldRotationValid = false;
    _inverseValid = false;
    _worldDirty = false;
    _checkedAt = g_poseChanges;
}

void SceneObject::SetLocalPosition(const Vec3& position) {
    _localPosition = position;
    MarkWorldDirty();
}

void SceneObject::SetLocalRotation(const Quat& rotation) {
    _localRotation = rotation;
    MarkWorldDirty();
}

void SceneObject::SetLocalScale(const Vec3& scale) {
    _localScale = scale;
    MarkWorldDirty();
}

void SceneObject::SetLocalPose(const Vec3& position, const Quat& rotation) {
    _localPosition = position;
    _localRotation = rotation;
    MarkWorldDirty();
}

const Quat& SceneObject::WorldRotation() const {
    UpdateWorld();
    if (!_worldRotationValid) {
        _worldRotation =
            _parent != nullptr ? glm::normalize(_parent->WorldRotation() * _localRotation) : _localRotation;
        _worldRotationValid = true;
    }
    return _worldRotation;
}

std::uint64_t SceneObject::WorldStamp() const {
    UpdateWorld();
    return _worldStamp;
}

const Mat4& SceneObject::LocalToWorld() const {
    UpdateWorld();
    return _localToWorld;
}

// The world pose of an object is its parent's (cached) pose applied to its own local pose: no
// matrix of its own is built, which keeps hundreds of men moving every frame cheap.

Vec3 SceneObject::Position() const {
    if (_parent == nullptr) {
        return _localPosition;
    }
    return Vec3(_parent->LocalToWorld() * Vec4(_localPosition, 1.0f));
}

Quat SceneObject::Rotation() const {
    if (_parent == nullptr) {
        return _localRotation;
    }
    return glm::normalize(_parent->WorldRotation() * _localRotation);
}

const Mat4& SceneObject::WorldToLocal() const {
    UpdateWorld();
    if (!_inverseValid) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseValid = true;
    }
    return _worldToLocal;
}

void SceneObject::SetPosition(const Vec3& position) {
    if (_parent == nullptr) {
        SetLocalPosition(position);
        return;
    }
    SetLocalPosition(Vec3(_parent->WorldToLocal() * Vec4(position, 1.0f)));
}

void SceneObject::SetRotation(const Quat& rotation) {
    if (_parent == nullptr) {
        SetLocalRotation(rotation);
        return;
    }
    SetLocalRotation(glm::normalize(glm::conjugate(_parent->WorldRotation()) * rotation));
}

void SceneObject::SetPose(const Vec3& position, const Quat& rotation) {
    if (_parent == nullptr) {
        SetLocalPose(position, rotation);
        return;
    }
    const Quat parentRotation = _parent->WorldRotation();
    SetLocalPose(Vec3(_parent->WorldToLocal() * Vec4(position, 1.0f)),
                 glm::normalize(glm::conjugate(parentRotation) * rotation));
}

Vec3 SceneObject::Forward() const { return Rotation() * Vec3(0.0f, 0.0f, 1.0f); }
Vec3 SceneObject::Right() const { return Rotation() * Vec3(1.0f, 0.0f, 0.0f); }
Vec3 SceneObject::Up() const { return Rotation() * Vec3(0.0f, 1.0f, 0.0f); }

void SceneObject::SetForward(const Vec3& direction) { SetRotation(Math::LookRotation(direction)); }

void SceneObject::RotateLocal(const Vec3& axis, float degrees) {
    SetLocalRotation(glm::normalize(_localRotation * glm::angleAxis(glm::radians(degrees), glm::normalize(axis))));
}

/* BEHAVIOURS */

Behaviour* SceneObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
    LeaveQuietBurial();
    Behaviour* added = behaviour.get();
    _behaviours.push_back(std::move(behaviour));
    added->Attach(*this);
    if (_scene != nullptr && _scene->IsLive() && _activeInHierarchy) {
        Ref<Behaviour> alive(added);
        added->RunAwake();
        if (alive) {
            added->RunEnable();
        }
    }
    return added;
}

}  // namespace tw
