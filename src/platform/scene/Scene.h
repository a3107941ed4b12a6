#pragma once
// A scene: the root objects of one hierarchy and the machinery that runs their behaviours.

#include "platform/scene/SceneObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace tw {

/// Holds root scene objects, runs the lifecycle of their behaviours and defers destruction to
/// a safe point at the end of the frame. A scene that is not live (the store of loaded
/// templates) holds objects whose behaviours never run.
class Scene {
public:
    /// The every-frame phases, as bits: a behaviour type without a call for one is not visited in it.
    /// A type without a Start and without any of them is not even listed to start.
    enum Phase : std::uint8_t {
        PHASE_UPDATE = 1,
        PHASE_LATE_UPDATE = 2,
        PHASE_FIXED_UPDATE = 4,
        PHASE_START = 8,
        EVERY_PHASE = 15
    };
    /// Beside the phase bits: the type's destroy call is the default one, which does nothing.
    static constexpr std::uint8_t LACKS_DESTROY_CALL = 16;

    Scene(std::string name, bool isLive);
    ~Scene();

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    bool IsLive() const { return _isLive; }

    /* OBJECTS */
    /// Creates an empty, active scene object at the world origin, under `parent` or at the root.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Takes a detached hierarchy into this scene under `parent` (null: the root). Its behaviours
    /// wake up if the scene is live and the hierarchy is active.
    SceneObject& Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
    /// Moves a root object and everything below it into another scene.
    void MoveTo(SceneObject& root, Scene& destination);
    std::size_t RootCount() const { return _roots.size(); }
    SceneObject* Root(std::size_t index) const { return _roots[index].get(); }
    /// The first root object of that name, or null.
    SceneObject* FindRoot(std::string_view name) const;

    /// The first T of the scene (active objects only), roots in order, depth-first below each.
    template <class T>
    T* FindFirst() const;
    template <class T>
    std::vector<T*> FindAll() const;

    /* DESTRUCTION */
    /// Destroys the object and everything below it at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Behaviour& behaviour);
    /// Runs the deferred destructions now. The frame loop calls it at the end of every frame.
    void FlushDestroyed();

    /* FRAME PHASES, called by the frame loop */
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    std::size_t LiveBehaviourCount() const { return _liveBehaviourCount; }
    /// How many behaviours the phase still visits (those whose type has a call for it, or has not
    /// shown yet that it has none).
    std::size_t PhaseBehaviourCount(Phase phase) const;

private:
    friend class SceneObject;
    friend class Behaviour;

    void Register(Behaviour& behaviour);
    void WakeHierarchy(SceneObject& object);
    /// What this scene keeps for `top` and everything below it (update lists, starts to come, the
    /// woken count, destructions asked for) goes to `destination`, which the hierarchy joins.
    void HandOver(SceneObject& top, Scene& destination);
    void DestroyNow(SceneObject& object);
    void DetachAll(const std::vector<Ref<SceneObject>>& objects);
    void RemoveFromOwner(Behaviour& behaviour);
    /// Runs the destroy calls of the behaviours not destroyed yet and lists in `destroyed` those
    /// that joined an update list; with `retire` they leave the object table too, as their
    /// hierarchy is to be buried.
    void TearDown(SceneObject& object, std::vector<Behaviour*>& destroyed, bool retire);
    void DestroyOne(Behaviour& behaviour, std::vector<Behaviour*>& destroyed);
    /// A hierarchy destroyed while inactive has had every disable call; when none of its parts has
    /// a destroy call or a routine either, what its tear-down needs is noted now, while its memory
    /// is at hand, and the end of the frame only retires and buries it.
    void PrepareQuietBurial(SceneObject& object);
    bool NoteQuietParts(const SceneObject& object);
    static void MarkQuietMembers(SceneObject& object);
    void BuryQuietly(const SceneObject& object, std::vector<Behaviour*>& destroyed);
    void RetireQuietObjects(const SceneObject& top);
    static void CollectWoken(const SceneObject& object, std::vector<Behaviour*>& woken);
    void ForgetLive(std::size_t count);
    static bool LacksDestroyCall(const Behaviour& behaviour);
    static void NoteDestroyCall(const Behaviour& behaviour);
    std::unique_ptr<SceneObject> TakeRoot(SceneObject& object);
    void AddRoot(std::unique_ptr<SceneObject> object);
    /// The behaviours that one phase visits, in registration order.
    struct PhaseList {
        Phase phase;
        bool drawnOnly;  // the updates that only matter to a drawn frame, skipped when none is drawn
        std::vector<Behaviour*> members;
    };
    template <class Call>
    void ForEachLive(PhaseList& list, const Call& call);
    std::uint8_t KnownLacks(const Behaviour& behaviour) const;
    /// Notes for the behaviour's type that it has no call of its own for `phase`, once it showed so.
    void LearnLacks(const Behaviour& behaviour, Phase phase);
    static void NoteReadinessChange() { ++s_readinessChanges; }
    void DropDeadPendingStarts();
    /// Drops the pending starts for which `drop` is true.
    template <class Drop>
    void DropPendingStarts(const Drop& drop);

    std::string _name;
    bool _isLive;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    // The behaviours woken in this scene and not destroyed yet. Only counted: the update lists hold
    // them, and a flush has no second, longer list to sweep.
    std::size_t _liveBehaviourCount = 0;
    // The slots of the set of behaviours a flush destroyed, kept from one flush to the next.
    std::vector<const Behaviour*> _goneSlots;
    std::array<PhaseList, 4> _phases{{{PHASE_UPDATE, false, {}},
                                      {PHASE_LATE_UPDATE, false, {}},
                                      {PHASE_FIXED_UPDATE, false, {}},
                                      {PHASE_UPDATE, true, {}}}};
    // What each behaviour type has shown it lacks, so its later instances never join those phases.
    static inline std::unordered_map<const std::type_info*, std::uint8_t> s_typeLacks;
    static inline const std::type_info* s_lastLacksType = nullptr;  // the entry KnownLacks found last
    static inline std::uint8_t s_lastLacks = 0;
    // Types known to have no destroy call, by a hash of their record: the few types a man is made of.
    static inline std::array<const std::type_info*, 16> s_lacksDestroyCall{};
    std::vector<Ref<Behaviour>> _pendingStart;
    // The start pass's lists of those it takes and those it leaves waiting. Kept, with the pending
    // list, from pass to pass: growing a fresh list right after a batch kill's memory was freed makes
    // the allocator sort out every small block freed, which cost a gate frame tens of microseconds.
    std::vector<Ref<Behaviour>> _startsTaken;
    std::vector<Ref<Behaviour>> _startsWaiting;
    // A behaviour can only become ready to start when one is enabled or an object activated: this
    // counts those moments, in every scene. The first `_waitingCount` pending behaviours were found
    // not ready by a pass that began at count `_waitingSince`; while the count is unchanged they are
    // not looked at again.
    static inline std::uint64_t s_readinessChanges = 0;
    std::size_t _waitingCount = 0;
    std::uint64_t _waitingSince = 0;
    std::vector<Ref<SceneObject>> _objectsToDestroy;
    std::vector<Ref<Behaviour>> _behavioursToDestroy;
    // The quiet burials of the objects to destroy: the ids of each hierarchy's objects and
    // behaviours and its behaviours in update lists, as ranges of the three lists, and how many of
    // its behaviours were woken.
    struct QuietBurial {
        std::size_t firstObject, objectCount, firstBehaviour, behaviourCount, firstListed, listedCount,
            wokenCount;
    };
    struct QuietBurials {
        std::vector<QuietBurial> records;
        std::vector<ObjectId> objectIds;
        std::vector<ObjectId> behaviourIds;
        std::vector<Behaviour*> listed;
        std::size_t woken = 0;  // the woken behaviours noted so far
        void Clear() {
            records.clear();
            objectIds.clear();
            behaviourIds.clear();
            listed.clear();
            woken = 0;
        }
    };
    QuietBurials _quietBurials;
    QuietBurials _flushedBurials;  // those of the pass in progress
    int _iterating = 0;
};

template <class T>
T* Scene::FindFirst() const {
    for (const auto& root : _roots) {
        if (T* found = root->GetBehaviourInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindAll() const {
    std::vector<T*> found;
    for (const auto& root : _roots) {
        std::vector<T*> below = root->GetBehavioursInChildren<T>();
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

}  // namespace tw
