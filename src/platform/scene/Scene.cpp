#include "platform/scene/Scene.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstdint>

namespace tw {
namespace {

/// The behaviours one flush destroyed, asked about by address. The update lists drop them without
/// reading the memory of the behaviours that stay, which a batch kill would otherwise fetch by the
/// thousand for one flag each.
class AddressSet {
public:
    // The slots are the caller's, kept between flushes, so a batch kill's set is not a fresh block.
    AddressSet(const std::vector<Behaviour*>& members, std::vector<const Behaviour*>& slots) : _slots(slots) {
        std::size_t capacity = 16;
        while (capacity < members.size() * 2) {
            capacity *= 2;
        }
        _slots.assign(capacity, nullptr);
        _mask = capacity - 1;
        for (const Behaviour* member : members) {
            std::size_t at = Hash(member);
            while (_slots[at] != nullptr && _slots[at] != member) {
                at = (at + 1) & _mask;
            }
            _slots[at] = member;
        }
    }

    bool Contains(const Behaviour* behaviour) const {
        for (std::size_t at = Hash(behaviour);; at = (at + 1) & _mask) {
            if (_slots[at] == behaviour) {
                return true;
            }
            if (_slots[at] == nullptr) {
                return false;
            }
        }
    }

private:
    std::size_t Hash(const Behaviour* behaviour) const {
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(behaviour) >> 4;
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> 32) & _mask;
    }

    std::vector<const Behaviour*>& _slots;
    std::size_t _mask = 0;
};

/// Moves the handles of `from` whose objects `goes` picks to the end of `to`, both in their order.
template <class T, class Goes>
void MoveWhere(std::vector<Ref<T>>& from, std::vector<Ref<T>>& to, const Goes& goes) {
    std::erase_if(from, [&to, &goes](const Ref<T>& ref) {
        const T* object = ref.Get();
        if (object == nullptr || !goes(*object)) {
            return false;
        }
        to.push_back(ref);
        return true;
    });
}

}  // namespace

template <class Drop>
void Scene::DropPendingStarts(const Drop& drop) {
    // Keeps the order, and the count of those known to wait, true.
    std::size_t kept = 0;
    std::size_t keptWaiting = 0;
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        if (drop(_pendingStart[i])) {
            continue;
        }
        keptWaiting += i < _waitingCount ? 1 : 0;
        _pendingStart[kept++] = _pendingStart[i];
    }
    _pendingStart.resize(kept);
    _waitingCount = keptWaiting;
}

Scene::Scene(std::string name, bool isLive) : _name(std::move(name)), _isLive(isLive) {}

Scene::~Scene() {
    // Unloading: every behaviour is disabled and destroyed, roots in order.
    _liveBehaviourCount = 0;
    for (PhaseList& list : _phases) {
        list.members.clear();
    }
    while (!_roots.empty()) {
        DestroyNow(*_roots.front());
    }
}

/* OBJECTS */

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return Adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    if (parent != nullptr) {
        parent->LeaveQuietBurial();
    }
    SceneObject& adopted = *object;
    adopted._parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(std::move(object));
    } else {
        _roots.push_back(std::move(object));
    }
    adopted._worldDirty = false;
    adopted.MarkWorldDirty();
    // Work out the scene and activity of the new hierarchy in one walk without running callbacks,
    // then wake it.
    struct Flags {
        static void Apply(SceneObject& o, Scene* scene, bool parentActive) {
            o._scene = scene;
            o.SetActiveInHierarchy(parentActive && o._activeSelf);
            for (auto& child : o._children) {
                Apply(*child, scene, o._activeInHierarchy);
            }
        }
    };
    Flags::Apply(adopted, this, parent == nullptr || parent->ActiveInHierarchy());
    NoteReadinessChange();
    if (_isLive) {
        WakeHierarchy(adopted);
    }
    return adopted;
}

void Scene::WakeHierarchy(SceneObject& object) {
    if (!object._activeInHierarchy) {
        return;
    }
    // A callback may free the scene at once (a scene loaded in an Awake): the table is asked about
    // the object only once something has left it, which a man's wake never sees.
    const std::uint64_t removals = Object::Removals();
    const Ref<SceneObject> ref(&object);
    const auto alive = [removals, &ref] { return Object::Removals() == removals || ref; };
    for (std::size_t i = 0; alive() && i < object._behaviours.size(); ++i) {
        Behaviour& behaviour = *object._behaviours[i];
        behaviour.RunAwake();
        if (alive()) {
            behaviour.RunEnable();
        }
    }
    for (std::size_t i = 0; alive() && i < object._children.size(); ++i) {
        WakeHierarchy(*object._children[i]);
    }
}

void Scene::MoveTo(SceneObject& root, Scene& destination) {
    if (root.Parent() != nullptr || root.GetScene() != this || &destination == this) {
        return;
    }
    root.LeaveQuietBurial();
    std::unique_ptr<SceneObject> taken = TakeRoot(root);
    HandOver(root, destination);
    root.SetSceneRecursive(&destination);
    destination._roots.push_back(std::move(taken));
}

void Scene::HandOver(SceneObject& top, Scene& destination) {
    // The records of quiet burials below it are this scene's: those parts go call by call there.
    top.ClearQuietBurial();
    std::vector<Behaviour*> moved;
    CollectWoken(top, moved);
    ForgetLive(moved.size());
    destination._liveBehaviourCount += moved.size();
    std::vector<const Behaviour*> slots;
    const AddressSet leaving(moved, slots);
    for (std::size_t p = 0; p < _phases.size(); ++p) {
        for (Behaviour*& member : _phases[p].members) {
            if (member != nullptr && leaving.Contains(member)) {
                destination._phases[p].members.push_back(member);
                member = nullptr;  // a pass of this scene in progress skips the gap; a flush closes it
            }
        }
    }
    // Those still to start keep their order, which is the order they woke in.
    DropPendingStarts([&leaving, &destination](const Ref<Behaviour>& ref) {
        const Behaviour* behaviour = ref.Get();
        if (behaviour == nullptr || !leaving.Contains(behaviour)) {
            return false;
        }
        destination._pendingStart.push_back(ref);
        return true;
    });
    // Destructions asked for below it happen in the scene that holds it at the end of the frame.
    const auto inside = [&top](const SceneObject& object) {
        return &object == &top || object.IsChildOf(top);
    };
    MoveWhere(_objectsToDestroy, destination._objectsToDestroy, inside);
    MoveWhere(_behavioursToDestroy, destination._behavioursToDestroy, [&inside](const Behaviour& behaviour) {
        return behaviour._owner != nullptr && inside(*behaviour._owner);
    });
}

void Scene::CollectWoken(const SceneObject& object, std::vector<Behaviour*>& woken) {
    // One destroyed by a flush in progress (a destroy call moved its hierarchy) goes with the flush.
    for (const auto& behaviour : object._behaviours) {
        if (behaviour->_awoken && !behaviour->_destroyed) {
            woken.push_back(behaviour.get());
        }
    }
    for (const auto& child : object._children) {
        CollectWoken(*child, woken);
    }
}

void Scene::ForgetLive(std::size_t count) {
    _liveBehaviourCount -= std::min(count, _liveBehaviourCount);
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : _roots) {
        if (root->Name() == name) {
            return root.get();
        }
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& object) {
    auto it = std::find_if(_roots.begin(), _roots.end(),
                           [&object](const auto& root) { return root.get() == &object; });
    if (it == _roots.end()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> taken = std::move(*it);
    _roots.erase(it);
    return taken;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    _roots.push_back(std::move(object));
}

void Scene::Register(Behaviour& behaviour) {
    if (!_isLive) {
        return;
    }
    ++_liveBehaviourCount;
    const std::uint8_t lacks = behaviour._lacksPhases | KnownLacks(behaviour);
    const bool drawnOnly = behaviour.UpdatesOnlyWhenDrawn();
    for (PhaseList& list : _phases) {
        if ((lacks & list.phase) == 0 && list.drawnOnly == (drawnOnly && list.phase == PHASE_UPDATE)) {
            list.members.push_back(&behaviour);
            behaviour._listed = true;
        }
    }
    if ((lacks & EVERY_PHASE) == EVERY_PHASE) {
        // Its start would do nothing and no update of its own waits for it (a man's mesh parts):
        // it counts as started now, while its memory is at hand, and the start pass never reads it.
        behaviour._started = true;
        return;
    }
    _pendingStart.emplace_back(&behaviour);
}

std::uint8_t Scene::KnownLacks(const Behaviour& behaviour) const {
    // The address of the type's own record: no name is compared. A man's twenty mesh renderers in a
    // row find the last answer again.
    const std::type_info* type = &typeid(behaviour);
    if (type == s_lastLacksType) {
        return s_lastLacks;
    }
    const auto it = s_typeLacks.find(type);
    const std::uint8_t lacks = it != s_typeLacks.end() ? it->second : 0;
    if (it != s_typeLacks.end()) {
        s_lastLacksType = type;
        s_lastLacks = lacks;
    }
    return lacks;
}

void Scene::LearnLacks(const Behaviour& behaviour, Phase phase) {
    if ((behaviour._lacksPhases & phase) == 0 || (KnownLacks(behaviour) & phase) != 0) {
        return;
    }
    s_typeLacks[&typeid(behaviour)] |= phase;
    s_lastLacksType = nullptr;
}

std::size_t Scene::PhaseBehaviourCount(Phase phase) const {
    for (const PhaseList& list : _phases) {
        if (list.phase == phase) {
            return static_cast<std::size_t>(std::count_if(list.members.begin(), list.members.end(),
                                                          [](const Behaviour* b) { return b != nullptr; }));
        }
    }
    return 0;
}

/* DESTRUCTION */

void Scene::Destroy(SceneObject& object) {
    if (object._destroyRequested) {
        return;
    }
    object._destroyRequested = true;
    _objectsToDestroy.emplace_back(&object);
    if (_isLive && !object._activeInHierarchy && object._quietBurial == 0) {
        PrepareQuietBurial(object);
    }
}

void Scene::PrepareQuietBurial(SceneObject& object) {
    QuietBurials& burials = _quietBurials;
    const std::size_t firstObject = burials.objectIds.size();
    const std::size_t firstBehaviour = burials.behaviourIds.size();
    const std::size_t firstListed = burials.listed.size();
    const std::size_t wokenBefore = burials.woken;
    if (burials.records.size() + 1 >= SceneObject::QUIET_MEMBER || !NoteQuietParts(object)) {
        burials.objectIds.resize(firstObject);
        burials.behaviourIds.resize(firstBehaviour);
        burials.listed.resize(firstListed);
        burials.woken = wokenBefore;
        return;
    }
    burials.records.push_back({firstObject, burials.objectIds.size() - firstObject, firstBehaviour,
                               burials.behaviourIds.size() - firstBehaviour, firstListed,
                               burials.listed.size() - firstListed, burials.woken - wokenBefore});
    MarkQuietMembers(object);
    object._quietBurial = static_cast<std::uint32_t>(burials.records.size());
}

bool Scene::NoteQuietParts(const SceneObject& object) {
    _quietBurials.objectIds.push_back(object.Id());
    for (const auto& owned : object._behaviours) {
        const Behaviour& behaviour = *owned;
        if (behaviour._destroyRequested || behaviour._isEnabledState || behaviour._hasStartedRoutines ||
            (behaviour._awoken && !LacksDestroyCall(behaviour))) {
            return false;
        }
        _quietBurials.behaviourIds.push_back(behaviour.Id());
        _quietBurials.woken += behaviour._awoken ? 1 : 0;
        if (behaviour._listed) {
            _quietBurials.listed.push_back(owned.get());
        }
    }
    for (const auto& child : object._children) {
        // A part destroyed on its own goes its own way.
        if (child->_destroyRequested || !NoteQuietParts(*child)) {
            return false;
        }
    }
    return true;
}

void Scene::MarkQuietMembers(SceneObject& object) {
    for (const auto& child : object._children) {
        child->_quietBurial = SceneObject::QUIET_MEMBER;
        MarkQuietMembers(*child);
    }
}

void Scene::BuryQuietly(const SceneObject& object, std::vector<Behaviour*>& destroyed) {
    // Its behaviours leave the object table where a tear-down would retire them, and the update
    // lists with the others; a part destroyed on its own since is covered by its top's record.
    if (object._quietBurial == SceneObject::QUIET_MEMBER) {
        return;
    }
    const QuietBurial& record = _flushedBurials.records[object._quietBurial - 1];
    for (std::size_t i = 0; i < record.behaviourCount; ++i) {
        Object::Retire(_flushedBurials.behaviourIds[record.firstBehaviour + i]);
    }
    ForgetLive(record.wokenCount);
    const_cast<SceneObject&>(object)._buriedQuietly = true;
    const auto listed = _flushedBurials.listed.begin() + static_cast<std::ptrdiff_t>(record.firstListed);
    destroyed.insert(destroyed.end(), listed, listed + static_cast<std::ptrdiff_t>(record.listedCount));
}

void Scene::RetireQuietObjects(const SceneObject& top) {
    const QuietBurial& record = _flushedBurials.records[top._quietBurial - 1];
    for (std::size_t i = 0; i < record.objectCount; ++i) {
        Object::Retire(_flushedBurials.objectIds[record.firstObject + i]);
    }
}

bool Scene::LacksDestroyCall(const Behaviour& behaviour) {
    const std::type_info* type = &typeid(behaviour);
    const std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % s_lacksDestroyCall.size();
    if (s_lacksDestroyCall[slot] == type) {
        return true;
    }
    const auto it = s_typeLacks.find(type);
    if (it == s_typeLacks.end() || (it->second & LACKS_DESTROY_CALL) == 0) {
        return false;
    }
    s_lacksDestroyCall[slot] = type;
    return true;
}

void Scene::NoteDestroyCall(const Behaviour& behaviour) {
    // The default destroy call marks the behaviour that ran it; its type is known from then on.
    if (behaviour._awoken && (behaviour._lacksPhases & LACKS_DESTROY_CALL) != 0 &&
        !LacksDestroyCall(behaviour)) {
        s_typeLacks[&typeid(behaviour)] |= LACKS_DESTROY_CALL;
    }
}

void Scene::Destroy(Behaviour& behaviour) {
    if (behaviour._destroyRequested) {
        return;
    }
    if (behaviour._owner != nullptr) {
        behaviour._owner->LeaveQuietBurial();  // it goes on its own, with its own calls
    }
    behaviour._destroyRequested = true;
    _behavioursToDestroy.emplace_back(&behaviour);
}

void Scene::FlushDestroyed() {
    // Destroy callbacks may ask for more destruction; keep going until nothing is left. Every
    // callback runs before anything is freed, and the update list forgets the behaviours before
    // their memory goes.
    while (!_objectsToDestroy.empty() || !_behavioursToDestroy.empty()) {
        std::vector<Ref<Behaviour>> behaviours;
        behaviours.swap(_behavioursToDestroy);
        std::vector<Ref<SceneObject>> objects;
        objects.swap(_objectsToDestroy);
        _flushedBurials.Clear();
        std::swap(_flushedBurials, _quietBurials);
        std::vector<Behaviour*> destroyed;
        for (const Ref<Behaviour>& ref : behaviours) {
            if (Behaviour* behaviour = ref.Get()) {
                DestroyOne(*behaviour, destroyed);
            }
        }
        const bool bury = Engine::TryCurrent() != nullptr;
        for (const Ref<SceneObject>& ref : objects) {
            if (SceneObject* object = ref.Get()) {
                if (object->_quietBurial != 0) {
                    BuryQuietly(*object, destroyed);
                } else {
                    TearDown(*object, destroyed, bury);
                }
            }
        }
        const AddressSet gone(destroyed, _goneSlots);
        for (PhaseList& list : _phases) {
            std::erase_if(list.members, [&gone](Behaviour* b) { return b == nullptr || gone.Contains(b); });
        }
        DropDeadPendingStarts();
        for (const Ref<Behaviour>& ref : behaviours) {
            if (Behaviour* behaviour = ref.Get()) {
                RemoveFromOwner(*behaviour);
            }
        }
        DetachAll(objects);
    }
}

void Scene::DetachAll(const std::vector<Ref<SceneObject>>& objects) {
    // Each list of children (or of roots) is closed up in one pass however many of its members go,
    // so a batch kill of a crowd's men costs one sweep of the crowd, not one per man. The
    // hierarchies are then buried in the order they were destroyed.
    std::vector<std::unique_ptr<SceneObject>> owned(objects.size());
    std::vector<std::vector<std::unique_ptr<SceneObject>>*> lists;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SceneObject* object = objects[i].Get();
        if (object == nullptr || object->_detachSlot != 0) {
            continue;
        }
        object->_detachSlot = i + 1;
        std::vector<std::unique_ptr<SceneObject>>* list = object->SiblingList();
        if (list != nullptr && std::find(lists.begin(), lists.end(), list) == lists.end()) {
            lists.push_back(list);
        }
    }
    for (std::vector<std::unique_ptr<SceneObject>>* list : lists) {
        std::erase_if(*list, [&owned](std::unique_ptr<SceneObject>& member) {
            if (member == nullptr || member->_detachSlot == 0) {
                return false;
            }
            const std::size_t slot = member->_detachSlot - 1;
            member->_detachSlot = 0;
            member->_parent = nullptr;
            owned[slot] = std::move(member);
            return true;
        });
    }
    for (const Ref<SceneObject>& ref : objects) {
        if (SceneObject* object = ref.Get()) {
            object->_detachSlot = 0;  // one that no list held stays where it is
        }
    }
    // The object table forgets every id in them now; the memory goes in the spare time of later
    // frames, or at once without an engine.
    Engine* engine = Engine::TryCurrent();
    for (std::unique_ptr<SceneObject>& hierarchy : owned) {
        if (hierarchy == nullptr) {
            continue;
        }
        if (engine != nullptr) {
            // Torn down with an engine, every part below the top left the table as it went.
            if (hierarchy->_quietBurial == 0) {
                Graveyard::Retire(*hierarchy);
            } else if (hierarchy->_quietBurial != SceneObject::QUIET_MEMBER) {
                RetireQuietObjects(*hierarchy);
            }
            engine->Buried().Bury(std::move(hierarchy), Graveyard::ALL_RETIRED);
        } else {
            hierarchy.reset();
        }
    }
}

void Scene::DestroyOne(Behaviour& behaviour, std::vector<Behaviour*>& destroyed) {
    if (behaviour._destroyed) {
        return;
    }
    behaviour.RunDestroy();
    NoteDestroyCall(behaviour);
    if (behaviour._awoken) {
        ForgetLive(1);
    }
    if (behaviour._listed) {
        destroyed.push_back(&behaviour);
    }
}

void Scene::TearDown(SceneObject& object, std::vector<Behaviour*>& destroyed, bool retire) {
    // A destroyed hierarchy inside this one that was buried quietly already is done; one still to
    // come goes the ordinary way with its ancestor.
    if (object._buriedQuietly) {
        return;
    }
    object.LeaveQuietBurial();
    // Behaviours that go with their object leave the object table while their memory is at hand,
    // their object's own last callback run; the objects themselves leave it when they are buried.
    for (std::size_t i = 0; i < object._behaviours.size(); ++i) {
        Behaviour& behaviour = *object._behaviours[i];
        DestroyOne(behaviour, destroyed);
        if (retire) {
            Graveyard::Retire(behaviour);
        }
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        SceneObject& child = *object._children[i];
        TearDown(child, destroyed, retire);
        // Its parts leave the table now, while at hand; the top stays until it leaves its parent's
        // list. One buried quietly already leaves its parent on its own and retires its parts then.
        if (retire && !child._buriedQuietly) {
            Graveyard::Retire(child);
        }
    }
}

void Scene::DestroyNow(SceneObject& object) {
    std::vector<Behaviour*> destroyed;
    TearDown(object, destroyed, false);
    std::unique_ptr<SceneObject> owned = object.DetachFromParent();
    // `owned` deletes the hierarchy here; the object table forgets every id in it.
}

void Scene::RemoveFromOwner(Behaviour& behaviour) {
    SceneObject& owner = *behaviour._owner;
    auto it = std::find_if(owner._behaviours.begin(), owner._behaviours.end(),
                           [&behaviour](const auto& b) { return b.get() == &behaviour; });
    if (it != owner._behaviours.end()) {
        owner._behaviours.erase(it);
    }
}

/* FRAME PHASES */

void Scene::RunStarts() {
    // Starts may create objects whose behaviours start in this same pass; behaviours that are
    // not active and enabled yet wait for a later pass. Those left waiting by the last pass are
    // skipped when nothing was enabled or activated since, as none of them can be ready.
    const std::uint64_t since = s_readinessChanges;
    const std::size_t skipped = since == _waitingSince ? std::min(_waitingCount, _pendingStart.size()) : 0;
    if (skipped == _pendingStart.size()) {
        // Every one of them still waits and none came since, as in most of the four passes a frame.
        _waitingCount = skipped;
        _waitingSince = since;
        return;
    }
    std::vector<Ref<Behaviour>>& waiting = _startsWaiting;
    waiting.assign(_pendingStart.begin(), _pendingStart.begin() + skipped);
    _pendingStart.erase(_pendingStart.begin(), _pendingStart.begin() + skipped);
    while (!_pendingStart.empty()) {
        std::vector<Ref<Behaviour>>& pending = _startsTaken;
        pending.clear();
        pending.swap(_pendingStart);  // a start may wake behaviours that start in this same pass
        for (const Ref<Behaviour>& ref : pending) {
            Behaviour* behaviour = ref.Get();
            if (behaviour == nullptr || behaviour->_started || behaviour->_destroyed) {
                continue;
            }
            if (behaviour->IsActiveAndEnabled()) {
                behaviour->RunStart();
                LearnLacks(*behaviour, PHASE_START);
            } else {
                waiting.push_back(ref);
            }
        }
    }
    _pendingStart.swap(waiting);
    waiting.clear();
    _startsTaken.clear();
    _waitingCount = _pendingStart.size();
    _waitingSince = since;
}

void Scene::DropDeadPendingStarts() {
    DropPendingStarts([](const Ref<Behaviour>& ref) { return !ref || ref->_destroyed; });
}

namespace {
constexpr std::size_t PREFETCH_AHEAD = 8;
}  // namespace

template <class Call>
void Scene::ForEachLive(PhaseList& list, const Call& call) {
    // Behaviours added during the pass wait for the next one; destroyed ones stay in the list
    // (inert) until the end of the frame. One that turns out to have no call for the phase leaves
    // it, and so does every later behaviour of its type.
    std::vector<Behaviour*>& members = list.members;
    const std::size_t count = members.size();
    bool left = false;
    for (std::size_t i = 0; i < count && i < members.size(); ++i) {
        // Behaviours lie all over the heap, and many in the list sleep on inactive objects (pooled
        // effects): ask for the flags of one a few places on while this one is looked at.
        if (i + PREFETCH_AHEAD < members.size()) {
            __builtin_prefetch(members[i + PREFETCH_AHEAD]);
        }
        Behaviour* behaviour = members[i];
        if (behaviour == nullptr || !behaviour->_started || behaviour->_destroyRequested ||
            !behaviour->IsActiveAndEnabled()) {
            continue;
        }
        call(*behaviour);
        if ((behaviour->_lacksPhases & list.phase) != 0) {
            LearnLacks(*behaviour, list.phase);
            members[i] = nullptr;
            left = true;
        }
    }
    if (left) {
        std::erase(members, nullptr);
    }
}

void Scene::RunFixedUpdate() {
    ForEachLive(_phases[2], [](Behaviour& b) { b.FixedUpdate(); });
}

void Scene::RunUpdate() {
    ForEachLive(_phases[0], [](Behaviour& b) { b.Update(); });
    // A headless run draws nothing: what only shapes the picture is not even visited.
    if (Engine::CurrentDrawsFrames()) {
        ForEachLive(_phases[3], [](Behaviour& b) { b.Update(); });
    }
}

void Scene::RunLateUpdate() {
    ForEachLive(_phases[1], [](Behaviour& b) { b.LateUpdate(); });
}

}  // namespace tw
