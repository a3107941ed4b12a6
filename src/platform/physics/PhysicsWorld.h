#pragma once
// The physics world: the colliders of the running engine, the trigger contacts of every fixed step
// and the gravity setting.

#include "platform/engine/EngineSystem.h"
#include "platform/math/Math.h"
#include "platform/physics/Shapes.h"
#include "platform/scene/Object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

class Collider;
class SceneObject;

/// Holds the colliders that are active and enabled and, after the fixed updates of every fixed step,
/// reports trigger contacts (a sort-and-sweep of bounding boxes first, exact shape tests after): each trigger
/// is checked against every solid (non-trigger) collider on another object. When a pair begins to overlap,
/// OnTriggerEnter(other) is called on every active and enabled behaviour of the trigger's object, then
/// OnTriggerEnter(trigger) on those of the other collider's object; when it stops overlapping, OnTriggerExit
/// likewise. Exits of a step come before its enters, each in the order the colliders joined the world (by
/// trigger, then by the other), and each pair gets at most one of each per step.
///
/// A collider that is disabled, deactivated or destroyed (already when its destruction is asked for)
/// leaves its pairs without exit calls, and its object receives nothing more; the callbacks may do any
/// of that to any object at any time. Solids are reported to triggers only; two solids, or two
/// triggers, never report each other.
class PhysicsWorld final : public EngineSystem {
public:
    inline static const Vec3 DEFAULT_GRAVITY{0.0f, -9.81f, 0.0f};

    /// Counts from the last fixed step, to keep an eye on the cost of the trigger checks.
    struct StepStats {
        std::size_t triggers = 0;
        std::size_t solids = 0;       // taking part; not even counted when no trigger takes part
        std::size_t boundsTests = 0;  // coarse box checks
        std::size_t exactTests = 0;   // shape tests of pairs whose boxes met
        std::size_t touchingPairs = 0;
    };

    PhysicsWorld() = default;
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the current engine, or null when there is no engine or it has no world.
    static PhysicsWorld* Current();

    /* GRAVITY */
    const Vec3& Gravity() const { return _gravity; }
    void SetGravity(const Vec3& gravity) { _gravity = gravity; }

    /* QUERIES */
    std::size_t ColliderCount() const { return _colliderCount; }
    /// The solid colliders taking part whose bounds meet `bounds`, leaving out those on `ignored` and
    /// below it. `found` is cleared first.
    void FindSolids(const Aabb& bounds, const SceneObject* ignored, std::vector<Collider*>& found) const;
    /// Whether the pair was overlapping at the last fixed step (and both still take part).
    bool AreTouching(const Collider& trigger, const Collider& other) const;
    const StepStats& LastStepStats() const { return _stats; }

    /* STEPPING */
    void FixedStep() override;

private:
    friend class Collider;

    struct PairKey {
        ObjectId trigger;
        ObjectId other;
        bool operator==(const PairKey&) const = default;
        /// Any fixed order, for the sorted lists of pairs.
        bool operator<(const PairKey& key) const;
    };
    struct Pair {
        Collider* trigger;
        Collider* other;
        PairKey Key() const;
    };
    struct Entry {
        Collider* collider;
        const Aabb* bounds;  // the collider's kept bounds and shape, valid through the step
        const WorldShape* shape;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Compact();
    /// A solid's loose sphere of this step, and the box about it.
    struct LooseSphere {
        Aabb box;
        float radius;
    };
    /// Solids one after another under the same parent (a crowd's men), up to `end` of the list, and
    /// the box of their loose spheres: `plain` when all of those are numbers.
    struct SiblingRun {
        std::size_t end;
        Aabb box;
        bool plain;
    };

    void CollectEntries();
    void CollectTriggers();
    /// Lists the solids taking part, with their loose spheres, when some trigger takes part; notes
    /// where they are, for the choice of the sweep's axis.
    void PlaceSolids();
    void SortTriggersForReach();
    /// Whether the box meets some trigger's bounds.
    bool MeetsSomeTrigger(const Aabb& loose) const;
    /// Whether the solid may touch a trigger: its loose sphere meets a trigger's bounds.
    bool NearSomeTrigger(const LooseSphere& sphere) const;
    void FindTouchingPairs(std::vector<Pair>& touching);
    void SortSolidsForSweep();
    void OrderKeysAsLastStep();
    void SortKeysByStart();
    void TestPair(const Entry& trigger, const Entry& solid, std::vector<Pair>& touching);
    void ReportExit(const PairKey& key);
    void ReportEnter(const PairKey& key);
    /// Calls `call` on every active and enabled behaviour of the object while `stillWanted` holds; it
    /// finds the pair's colliders afresh before every call.
    template <class Call, class Wanted>
    void CallBehaviours(SceneObject& object, const Wanted& stillWanted, const Call& call);
    /// Taking part: in this world, active and enabled, and nothing asked to destroy it.
    bool TakesPart(const Collider& collider) const;
    /// The same, for the colliders of a step one after another.
    class StayingCheck;
    bool TakesPart(const Collider& collider, StayingCheck& staying) const;

    Vec3 _gravity = DEFAULT_GRAVITY;
    std::vector<Collider*> _colliders;  // in joining order; null where one left since the last step
    std::size_t _colliderCount = 0;
    // Scratch of one step: the shapes, and the solids sorted along one axis for the coarse sweep.
    static constexpr float SWEEP_MAX_LENGTH = 4.0f;  // longer solids are tested against every trigger
    std::vector<Entry> _triggers;
    std::vector<Entry> _solids;              // those near some trigger; only these have their shapes made
    std::vector<Collider*> _allSolids;       // every solid taking part, when some trigger does
    std::vector<LooseSphere> _looseSpheres;  // those of _allSolids
    std::vector<SiblingRun> _siblingRuns;    // _allSolids, parent by parent
    // The triggers sorted along one axis, to find those that a solid's loose sphere may meet.
    std::vector<float> _triggerStarts;
    std::vector<std::uint32_t> _triggerOrder;
    int _triggerAxis = 2;
    float _triggerReach = 0.0f;
    Vec3 _solidsLow{0.0f};  // the box of every solid's position this step, when some trigger takes part
    Vec3 _solidsHigh{0.0f};
    struct SweepKey {
        float start;
        std::uint32_t solid;
    };
    std::vector<SweepKey> _sweepKeys;
    std::vector<SweepKey> _sweepPlaces;  // scratch: the keys at their places of the last step
    std::size_t _sweepLastCount = 0;     // how many solids the last sweep ordered
    std::vector<std::uint32_t> _sweepOrder;
    std::vector<float> _sweepStarts;
    std::vector<std::uint32_t> _wideSolids;
    int _sweepAxis = 2;
    float _sweepReach = 0.0f;  // the longest solid in the sweep, along its axis
    std::vector<Pair> _touchingNow;
    void PurgeLeftPairs() const;
    bool WasTouching(const PairKey& key) const;
    // The pairs overlapping as of the last step, less those whose collider left since (once purged),
    // sorted. The lists below are kept from step to step, so a step allocates nothing once warm.
    mutable std::vector<PairKey> _touching;
    mutable std::vector<std::uint64_t> _leftColliders;  // left since the last purge, as id keys
    std::vector<PairKey> _touchingOrder;                // the same pairs in the order they were found
    std::vector<PairKey> _touchingNext;                 // scratch of a step: the pairs found, sorted
    std::vector<PairKey> _enters;
    std::vector<PairKey> _exits;
    StepStats _stats;
};

/// Reads and sets the gravity of the current engine's physics world, for game code.
namespace Physics {
/// The default gravity when the engine has no physics world.
Vec3 Gravity();
void SetGravity(const Vec3& gravity);
}  // namespace Physics

}  // namespace tw
