#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tw {
namespace {

Collider* FindCollider(ObjectId id) {
    return static_cast<Collider*>(Object::Find(id));
}

bool InHierarchyOf(const SceneObject& object, const SceneObject* root) {
    return root != nullptr && (&object == root || object.IsChildOf(*root));
}

std::uint64_t IdKey(ObjectId id) {
    return (std::uint64_t{id.generation} << 32) | id.slot;
}

}  // namespace

bool PhysicsWorld::PairKey::operator<(const PairKey& key) const {
    const std::uint64_t mine = IdKey(trigger);
    const std::uint64_t theirs = IdKey(key.trigger);
    return mine != theirs ? mine < theirs : IdKey(other) < IdKey(key.other);
}

PhysicsWorld::PairKey PhysicsWorld::Pair::Key() const {
    return {trigger->Id(), other->Id()};
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : _colliders) {
        if (collider != nullptr) {
            collider->_world = nullptr;
        }
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindSystem<PhysicsWorld>() : nullptr;
}

/* MEMBERSHIP */

void PhysicsWorld::Add(Collider& collider) {
    if (collider._world == this) {
        return;
    }
    if (collider._world != nullptr) {
        collider._world->Remove(collider);
    }
    collider._world = this;
    collider._worldIndex = _colliders.size();
    _colliders.push_back(&collider);
    ++_colliderCount;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider._world != this) {
        return;
    }
    _colliders[collider._worldIndex] = nullptr;  // the list closes up at the next step
    collider._world = nullptr;
    --_colliderCount;
    if (_touching.empty()) {
        return;
    }
    // It leaves its pairs silently: no exit now, and no enter later unless it takes part again. The
    // pairs go in one sweep before the set is next read, so a batch of men leaving costs one pass.
    _leftColliders.push_back(IdKey(collider.Id()));
}

void PhysicsWorld::PurgeLeftPairs() const {
    if (_leftColliders.empty()) {
        return;
    }
    std::sort(_leftColliders.begin(), _leftColliders.end());
    const auto left = [this](ObjectId id) {
        return std::binary_search(_leftColliders.begin(), _leftColliders.end(), IdKey(id));
    };
    std::erase_if(_touching, [&left](const PairKey& key) { return left(key.trigger) || left(key.other); });
    _leftColliders.clear();
}

bool PhysicsWorld::WasTouching(const PairKey& key) const {
    return std::binary_search(_touching.begin(), _touching.end(), key);
}

void PhysicsWorld::Compact() {
    if (_colliderCount == _colliders.size()) {
        return;
    }
    std::erase(_colliders, nullptr);
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        _colliders[i]->_worldIndex = i;
    }
}

namespace {

bool AnyDestroyRequested(const SceneObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (object->IsDestroyRequested()) {
            return true;
        }
    }
    return false;
}

}  // namespace

/// Whether an object and everything above it stay, for many objects read while nothing changes: a
/// crowd's men come one after another, so what they stand under is walked once for them all.
class PhysicsWorld::StayingCheck {
public:
    bool Stays(const SceneObject& object) {
        if (object.IsDestroyRequested()) {
            return false;
        }
        const SceneObject* parent = object.Parent();
        if (parent != _parent) {
            _parent = parent;
            _parentStays = !AnyDestroyRequested(parent);
        }
        return _parentStays;
    }

private:
    const SceneObject* _parent = nullptr;
    bool _parentStays = true;  // nothing above a root
};

bool PhysicsWorld::TakesPart(const Collider& collider) const {
    return collider._world == this && !collider._destroyRequested && collider.IsActiveAndEnabled() &&
           !AnyDestroyRequested(&collider.GetSceneObject());
}

/* QUERIES */

void PhysicsWorld::FindSolids(const Aabb& bounds, const SceneObject* ignored,
                              std::vector<Collider*>& found) const {
    found.clear();
    for (Collider* collider : _colliders) {
        if (collider == nullptr || collider->IsTrigger() || !TakesPart(*collider) ||
            InHierarchyOf(collider->GetSceneObject(), ignored)) {
            continue;
        }
        if (collider->CurrentBounds().Overlaps(bounds)) {
            found.push_back(collider);
        }
    }
}

bool PhysicsWorld::AreTouching(const Collider& trigger, const Collider& other) const {
    PurgeLeftPairs();
    return TakesPart(trigger) && TakesPart(other) && WasTouching(PairKey{trigger.Id(), other.Id()});
}

/* STEPPING */

void PhysicsWorld::FixedStep() {
    PurgeLeftPairs();
    Compact();
    CollectEntries();
    FindTouchingPairs(_touchingNow);

    // Work out what changed before any callback runs, so that what they do cannot disturb the diff.
    _touchingNext.clear();
    _enters.clear();
    for (const Pair& pair : _touchingNow) {
        const PairKey key = pair.Key();
        _touchingNext.push_back(key);
        if (!WasTouching(key)) {
            _enters.push_back(key);
        }
    }
    std::sort(_touchingNext.begin(), _touchingNext.end());
    _exits.clear();
    for (const PairKey& key : _touchingOrder) {
        if (!std::binary_search(_touchingNext.begin(), _touchingNext.end(), key) && WasTouching(key)) {
            _exits.push_back(key);
        }
    }
    _touching.swap(_touchingNext);
    _touchingOrder.clear();
    for (const Pair& pair : _touchingNow) {
        _touchingOrder.push_back(pair.Key());
    }
    _touchingNow.clear();

    // The callbacks never step the world, so these lists hold still while they run.
    for (const PairKey& key : _exits) {
        ReportExit(key);
    }
    for (const PairKey& key : _enters) {
        ReportEnter(key);
    }
}

void PhysicsWorld::CollectEntries() {
    // The triggers' shapes first; a solid's shape is made only when it is near one of them, as the
    // men of a crowd far from every gate and trap need none, and between the gates and traps of a
    // level (most steps) there is no trigger and the solids are not even looked at.
    _triggers.clear();
    _solids.clear();
    CollectTriggers();
    SortTriggersForReach();
    PlaceSolids();
    std::size_t first = 0;
    for (const SiblingRun& run : _siblingRuns) {
        // A crowd's men far from every trigger are passed over together.
        if (run.end - first > 1 && run.plain && !MeetsSomeTrigger(run.box)) {
            first = run.end;
            continue;
        }
        for (; first < run.end; ++first) {
            if (NearSomeTrigger(_looseSpheres[first])) {
                Collider* collider = _allSolids[first];
                const WorldShape& shape = collider->CurrentShape();
                _solids.push_back({collider, &collider->_bounds, &shape});
            }
        }
    }
}

void PhysicsWorld::CollectTriggers() {
    StayingCheck staying;
    for (Collider* collider : _colliders) {
        if (collider->IsTrigger() && TakesPart(*collider, staying)) {
            const WorldShape& shape = collider->CurrentShape();
            _triggers.push_back({collider, &collider->_bounds, &shape});
        }
    }
}

bool PhysicsWorld::TakesPart(const Collider& collider, StayingCheck& staying) const {
    return collider._world == this && !collider._destroyRequested && collider.IsActiveAndEnabled() &&
           staying.Stays(collider.GetSceneObject());
}

void PhysicsWorld::PlaceSolids() {
    _allSolids.clear();
    _looseSpheres.clear();
    _siblingRuns.clear();
    _solidsLow = Vec3(INFINITY);
    _solidsHigh = Vec3(-INFINITY);
    if (_triggers.empty()) {
        return;
    }
    StayingCheck staying;
    const SceneObject* runParent = nullptr;
    Mat4 parentToWorld(1.0f);
    float parentStretch = 1.0f;
    for (Collider* collider : _colliders) {
        if (collider->IsTrigger() || !TakesPart(*collider, staying)) {
            continue;
        }
        const SceneObject* parent = collider->GetSceneObject().Parent();
        if (_siblingRuns.empty() || parent != runParent) {
            // What the men of a crowd stand under is read once for them all.
            runParent = parent;
            parentToWorld = parent != nullptr ? parent->LocalToWorld() : Mat4(1.0f);
            parentStretch = Collider::Stretch(parent);
            _siblingRuns.push_back({0, {Vec3(INFINITY), Vec3(-INFINITY)}, true});
        }
        Vec3 center;
        float radius = 0.0f;
        collider->LooseSphere(parentToWorld, parentStretch, center, radius);
        _solidsLow = glm::min(_solidsLow, center);
        _solidsHigh = glm::max(_solidsHigh, center);
        const LooseSphere& sphere =
            _looseSpheres.emplace_back(LooseSphere{{center - Vec3(radius), center + Vec3(radius)}, radius});
        _allSolids.push_back(collider);
        SiblingRun& run = _siblingRuns.back();
        run.end = _allSolids.size();
        run.box = run.box.Union(sphere.box);
        // Not a number anywhere, and the box of them all is not to be trusted: each is tested alone.
        run.plain = run.plain && sphere.box.min == sphere.box.min && sphere.box.max == sphere.box.max;
    }
}

void PhysicsWorld::SortTriggersForReach() {
    Vec3 low(INFINITY);
    Vec3 high(-INFINITY);
    for (const Entry& trigger : _triggers) {
        low = glm::min(low, trigger.bounds->min);
        high = glm::max(high, trigger.bounds->min);
    }
    const Vec3 spread = high - low;
    // Along the road, for a level: any axis finds the same triggers, some just faster.
    _triggerAxis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    _triggerReach = 0.0f;
    _sweepKeys.clear();
    for (std::uint32_t i = 0; i < _triggers.size(); ++i) {
        const Aabb& bounds = *_triggers[i].bounds;
        if (!(bounds.min == bounds.min) || !(bounds.max == bounds.max)) {
            continue;  // bounds that are not numbers overlap nothing
        }
        _triggerReach = std::max(_triggerReach, bounds.max[_triggerAxis] - bounds.min[_triggerAxis]);
        _sweepKeys.push_back({bounds.min[_triggerAxis], i});
    }
    std::sort(_sweepKeys.begin(), _sweepKeys.end(),
              [](const SweepKey& a, const SweepKey& b) { return a.start < b.start; });
    _triggerStarts.clear();
    _triggerOrder.clear();
    for (const SweepKey& key : _sweepKeys) {
        _triggerStarts.push_back(key.start);
        _triggerOrder.push_back(key.solid);
    }
}

bool PhysicsWorld::MeetsSomeTrigger(const Aabb& loose) const {
    const float from = loose.min[_triggerAxis] - _triggerReach;
    const float to = loose.max[_triggerAxis];
    auto it = std::lower_bound(_triggerStarts.begin(), _triggerStarts.end(), from);
    for (; it != _triggerStarts.end() && *it <= to; ++it) {
        const Entry& trigger =
            _triggers[_triggerOrder[static_cast<std::size_t>(it - _triggerStarts.begin())]];
        if (trigger.bounds->Overlaps(loose)) {
            return true;
        }
    }
    return false;
}

bool PhysicsWorld::NearSomeTrigger(const LooseSphere& sphere) const {
    // A solid whose sphere cannot be placed (not a number) is left to the exact test.
    return MeetsSomeTrigger(sphere.box) || !(sphere.radius >= 0.0f) || !(sphere.box.min == sphere.box.min);
}

void PhysicsWorld::FindTouchingPairs(std::vector<Pair>& touching) {
    touching.clear();
    _stats = StepStats{};
    _stats.triggers = _triggers.size();
    _stats.solids = _allSolids.size();
    SortSolidsForSweep();
    for (const Entry& trigger : _triggers) {
        const float from = trigger.bounds->min[_sweepAxis] - _sweepReach;
        const float to = trigger.bounds->max[_sweepAxis];
        // Solids sorted by where they begin along the axis: only those beginning within reach can meet it.
        auto first = std::lower_bound(_sweepStarts.begin(), _sweepStarts.end(), from);
        for (auto it = first; it != _sweepStarts.end() && *it <= to; ++it) {
            TestPair(trigger, _solids[_sweepOrder[static_cast<std::size_t>(it - _sweepStarts.begin())]],
                     touching);
        }
        for (const std::uint32_t wide : _wideSolids) {
            TestPair(trigger, _solids[wide], touching);
        }
    }
    // Reported in the order the colliders joined, whatever their places: triggers first, then the others.
    std::sort(touching.begin(), touching.end(), [](const Pair& a, const Pair& b) {
        return a.trigger->_worldIndex != b.trigger->_worldIndex
                   ? a.trigger->_worldIndex < b.trigger->_worldIndex
                   : a.other->_worldIndex < b.other->_worldIndex;
    });
    _stats.touchingPairs = touching.size();
}

void PhysicsWorld::SortSolidsForSweep() {
    // Sweep along the axis on which all the solids spread most (the road, for a running crowd), not
    // just those near a trigger: a few rows of a crowd at a gate are wider than they are long.
    const Vec3 spread = _solidsHigh - _solidsLow;
    _sweepAxis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    _sweepOrder.clear();
    _wideSolids.clear();
    _sweepReach = 0.0f;
    for (std::uint32_t i = 0; i < _solids.size(); ++i) {
        const Aabb& bounds = *_solids[i].bounds;
        const float length = bounds.max[_sweepAxis] - bounds.min[_sweepAxis];
        if (length > SWEEP_MAX_LENGTH) {
            _wideSolids.push_back(i);  // floors and long walls: few, and tested against every trigger
        } else {
            _sweepOrder.push_back(i);
            _sweepReach = std::max(_sweepReach, length);
        }
    }
    // Sorted as (start, index) pairs side by side, not through the solids: the order among equal
    // starts does not matter, as the pairs found are put in joining order afterwards. Solids move
    // little between two steps, so last step's order, sorted again, takes a pass or two.
    OrderKeysAsLastStep();
    SortKeysByStart();
    _sweepStarts.clear();
    for (std::size_t k = 0; k < _sweepKeys.size(); ++k) {
        _sweepOrder[k] = _sweepKeys[k].solid;
        _sweepStarts.push_back(_sweepKeys[k].start);
        _solids[_sweepKeys[k].solid].collider->_sweepRank = static_cast<std::uint32_t>(k);
    }
    _sweepLastCount = _sweepKeys.size();
}

void PhysicsWorld::OrderKeysAsLastStep() {
    // Each solid goes back to its place of the last step when that place is free; newcomers (and
    // any whose place is taken) follow in joining order.
    constexpr std::uint32_t EMPTY = UINT32_MAX;
    _sweepPlaces.assign(_sweepLastCount, SweepKey{0.0f, EMPTY});
    _sweepKeys.clear();
    for (const std::uint32_t i : _sweepOrder) {
        const SweepKey key{_solids[i].bounds->min[_sweepAxis], i};
        const std::uint32_t rank = _solids[i].collider->_sweepRank;
        if (rank < _sweepPlaces.size() && _sweepPlaces[rank].solid == EMPTY) {
            _sweepPlaces[rank] = key;
        } else {
            _sweepKeys.push_back(key);
        }
    }
    const std::size_t newcomers = _sweepKeys.size();
    for (const SweepKey& key : _sweepPlaces) {
        if (key.solid != EMPTY) {
            _sweepKeys.push_back(key);
        }
    }
    std::rotate(_sweepKeys.begin(), _sweepKeys.begin() + static_cast<std::ptrdiff_t>(newcomers),
                _sweepKeys.end());
}

void PhysicsWorld::SortKeysByStart() {
    // An insertion sort, which is one pass over keys nearly in order; should the keys have moved a
    // lot (a new axis, a crowd spawned at once), a full sort instead.
    const std::size_t budget = 4 * _sweepKeys.size() + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < _sweepKeys.size(); ++i) {
        const SweepKey key = _sweepKeys[i];
        std::size_t j = i;
        for (; j > 0 && key.start < _sweepKeys[j - 1].start; --j) {
            _sweepKeys[j] = _sweepKeys[j - 1];
        }
        _sweepKeys[j] = key;
        moves += i - j;
        if (moves > budget) {
            std::sort(_sweepKeys.begin(), _sweepKeys.end(),
                      [](const SweepKey& a, const SweepKey& b) { return a.start < b.start; });
            return;
        }
    }
}

void PhysicsWorld::TestPair(const Entry& trigger, const Entry& solid, std::vector<Pair>& touching) {
    ++_stats.boundsTests;
    if (!trigger.bounds->Overlaps(*solid.bounds) ||
        &solid.collider->GetSceneObject() == &trigger.collider->GetSceneObject()) {
        return;  // an object's own volumes never report each other
    }
    ++_stats.exactTests;
    if (Overlaps(*trigger.shape, *solid.shape)) {
        touching.push_back({trigger.collider, solid.collider});
    }
}

template <class Call, class Wanted>
void PhysicsWorld::CallBehaviours(SceneObject& object, const Wanted& stillWanted, const Call& call) {
    // The callbacks may add, remove or destroy behaviours, so walk handles taken beforehand.
    std::vector<Ref<Behaviour>> behaviours;
    behaviours.reserve(object.BehaviourCount());
    for (std::size_t i = 0; i < object.BehaviourCount(); ++i) {
        behaviours.emplace_back(object.GetBehaviourAt(i));
    }
    for (const Ref<Behaviour>& ref : behaviours) {
        Behaviour* behaviour = ref.Get();
        if (behaviour == nullptr || behaviour->_destroyRequested || !behaviour->IsActiveAndEnabled()) {
            continue;
        }
        Collider* trigger = nullptr;
        Collider* other = nullptr;
        if (!stillWanted(trigger, other)) {
            return;
        }
        call(*behaviour, *trigger, *other);
    }
}

void PhysicsWorld::ReportExit(const PairKey& key) {
    auto bothTakePart = [this, key](Collider*& trigger, Collider*& other) {
        trigger = FindCollider(key.trigger);
        other = FindCollider(key.other);
        PurgeLeftPairs();
        return trigger != nullptr && other != nullptr && TakesPart(*trigger) && TakesPart(*other) &&
               !WasTouching(key);
    };
    Collider* trigger = nullptr;
    Collider* other = nullptr;
    if (!bothTakePart(trigger, other)) {
        return;
    }
    const Ref<SceneObject> triggerObject(&trigger->GetSceneObject());
    const Ref<SceneObject> otherObject(&other->GetSceneObject());
    CallBehaviours(*triggerObject, bothTakePart, [](Behaviour& behaviour, Collider&, Collider& leaving) {
        behaviour.OnTriggerExit(leaving);
    });
    if (SceneObject* object = otherObject.Get()) {
        CallBehaviours(*object, bothTakePart, [](Behaviour& behaviour, Collider& left, Collider&) {
            behaviour.OnTriggerExit(left);
        });
    }
}

void PhysicsWorld::ReportEnter(const PairKey& key) {
    // Still touching: a pair whose collider left (or left and came back) during this step's callbacks
    // is no longer in the set, and is reported afresh at the next step if it still overlaps.
    auto stillTouching = [this, key](Collider*& trigger, Collider*& other) {
        trigger = FindCollider(key.trigger);
        other = FindCollider(key.other);
        PurgeLeftPairs();
        return trigger != nullptr && other != nullptr && WasTouching(key) && TakesPart(*trigger) &&
               TakesPart(*other);
    };
    Collider* trigger = nullptr;
    Collider* other = nullptr;
    if (!stillTouching(trigger, other)) {
        return;
    }
    const Ref<SceneObject> triggerObject(&trigger->GetSceneObject());
    const Ref<SceneObject> otherObject(&other->GetSceneObject());
    CallBehaviours(*triggerObject, stillTouching, [](Behaviour& behaviour, Collider&, Collider& entering) {
        behaviour.OnTriggerEnter(entering);
    });
    if (SceneObject* object = otherObject.Get()) {
        CallBehaviours(*object, stillTouching, [](Behaviour& behaviour, Collider& entered, Collider&) {
            behaviour.OnTriggerEnter(entered);
        });
    }
}

/* GRAVITY FOR GAME CODE */

namespace Physics {

Vec3 Gravity() {
    const PhysicsWorld* world = PhysicsWorld::Current();
    return world != nullptr ? world->Gravity() : PhysicsWorld::DEFAULT_GRAVITY;
}

void SetGravity(const Vec3& gravity) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->SetGravity(gravity);
    } else {
        Log::Warning("Physics::SetGravity: the engine has no physics world; gravity stays as it is");
    }
}

}  // namespace Physics
}  // namespace tw
