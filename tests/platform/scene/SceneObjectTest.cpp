/*
 * Drives small scenes through an Engine and checks what their objects do over whole frames: the
 * order of lifecycle calls, when destruction takes effect, world poses, and moves between scenes.
 * The test behaviours append strings such as "update A" to the shared list g_calls, and most tests
 * compare that list exactly, so an extra, lost or swapped call fails them. A test therefore clears
 * the list after its preparations and before the step it examines. Frame lengths matter too: a
 * frame of 0.02 contains one fixed step, while frames of 0.01 need two to reach it. The later
 * fixtures first teach the scene which types lack a destroy call.
 */
#include "platform/assets/Instantiate.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/ObjectCount.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace tw {
namespace {

// Shared by the behaviours and tests here. It outlives each fixture, so whatever is appended while
// one test's engine is torn down would still be there for the next test if SetUp did not clear it.
std::vector<std::string> g_calls;

/// Records every lifecycle call it receives, with its object's name.
class Recorder : public Behaviour {
public:
    // Reads the name at the time of the call, so the object must still be reachable in OnDisable
    // and OnDestroy. Objects that share a name, such as the "Head" of two men, can be told apart
    // only by their position in the list.
    std::string Tag() const { return GetSceneObject().Name(); }

protected:
    void Awake() override { g_calls.push_back("awake " + Tag()); }
    void OnEnable() override { g_calls.push_back("enable " + Tag()); }
    void Start() override { g_calls.push_back("start " + Tag()); }
    void Update() override { g_calls.push_back("update " + Tag()); }
    void LateUpdate() override { g_calls.push_back("late " + Tag()); }
    void FixedUpdate() override { g_calls.push_back("fixed " + Tag()); }
    void OnDisable() override { g_calls.push_back("disable " + Tag()); }
    void OnDestroy() override { g_calls.push_back("destroy " + Tag()); }
};

// Overrides nothing, so it serves both as a plain target for type searches and as the extreme case
// of a type that no phase has a reason to visit.
class Marker : public Behaviour {};

/// A part with enable and disable calls but no destroy call of its own, as a man's parts are.
class Lamp : public Behaviour {
public:
    // Advanced once per resumption of Blink after its wait, so it stays at 0 if the routine is
    // stopped before the following frame.
    int blinks = 0;
    // Never finishes by itself: the loop has no exit, so the routine leaves the engine's running
    // count only when something stops it. The wait comes first in each round; without it the loop
    // would spin forever inside a single resumption.
    Routine Blink() {
        for (;;) {
            co_await NextFrame{};
            ++blinks;
        }
    }

protected:
    void OnEnable() override { g_calls.push_back("enable " + GetSceneObject().Name()); }
    void OnDisable() override { g_calls.push_back("disable " + GetSceneObject().Name()); }
};

// Gives each test an engine of its own, so time left over from earlier frames, the scenes, and
// what a scene has learned about behaviour types don't leak from one test to the next.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Asks the engine afresh on each call instead of keeping a reference, because
    // ReplaceActiveScene makes another scene the active one. Tests that replace the scene rely on
    // the next scene() naming the new one.
    Scene& scene() { return engine.ActiveScene(); }
    Engine engine;
};

// Compares component by component with an absolute tolerance of 1e-5, since poses that pass
// through quaternions and parent transforms don't come out bit-exact. A failure is reported inside
// this helper, so the printed actual value is the main clue to which call failed.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-5f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(SceneTest, LifecycleRunsInOrderAcrossFrames) {
    // CreateObject puts the object in the active scene, so the behaviour added next wakes and is
    // enabled at once, before a frame has run. Start is held back for the first frame, ahead of
    // that frame's fixed step.
    SceneObject& object = scene().CreateObject("A");
    object.AddBehaviour<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake A", "enable A"}));

    engine.RunFrame(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake A", "enable A", "start A", "fixed A", "update A", "late A"}));

    g_calls.clear();
    object.SetActive(false);
    object.SetActive(true);
    scene().Destroy(object);
    // Destroy has only queued the object here, so the list holds nothing but the two switches. The
    // disable and destroy calls appear after the next frame's late update, which means a doomed
    // object still gets that whole frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"disable A", "enable A"}));
    engine.RunFrame(0.01f);  // no fixed step due yet; destroyed at the end of the frame
    EXPECT_EQ(g_calls, (std::vector<std::string>{"disable A", "enable A", "update A", "late A", "disable A",
                                                  "destroy A"}));
}

TEST_F(SceneTest, InactiveObjectWakesOnlyWhenActivated) {
    SceneObject& parent = scene().CreateObject("P");
    SceneObject& child = scene().CreateObject("C", &parent);
    parent.SetActive(false);
    // The parent is already inactive, so adding the behaviour must not wake it, though the child's
    // own active flag was never cleared. Awake is postponed, not skipped: it comes with the
    // parent's activation and is followed directly by enable.
    child.AddBehaviour<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    engine.RunFrame(0.02f);
    EXPECT_TRUE(g_calls.empty());

    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake C", "enable C"}));
    engine.RunFrame(0.02f);
    // Index 2 is the first call after awake and enable, so this shows that start comes before the
    // fixed, update and late calls of the same frame. The checked at() throws if the frame added
    // nothing, where operator[] would read past the end.
    EXPECT_EQ(g_calls.at(2), "start C");
}

TEST_F(SceneTest, DisabledBehaviourIsNotUpdatedButStartsWhenEnabled) {
    SceneObject& object = scene().CreateObject("A");
    Recorder* recorder = object.AddBehaviour<Recorder>();
    // Disabling before the first frame leaves the behaviour awake but not started. The frame that
    // follows must not start it, and enabling it again must not repeat awake.
    recorder->SetEnabled(false);
    engine.RunFrame(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake A", "enable A", "disable A"}));
    recorder->SetEnabled(true);
    // The second frame of 0.01 completes the 0.02 of one fixed step, which is why "fixed A" is
    // expected here although the frame before had none.
    engine.RunFrame(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake A", "enable A", "disable A", "enable A", "start A",
                                                  "fixed A", "update A", "late A"}));
}

TEST_F(SceneTest, BehavioursWaitingManyFramesStartInJoiningOrderOnceReady) {
    // Awake but not ready: one disabled, one whose object is switched off before its first frame,
    // and one destroyed while waiting; they wait several frames, then become ready in the same frame
    // as a newcomer joins.
    SceneObject& a = scene().CreateObject("A");
    SceneObject& b = scene().CreateObject("B");
    SceneObject& gone = scene().CreateObject("gone");
    // The joining order is A, B, gone. A is kept waiting by its own enabled flag and B by its
    // object's active flag, so both ways of being unready are covered.
    Recorder* first = a.AddBehaviour<Recorder>();
    b.AddBehaviour<Recorder>();
    gone.AddBehaviour<Recorder>()->SetEnabled(false);
    first->SetEnabled(false);
    b.SetActive(false);
    // Several frames, not one, so that the waiting behaviours have to survive repeated start
    // passes without being started, dropped or reordered.
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame(0.01f);
    }
    scene().Destroy(gone);
    engine.RunFrame(0.01f);
    g_calls.clear();

    // The newcomer is ready first, then B, then A, the exact reverse of the expected starts. The
    // result "A, B, N" can therefore come only from the order of joining, not from the order of
    // becoming ready.
    scene().CreateObject("N").AddBehaviour<Recorder>();
    b.SetActive(true);
    first->SetEnabled(true);
    engine.RunFrame(0.01f);
    std::vector<std::string> starts;
    // Enable, update and other calls share the list, so the starts are picked out before
    // comparing. copy_if keeps their relative order, which is the thing being tested.
    std::copy_if(g_calls.begin(), g_calls.end(), std::back_inserter(starts),
                 [](const std::string& call) { return call.starts_with("start"); });
    EXPECT_EQ(starts, (std::vector<std::string>{"start A", "start B", "start N"}));
}

TEST_F(SceneTest, SearchesSeeOnlyActiveObjectsDepthFirstInStoredOrder) {
    SceneObject& root = scene().CreateObject("root");
    SceneObject& a = scene().CreateObject("a", &root);
    SceneObject& a1 = scene().CreateObject("a1", &a);
    SceneObject& b = scene().CreateObject("b", &root);
    SceneObject& hidden = scene().CreateObject("hidden", &root);
    // The markers are added in the order a1, b, a, which differs from the walk root, a, a1, b. A
    // search that returned them in order of adding would give a1 first and fail.
    Marker* ma1 = a1.AddBehaviour<Marker>();
    Marker* mb = b.AddBehaviour<Marker>();
    Marker* ma = a.AddBehaviour<Marker>();
    hidden.AddBehaviour<Marker>();
    hidden.SetActive(false);

    EXPECT_EQ(root.GetBehavioursInChildren<Marker>(), (std::vector<Marker*>{ma, ma1, mb}));
    EXPECT_EQ(root.GetBehaviourInChildren<Marker>(), ma);
    // Passing true takes in inactive objects, so the marker on "hidden" joins the other three and
    // makes four.
    EXPECT_EQ(root.GetBehavioursInChildren<Marker>(true).size(), 4u);
    // The upward search begins at the object itself: a1 carries a marker, so its own is returned
    // before the one on its parent.
    EXPECT_EQ(a1.GetBehaviourInParent<Marker>(), ma1);
    EXPECT_EQ(scene().FindFirst<Marker>(), ma);

    a.SetActive(false);
    EXPECT_EQ(root.GetBehavioursInChildren<Marker>(), (std::vector<Marker*>{mb}));
    // Switching off a makes a1 inactive in the hierarchy as well, so neither of their markers
    // counts, and root has none. The search ends with null.
    EXPECT_EQ(a1.GetBehaviourInParent<Marker>(), nullptr);
}

TEST_F(SceneTest, HandlesReadEmptyOnceTheObjectIsDestroyed) {
    SceneObject& parent = scene().CreateObject("P");
    SceneObject& child = scene().CreateObject("C", &parent);
    Marker* marker = child.AddBehaviour<Marker>();
    // One handle each for the destroyed parent, its child and the child's behaviour. Only the
    // parent is destroyed by name, so the other two show that the destruction reaches down the
    // hierarchy.
    Ref<SceneObject> parentRef(&parent);
    Ref<SceneObject> childRef(&child);
    Ref<Marker> markerRef(marker);

    scene().Destroy(parent);
    EXPECT_TRUE(childRef) << "destruction waits for the end of the frame";
    engine.RunFrame(0.01f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(markerRef);
    EXPECT_EQ(scene().RootCount(), 0u);

    // A new object may reuse the slot; the old handle must not see it.
    SceneObject& reused = scene().CreateObject("new");
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(Ref<SceneObject>(&reused));
}

TEST_F(SceneTest, DestroyedBehaviourLeavesItsObject) {
    SceneObject& object = scene().CreateObject("A");
    Recorder* recorder = object.AddBehaviour<Recorder>();
    Ref<Recorder> ref(recorder);
    engine.RunFrame(0.01f);
    // Destroys the behaviour alone. Its object lives on, which is why the reference to it may
    // still be used after the next frame to count its behaviours.
    recorder->Destroy();
    engine.RunFrame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.BehaviourCount(), 0u);
    EXPECT_EQ(g_calls.back(), "destroy A");
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
    SceneObject& parent = scene().CreateObject("P");
    parent.SetLocalPosition({1.0f, 2.0f, 3.0f});
    parent.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0.0f, 1.0f, 0.0f)));
    SceneObject& object = scene().CreateObject("O");
    // Set in world space while the object is still a root, so this is the pose that SetParent has
    // to preserve by working out a new local one.
    object.SetPosition({5.0f, 0.0f, 0.0f});

    object.SetParent(&parent);
    ExpectNear(object.Position(), {5.0f, 0.0f, 0.0f});
    EXPECT_EQ(object.Parent(), &parent);
    // The object left the root list when it gained a parent, and it must come back to it when the
    // parent is set to null below.
    EXPECT_EQ(scene().RootCount(), 1u);
    // The parent is turned by 90° about y, yet the child still faces +z: its rotation was
    // compensated along with its position.
    ExpectNear(object.Forward(), {0.0f, 0.0f, 1.0f});

    // The local offset comes from the world difference (5,0,0) - (1,2,3) = (4,-2,-3), turned back
    // by 90° about y into (3,-2,4). With the parent now at the origin, turning that offset forward
    // again gives the new world position.
    parent.SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The child's local offset (3, -2, 4) turned 90° about y now lands at (4, -2, -3).
    ExpectNear(object.LocalPosition(), {3.0f, -2.0f, 4.0f});
    ExpectNear(object.Position(), {4.0f, -2.0f, -3.0f});

    object.SetParent(nullptr);
    ExpectNear(object.Position(), {4.0f, -2.0f, -3.0f});
    EXPECT_EQ(scene().RootCount(), 2u);
}

TEST_F(SceneTest, WorldPoseFollowsChangesUpTheChain) {
    SceneObject& a = scene().CreateObject("a");
    SceneObject& b = scene().CreateObject("b", &a);
    SceneObject& c = scene().CreateObject("c", &b);
    c.SetLocalPosition({0.0f, 0.0f, 1.0f});
    // Each read between the changes gives the scene a chance to cache the pose, so each later
    // change to b or a has to invalidate what was worked out for c, one or two levels further
    // down.
    ExpectNear(c.Position(), {0.0f, 0.0f, 1.0f});
    b.SetLocalPosition({0.0f, 1.0f, 0.0f});
    ExpectNear(c.Position(), {0.0f, 1.0f, 1.0f});
    // The scale of a acts on the offsets of both b and c: (0,1,1) becomes (0,2,2). The half turn
    // about y that follows then flips z to -2.
    a.SetLocalScale({2.0f, 2.0f, 2.0f});
    ExpectNear(c.Position(), {0.0f, 2.0f, 2.0f});
    a.SetLocalRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0.0f, 1.0f, 0.0f)));
    ExpectNear(c.Position(), {0.0f, 2.0f, -2.0f});
    // Sets a world position beneath a scaled and rotated chain. Reading back the same value shows
    // that the setter undoes the ancestors' transforms before storing the local position.
    c.SetPosition({1.0f, 1.0f, 1.0f});
    ExpectNear(c.Position(), {1.0f, 1.0f, 1.0f});
}

TEST_F(SceneTest, APoseReadBeforeAnAncestorMovedIsWorkedOutAgainWhateverIsReadFirst) {
    // A man under his crowd under the level, his bone below him: the bone is read, then things above
    // move, and the one in the middle is read before the bone.
    SceneObject& level = scene().CreateObject("level");
    SceneObject& crowd = scene().CreateObject("crowd", &level);
    SceneObject& man = scene().CreateObject("man", &crowd);
    SceneObject& bone = scene().CreateObject("bone", &man);
    bone.SetLocalPosition({0.0f, 1.0f, 0.0f});
    ExpectNear(bone.Position(), {0.0f, 1.0f, 0.0f});
    // The stamp stands for the world pose that was read: repeated reads without movement keep it,
    // and a change to an ancestor must give another value. The test compares for difference only
    // and doesn't expect any particular number.
    const std::uint64_t stamp = bone.WorldStamp();
    EXPECT_EQ(bone.WorldStamp(), stamp) << "nothing moved";

    level.SetLocalPosition({0.0f, 0.0f, 10.0f});
    // Reading man refreshes the middle of the chain while bone is still out of date. If that
    // refresh also removed the sign that something above had moved, the bone would keep its old
    // position (0,1,0).
    ExpectNear(man.Position(), {0.0f, 0.0f, 10.0f});
    ExpectNear(bone.Position(), {0.0f, 1.0f, 10.0f});
    EXPECT_NE(bone.WorldStamp(), stamp);

    crowd.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0.0f, 0.0f, 1.0f)));
    // Two objects change before anything is read. From the crowd, the bone lies at (1,0,0) +
    // (0,1,0) = (1,1,0); a quarter turn about z makes that (-1,1,0), and the level's offset adds
    // 10 to z.
    man.SetLocalPosition({1.0f, 0.0f, 0.0f});
    ExpectNear(crowd.Position(), {0.0f, 0.0f, 10.0f});
    ExpectNear(bone.Position(), {-1.0f, 1.0f, 10.0f});
    ExpectNear(bone.Up(), {-1.0f, 0.0f, 0.0f});
    // In glm, index 3 of the matrix is its fourth column, the translation, so this checks that the
    // matrix agrees with Position().
    ExpectNear(Vec3(bone.LocalToWorld()[3]), {-1.0f, 1.0f, 10.0f});

    // Moved to another parent, the bone takes that parent's pose.
    bone.SetParent(&level, false);
    // The false argument keeps the local pose instead of the world one, so the bone's own (0,1,0)
    // is simply added to the level's (0,0,10).
    ExpectNear(bone.Position(), {0.0f, 1.0f, 10.0f});
}

TEST_F(SceneTest, KeepAliveSurvivesASceneReplacement) {
    SceneObject& kept = scene().CreateObject("kept");
    kept.AddBehaviour<Recorder>();
    SceneObject& dropped = scene().CreateObject("dropped");
    dropped.AddBehaviour<Recorder>();
    engine.KeepAlive(kept);
    Ref<SceneObject> keptRef(&kept);
    Ref<SceneObject> droppedRef(&dropped);
    g_calls.clear();

    // The dropped object is disabled and destroyed inside this call, not at the end of a frame.
    // The kept object gets no calls at all, since moving to the persistent scene neither disables
    // nor wakes it again.
    engine.ReplaceActiveScene("Next");
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(droppedRef);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"disable dropped", "destroy dropped"}));
    engine.RunFrame(0.01f);
    EXPECT_EQ(g_calls.back(), "late kept");
}

TEST_F(SceneTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    class Spawner : public Behaviour {
    protected:
        void Update() override {
            // Guards against a new object in each update: a second one in the next frame would add
            // further awake and enable calls to the exact list.
            if (!_spawned) {
                _spawned = true;
                GetSceneObject().GetScene()->CreateObject("spawned").AddBehaviour<Recorder>();
            }
        }
        bool _spawned = false;
    };
    scene().CreateObject("S").AddBehaviour<Spawner>();
    engine.RunFrame(0.01f);
    // The object wakes in the middle of the update phase, but start, update and late are held back
    // until the next frame, even though the late phase of this frame was still to come.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake spawned", "enable spawned"}));
    engine.RunFrame(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake spawned", "enable spawned", "start spawned",
                                                 "fixed spawned", "update spawned", "late spawned"}));
}

/// Updates only: its after-frame and fixed-step calls are the defaults.
class OnlyUpdates : public Behaviour {
protected:
    void Update() override { g_calls.push_back("update " + GetSceneObject().Name()); }
};

TEST_F(SceneTest, PhasesVisitOnlyBehaviourTypesThatHaveACallForThemAndKeepTheirOrder) {
    // The markers sit between the updating behaviours, so a phase list that took in each behaviour
    // regardless of its type would count six instead of three.
    for (const char* name : {"A", "B", "C"}) {
        SceneObject& object = scene().CreateObject(name);
        object.AddBehaviour<Marker>();
        object.AddBehaviour<OnlyUpdates>();
    }
    // The length matters: at 0.02 the frame includes a fixed step, so the fixed phase is visited
    // and can be learned as well.
    engine.RunFrame(0.02f);  // the first frame shows which types have nothing to do in which phase
    EXPECT_EQ(g_calls, (std::vector<std::string>{"update A", "update B", "update C"}));
    EXPECT_EQ(scene().PhaseBehaviourCount(Scene::PHASE_UPDATE), 3u);
    EXPECT_EQ(scene().PhaseBehaviourCount(Scene::PHASE_LATE_UPDATE), 0u);
    EXPECT_EQ(scene().PhaseBehaviourCount(Scene::PHASE_FIXED_UPDATE), 0u);

    // Later instances of known types never join the phases they have no call for, and the order of
    // those that update stays the order they came in, across destruction and disabling.
    SceneObject& late = scene().CreateObject("D");
    late.AddBehaviour<Marker>();
    late.AddBehaviour<OnlyUpdates>();
    EXPECT_EQ(scene().PhaseBehaviourCount(Scene::PHASE_UPDATE), 4u);
    scene().Destroy(*scene().FindRoot("B"));
    // Disabling doesn't take C out of the update phase's count. After B is gone, the phase holds
    // A, C and D, hence 3, although only A and D are called.
    scene().FindRoot("C")->GetBehaviour<OnlyUpdates>()->SetEnabled(false);
    g_calls.clear();
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    // B goes at the end of the first frame, as every destruction does.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"update A", "update B", "update D", "update A", "update D"}));
    EXPECT_EQ(scene().PhaseBehaviourCount(Scene::PHASE_UPDATE), 3u);
    scene().FindRoot("C")->GetBehaviour<OnlyUpdates>()->SetEnabled(true);
    g_calls.clear();
    engine.RunFrame(0.02f);
    // C runs between A and D again, so it kept its old place while disabled and did not rejoin at
    // the end.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"update A", "update C", "update D"}));

    // A kept-alive root takes its updating behaviours to the persistent scene, which runs first.
    engine.KeepAlive(*scene().FindRoot("D"));
    g_calls.clear();
    engine.RunFrame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"update D", "update A", "update C"}));
}

/// Calls after the frame only: no start, no update, no fixed step of its own.
class OnlyLate : public Behaviour {
protected:
    void LateUpdate() override { g_calls.push_back("late " + GetSceneObject().Name()); }
};

TEST_F(SceneTest, ATypeWithoutAStartOfItsOwnStillWaitsForTheStartPassWhenItHasAnyOtherCall) {
    // Spawned in an update, once the scene knows both types: the marker has nothing at all to do, the
    // other only an after-frame call, which waits for the next frame's start pass as any first call does.
    class Spawner : public Behaviour {
    protected:
        // Runs once per frame and so spawns S1, S2 and so on. Only the late calls are recorded,
        // and an object spawned in one frame must not appear in the list before the next.
        void Update() override {
            SceneObject& spawned = GetSceneObject().GetScene()->CreateObject("S" + std::to_string(++_count));
            spawned.AddBehaviour<Marker>();
            spawned.AddBehaviour<OnlyLate>();
        }
        int _count = 0;
    };
    SceneObject& known = scene().CreateObject("K");
    known.AddBehaviour<Marker>();
    known.AddBehaviour<OnlyLate>();
    // Teaches the scene both types before the spawner exists. S1 is thus made of known types, the
    // case in which a type without a start of its own could be let past the start pass by mistake.
    engine.RunFrame(0.02f);
    scene().CreateObject("P").AddBehaviour<Spawner>();
    g_calls.clear();
    engine.RunFrame(0.02f);  // the spawner starts and spawns S1
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late K"}));
    g_calls.clear();
    engine.RunFrame(0.02f);
    // S2 was spawned during this frame and is still waiting, so only K and S1 are called.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late K", "late S1"}));
}

TEST_F(SceneTest, ASceneReplacedByAWakingBehaviourWakesNothingMoreOfIt) {
    class Replacer : public Behaviour {
    protected:
        // Replaces the scene from within the very wake-up that Adopt is carrying out, so the
        // hierarchy being woken is torn down while the walk over it is still under way.
        void OnEnable() override { Engine::Current().ReplaceActiveScene("Next"); }
    };
    for (const bool first : {true, false}) {
        g_calls.clear();
        // Built outside a scene, so adding behaviours wakes nothing yet. The waking is left to
        // Adopt, which lets the replacement happen at a chosen point in the walk.
        auto root = std::make_unique<SceneObject>("R");
        if (first) {
            root->AddBehaviour<Replacer>();
            root->AddBehaviour<Recorder>();
        } else {
            // Here the root's recorder has woken before the child's replacer acts, so it must
            // receive disable and destroy. The recorders on C and D come after the replacement and
            // have never woken, so they get no calls at all, not even a destroy.
            root->AddBehaviour<Recorder>();
            for (const char* name : {"C", "D"}) {
                TemplateCloner::AttachChild(*root, std::make_unique<SceneObject>(name));
            }
            root->Child(0)->AddBehaviour<Replacer>();
            root->Child(0)->AddBehaviour<Recorder>();
            root->Child(1)->AddBehaviour<Recorder>();
        }
        scene().Adopt(std::move(root));
        const std::vector<std::string> expected =
            first ? std::vector<std::string>{}
                  : std::vector<std::string>{"awake R", "enable R", "disable R", "destroy R"};
        EXPECT_EQ(g_calls, expected) << "the behaviours after the replacement never wake";
        EXPECT_EQ(scene().Name(), "Next");
    }
}

/// Updates only what is drawn, like a face.
class DrawnOnly : public Behaviour {
protected:
    void Update() override { g_calls.push_back("drawn " + GetSceneObject().Name()); }
    // Asks for updates in drawn frames only. Such behaviours are expected to run after the
    // ordinary updates and are left out of the update phase's count while frames aren't drawn.
    bool UpdatesOnlyWhenDrawn() const override { return true; }
};

TEST_F(SceneTest, UpdatesOfWhatIsOnlyDrawnRunAfterTheOthersAndOnlyInDrawnFrames) {
    for (const char* name : {"A", "B"}) {
        SceneObject& object = scene().CreateObject(name);
        object.AddBehaviour<DrawnOnly>();
        object.AddBehaviour<OnlyUpdates>();
    }
    // Switched off before the first frame, so the DrawnOnly behaviours have not had a single
    // update when drawing returns below.
    engine.SetFramesDrawn(false);
    engine.RunFrame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"update A", "update B"}));
    EXPECT_EQ(scene().PhaseBehaviourCount(Scene::PHASE_UPDATE), 2u) << "a headless frame never visits them";

    // Drawn again, they catch up; one destroyed while nothing was drawn is not called.
    scene().Destroy(*scene().FindRoot("A"));
    engine.RunFrame(0.02f);
    engine.SetFramesDrawn(true);
    g_calls.clear();
    engine.RunFrame(0.02f);
    // Catching up means one "drawn" call, not one for each frame missed. DrawnOnly was added
    // before OnlyUpdates, so its place at the end comes from its kind, not from the order of
    // adding.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"update B", "drawn B"}));
}

TEST_F(SceneTest, ABehaviourIsActiveExactlyWhileItsObjectIsActiveInTheHierarchyAndItIsEnabled) {
    SceneObject& level = scene().CreateObject("Level");
    SceneObject& crowd = scene().CreateObject("Crowd", &level);
    SceneObject& man = scene().CreateObject("Man", &crowd);
    SceneObject& spare = scene().CreateObject("Spare");
    Behaviour* onMan = man.AddBehaviour<OnlyUpdates>();
    spare.SetActive(false);
    // Adding to an inactive object must leave the behaviour inactive, and it must still follow
    // when the object is activated later.
    Behaviour* onSpare = spare.AddBehaviour<OnlyUpdates>();  // added while its object is inactive
    // A step works on the state left by the ones before it, so their order matters. After "the
    // level active again", for example, man stays inactive because his own flag was cleared two
    // steps earlier while the level was off.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool manActive;
        bool spareActive;
    };
    const Step steps[] = {
        {"as made", [] {}, true, false},
        {"the level deactivated", [&] { level.SetActive(false); }, false, false},
        {"the man deactivated under it", [&] { man.SetActive(false); }, false, false},
        {"the level active again", [&] { level.SetActive(true); }, false, false},
        {"the man active again", [&] { man.SetActive(true); }, true, false},
        {"the man moved under the inactive spare", [&] { man.SetParent(&spare); }, false, false},
        {"the spare activated", [&] { spare.SetActive(true); }, true, true},
        {"the man's behaviour disabled", [&] { onMan->SetEnabled(false); }, false, true},
        {"the man back in the crowd, enabled",
         [&] {
             man.SetParent(&crowd);
             onMan->SetEnabled(true);
         },
         true, true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(onMan->IsActiveAndEnabled(), step.manActive) << step.what;
        EXPECT_EQ(onSpare->IsActiveAndEnabled(), step.spareActive) << step.what;
    }
}

TEST_F(SceneTest, ABatchOfDestroyedSiblingsLeavesTheOthersInOrderAndEveryHandleEmpty) {
    SceneObject& crowd = scene().CreateObject("Crowd");
    std::vector<Ref<SceneObject>> men;
    for (int i = 0; i < 12; ++i) {
        SceneObject& man = scene().CreateObject("Man" + std::to_string(i), &crowd);
        // A child for each man, so destroying a man also has to empty a subtree, and one child can
        // be destroyed separately further down.
        scene().CreateObject("Hips", &man);
        man.AddBehaviour<Recorder>();
        men.emplace_back(&man);
    }
    // Every third man, a child of one of them (already going with its parent) and a whole root.
    SceneObject& other = scene().CreateObject("Other");
    for (int i = 0; i < 12; i += 3) {
        scene().Destroy(*men[static_cast<std::size_t>(i)]);
    }
    // These hips are already doomed with Man3. Queuing them again must neither tear them down
    // twice nor disturb the siblings that stay.
    scene().Destroy(*men[3]->FindChild("Hips"));
    scene().Destroy(other);
    g_calls.clear();
    // Carries out the pending destructions without running a frame, so no start or update calls
    // mix with the expected ones.
    engine.FlushDestroyed();

    std::vector<std::string> left;
    for (std::size_t i = 0; i < crowd.ChildCount(); ++i) {
        left.push_back(crowd.Child(i)->Name());
    }
    EXPECT_EQ(left,
              (std::vector<std::string>{"Man1", "Man2", "Man4", "Man5", "Man7", "Man8", "Man10", "Man11"}));
    for (int i = 0; i < 12; ++i) {
        // Indexes 0, 3, 6 and 9 were destroyed, so a handle must still be filled exactly when i %
        // 3 is not 0.
        EXPECT_EQ(static_cast<bool>(men[static_cast<std::size_t>(i)]), i % 3 != 0) << i;
    }
    EXPECT_EQ(scene().RootCount(), 1u);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"disable Man0", "destroy Man0", "disable Man3", "destroy Man3",
                                        "disable Man6", "destroy Man6", "disable Man9", "destroy Man9"}));
    // The survivors are whole: they move, search and go again as usual.
    crowd.Child(0)->SetParent(nullptr);
    EXPECT_EQ(scene().RootCount(), 2u);
    scene().Destroy(*crowd.Child(0));
    engine.FlushDestroyed();
    EXPECT_EQ(crowd.ChildCount(), 6u);
    EXPECT_EQ(crowd.Child(0)->Name(), "Man4");
}

/// The way a crowd kills its men: a man of two lit parts, deactivated, then destroyed.
struct LitMan {
    SceneObject* root;
    std::vector<Ref<Object>> handles;  // the man, his parts and their lamps
};

// Builds three objects with one lamp each, giving six handles. Head is child 0 and Arm child 1,
// and the disable calls are expected in the order man, Head, Arm; tests depend on both orders.
LitMan MakeLitMan(Scene& scene, const std::string& name, SceneObject* parent) {
    SceneObject& man = scene.CreateObject(name, parent);
    LitMan lit{&man, {Ref<Object>(&man), Ref<Object>(man.AddBehaviour<Lamp>())}};
    for (const char* part : {"Head", "Arm"}) {
        SceneObject& object = scene.CreateObject(part, &man);
        lit.handles.emplace_back(&object);
        lit.handles.emplace_back(object.AddBehaviour<Lamp>());
    }
    return lit;
}

// Counts the man's objects and lamps that still exist: 6 for a whole man, 0 once he is gone
// completely.
int LiveHandles(const LitMan& man) {
    return static_cast<int>(
        std::count_if(man.handles.begin(), man.handles.end(),
                      [](const Ref<Object>& handle) { return static_cast<bool>(handle); }));
}

// Covers hierarchies destroyed when their types are known to have no destroy call, where the
// teardown may be done without visiting each behaviour. What can be seen from outside has to match
// the ordinary teardown.
class QuietBurialTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A lamp destroyed the ordinary way first, so the scene knows lamps have no destroy call.
        scene().Destroy(*MakeLitMan(scene(), "Teacher", nullptr).root);
        engine.FlushDestroyed();
        g_calls.clear();
    }
};

TEST_F(QuietBurialTest, MenKilledInABatchLeaveTheSceneAsIfEachWereTornDownCallByCall) {
    const std::size_t objectsBefore = LiveObjectCount();
    const std::size_t behavioursBefore = scene().LiveBehaviourCount();
    SceneObject& crowd = scene().CreateObject("Crowd");
    std::vector<LitMan> men;
    for (int i = 0; i < 6; ++i) {
        men.push_back(MakeLitMan(scene(), "Man" + std::to_string(i), &crowd));
    }
    // Lets the men live through one frame before they are killed, so their behaviours are no
    // longer waiting for a first start.
    engine.RunFrame(0.01f);
    g_calls.clear();
    // Neither sorted nor adjacent, so the expected calls have to follow the order of killing while
    // the survivors keep the order of the siblings.
    for (int i : {4, 1, 3}) {
        men[static_cast<std::size_t>(i)].root->SetActive(false);
        scene().Destroy(*men[static_cast<std::size_t>(i)].root);
    }
    scene().Destroy(*men[5].root);  // and one killed while still active
    EXPECT_EQ(LiveHandles(men[4]), 6) << "destruction waits for the end of the frame";
    engine.RunFrame(0.01f);

    std::vector<std::string> left;
    for (std::size_t i = 0; i < crowd.ChildCount(); ++i) {
        left.push_back(crowd.Child(i)->Name());
    }
    EXPECT_EQ(left, (std::vector<std::string>{"Man0", "Man2"}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(LiveHandles(men[static_cast<std::size_t>(i)]), i == 0 || i == 2 ? 6 : 0) << i;
    }
    // For men 4, 1 and 3 the calls come from SetActive(false) and are recorded at once. Man5 was
    // still active, so his three come last, when the frame ends. A second disable for the men
    // already inactive would show up here.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"disable Man4", "disable Head", "disable Arm", "disable Man1",
                                        "disable Head", "disable Arm", "disable Man3", "disable Head",
                                        "disable Arm", "disable Man5", "disable Head", "disable Arm"}));
    EXPECT_EQ(scene().LiveBehaviourCount(), behavioursBefore + 2 * 3);
    // The live object count takes in behaviours as well as scene objects: one crowd without
    // behaviours, plus two men with three objects and three lamps each, makes 1 + 12.
    EXPECT_EQ(LiveObjectCount(), objectsBefore + 1 + 2 * 6) << "the crowd and two whole men";

    // The survivors are whole: they go again as usual.
    scene().Destroy(*men[0].root);
    engine.FlushDestroyed();
    EXPECT_EQ(LiveHandles(men[0]), 0);
    EXPECT_EQ(crowd.ChildCount(), 1u);
}

TEST_F(QuietBurialTest, ADeadHierarchyChangedBeforeTheEndOfTheFrameIsTornDownAsChanged) {
    // The man is already deactivated and queued when apply runs. The four changes are ones that
    // can make an assumption taken at that moment wrong: that he is inactive, or which objects and
    // behaviours belong to him.
    struct Case {
        const char* change;
        std::function<void(LitMan& man, SceneObject& stranger)> apply;
        std::vector<std::string> calls;  // from the change on
        bool strangerLives;
        int manHandlesLeft;
    };
    const Case cases[] = {
        {"woken again",
         [](LitMan& man, SceneObject&) { man.root->SetActive(true); },
         {"enable Man", "enable Head", "enable Arm", "disable Man", "disable Head", "disable Arm"},
         true,
         0},
        {"a stranger moved in",
         [](LitMan& man, SceneObject& stranger) { stranger.SetParent(man.root->Child(0)); },
         {"disable Stranger"},
         false,
         0},
        {"a part moved out",
         [](LitMan& man, SceneObject&) { man.root->Child(1)->SetParent(nullptr); },
         {"enable Arm"},
         true,
         2},
        {"a part added",
         [](LitMan& man, SceneObject&) { man.handles.emplace_back(man.root->AddBehaviour<Marker>()); },
         {},
         true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        LitMan man = MakeLitMan(scene(), "Man", nullptr);
        SceneObject& stranger = scene().CreateObject("Stranger");
        stranger.AddBehaviour<Lamp>();
        Ref<SceneObject> strangerRef(&stranger);
        engine.RunFrame(0.01f);
        man.root->SetActive(false);
        scene().Destroy(*man.root);
        // Cleared after the killing, so the disable calls of the deactivation aren't part of the
        // expected list.
        g_calls.clear();
        c.apply(man, stranger);
        engine.RunFrame(0.01f);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_EQ(static_cast<bool>(strangerRef), c.strangerLives);
        EXPECT_EQ(LiveHandles(man), c.manHandlesLeft);
        // Whatever is left goes the ordinary way.
        while (scene().RootCount() > 0) {
            // The next case reuses this engine, so the roots must be gone before it. The flush
            // belongs inside the loop because a destroyed root stays in the scene until then.
            scene().Destroy(*scene().Root(0));
            engine.FlushDestroyed();
        }
    }
}

TEST_F(QuietBurialTest, ADeadManWhoseCrowdGoesInTheSameFrameIsCountedOnce) {
    for (const bool crowdFirst : {false, true}) {
        SCOPED_TRACE(crowdFirst ? "the crowd destroyed first" : "the man destroyed first");
        // Taken before the seven lamps are made: one on the crowd and three on each man. If the
        // dead man's three were subtracted both for himself and for his crowd, the count would end
        // below this value.
        const std::size_t behavioursBefore = scene().LiveBehaviourCount();
        SceneObject& crowd = scene().CreateObject("Crowd");
        crowd.AddBehaviour<Lamp>();
        LitMan dead = MakeLitMan(scene(), "Dead", &crowd);
        LitMan other = MakeLitMan(scene(), "Other", &crowd);
        engine.RunFrame(0.01f);
        g_calls.clear();
        if (crowdFirst) {
            scene().Destroy(crowd);
        }
        dead.root->SetActive(false);
        scene().Destroy(*dead.root);
        if (!crowdFirst) {
            scene().Destroy(crowd);
        }
        engine.RunFrame(0.01f);
        EXPECT_EQ(scene().LiveBehaviourCount(), behavioursBefore);
        EXPECT_EQ(LiveHandles(dead), 0);
        EXPECT_EQ(LiveHandles(other), 0);
        // The same list holds for both orders. Dead's calls come when he is deactivated; the rest
        // follow at the end of the frame from the crowd downwards, skipping Dead because he is
        // already inactive.
        EXPECT_EQ(g_calls,
                  (std::vector<std::string>{"disable Dead", "disable Head", "disable Arm", "disable Crowd",
                                            "disable Other", "disable Head", "disable Arm"}));
    }
}

TEST_F(QuietBurialTest, ADeadManWokenByHisCrowdBeforeTheEndOfTheFrameIsTornDownCallByCall) {
    // Killed while his crowd is switched off, he has never woken: nothing of him seems left to call.
    SceneObject& crowd = scene().CreateObject("Crowd");
    crowd.SetActive(false);
    SceneObject& man = scene().CreateObject("Man", &crowd);
    man.AddBehaviour<Recorder>();
    const Ref<SceneObject> manRef(&man);
    scene().Destroy(man);
    // Activating the crowd wakes the man after he was queued. He gets a whole frame of calls and,
    // having woken, is also owed disable and destroy at its end.
    crowd.SetActive(true);
    engine.RunFrame(0.02f);
    EXPECT_FALSE(manRef);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake Man", "enable Man", "start Man", "fixed Man",
                                                 "update Man", "late Man", "disable Man", "destroy Man"}));
    EXPECT_EQ(scene().LiveBehaviourCount(), 0u);
    g_calls.clear();
    engine.FlushDestroyed();  // his memory goes
    engine.RunFrame(0.02f);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(QuietBurialTest, ADeadManWhoseCrowdADestroyCallSwitchesOnStaysDead) {
    // The end of the frame buries him first, then a destroy call of the same frame wakes his crowd.
    class CrowdWaker : public Behaviour {
    public:
        Ref<SceneObject> crowd;

    protected:
        // Runs in the middle of the flush. The man was queued before the waker, so he has already
        // been buried when this switches on the crowd above him.
        void OnDestroy() override { crowd->SetActive(true); }
    };
    SceneObject& crowd = scene().CreateObject("Crowd");
    crowd.SetActive(false);
    SceneObject& man = scene().CreateObject("Man", &crowd);
    man.AddBehaviour<Recorder>();
    scene().Destroy(man);
    SceneObject& waker = scene().CreateObject("Waker");
    waker.AddBehaviour<CrowdWaker>()->crowd = &crowd;
    scene().Destroy(waker);
    engine.FlushDestroyed();
    EXPECT_TRUE(crowd.ActiveInHierarchy());
    // The man must be out of the crowd's children by now; otherwise the activation would have
    // reached him and recorded awake and enable calls.
    EXPECT_EQ(crowd.ChildCount(), 0u);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(scene().LiveBehaviourCount(), 0u);
    engine.RunFrame(0.02f);
    // The recorder never woke, so not even a destroy call is expected of it, neither during the
    // flush nor in the frame after.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(QuietBurialTest, AnUpdatingPartOfADeadManLeavesTheUpdatesHoweverHeDies) {
    // Each man updates at his root, as an animated man does, beside lamps that never update.
    const auto makeMan = [this](const std::string& name) {
        LitMan man = MakeLitMan(scene(), name, nullptr);
        man.handles.emplace_back(man.root->AddBehaviour<OnlyUpdates>());
        return man;
    };
    // One man torn down the ordinary way first, so the scene knows the updating type has no
    // destroy call either, and a dead man of both types can be buried quietly.
    scene().Destroy(*makeMan("Teacher").root);
    engine.FlushDestroyed();
    struct Case {
        const char* death;
        std::function<void(Engine& engine, LitMan& man)> kill;
    };
    const Case cases[] = {
        {"destroyed while active", [](Engine&, LitMan& man) { man.root->GetScene()->Destroy(*man.root); }},
        {"deactivated, then destroyed",
         [](Engine&, LitMan& man) {
             man.root->SetActive(false);
             man.root->GetScene()->Destroy(*man.root);
         }},
        {"its updating part destroyed alone",
         [](Engine&, LitMan& man) { man.root->GetBehaviour<OnlyUpdates>()->Destroy(); }},
        {"kept alive, deactivated, then destroyed",
         [](Engine& engine, LitMan& man) {
             engine.KeepAlive(*man.root);
             man.root->SetActive(false);
             // Goes through GetScene() because KeepAlive has moved the man to the persistent
             // scene, so the active scene is no longer the one that owns him.
             man.root->GetScene()->Destroy(*man.root);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.death);
        std::vector<LitMan> men;
        for (const char* name : {"A", "B", "C"}) {
            men.push_back(makeMan(name));
        }
        engine.RunFrame(0.01f);
        // Counted with the three men started and before the killing, so each kind of death has to
        // lower it by exactly one.
        const std::size_t updating = scene().PhaseBehaviourCount(Scene::PHASE_UPDATE);
        // The middle man of three, so the list that remains must close the gap and keep A before
        // C.
        c.kill(engine, men[1]);
        // The frame that kills him buries him; the next ones free him and must not visit him.
        for (int frame = 0; frame < 3; ++frame) {
            engine.RunFrame(0.01f);
        }
        EXPECT_EQ(scene().PhaseBehaviourCount(Scene::PHASE_UPDATE), updating - 1);
        EXPECT_EQ(engine.PersistentScene().PhaseBehaviourCount(Scene::PHASE_UPDATE), 0u);
        g_calls.clear();
        engine.RunFrame(0.01f);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"update A", "update C"}));
        while (scene().RootCount() > 0) {
            scene().Destroy(*scene().Root(0));
            engine.FlushDestroyed();
        }
    }
}

TEST_F(QuietBurialTest, ARoutineStartedOnADeadPartStopsWithIt) {
    LitMan man = MakeLitMan(scene(), "Man", nullptr);
    Lamp* lamp = man.root->GetBehaviour<Lamp>();
    man.root->SetActive(false);
    scene().Destroy(*man.root);
    // The lamp is inactive and its object already queued, yet it still exists, so the pointer is
    // valid here. The routine must end with it; left running, it would resume on a lamp that is
    // gone.
    lamp->StartRoutine(lamp->Blink());
    engine.RunFrame(0.01f);
    EXPECT_EQ(LiveHandles(man), 0);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

/// Moves between the persistent scene and the active one, and out of and into detached hierarchies.
class ReparentingTest : public SceneTest {
protected:
    Scene& kept() { return engine.PersistentScene(); }
    /// The ordinary destruction of one teaches the scene that the type has no destroy call.
    template <class T>
    void LearnNoDestroyCall() {
        SceneObject& teacher = scene().CreateObject("Teacher");
        teacher.AddBehaviour<T>();
        scene().Destroy(teacher);
        engine.FlushDestroyed();
    }
};

TEST_F(ReparentingTest, BehavioursMovedUnderAnObjectOfAnotherSceneRunThereAndGoWithIt) {
    struct Case {
        const char* name;
        // Tells whether a frame runs before the move. If so, start must not come a second time in
        // the new scene; if not, it is still owed there.
        bool startedBefore;
        bool oldSceneReplaced;
        std::vector<std::string> firstFrame;
    };
    const Case cases[] = {
        {"started, its old scene kept", true, false, {"fixed Moved", "update Moved", "late Moved"}},
        {"started, its old scene replaced", true, true, {"fixed Moved", "update Moved", "late Moved"}},
        {"moved before its first frame",
         false,
         true,
         {"start Moved", "fixed Moved", "update Moved", "late Moved"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& holder = kept().CreateObject("Holder");
        const std::size_t keptBefore = kept().LiveBehaviourCount();
        SceneObject& moved = scene().CreateObject("Moved");
        moved.AddBehaviour<Recorder>();
        if (c.startedBefore) {
            engine.RunFrame(0.02f);
        }
        // Moving beneath an object of the persistent scene carries the behaviour over at once: the
        // live counts of both scenes change here, before a frame runs.
        moved.SetParent(&holder);
        EXPECT_EQ(moved.GetScene(), &kept());
        EXPECT_EQ(kept().LiveBehaviourCount(), keptBefore + 1);
        EXPECT_EQ(scene().LiveBehaviourCount(), 0u);
        g_calls.clear();
        // Replacing the old scene tears down what it still owns. The moved object must no longer
        // be part of that, so no disable or destroy call may appear among the first frame's calls.
        if (c.oldSceneReplaced) {
            engine.ReplaceActiveScene("Next");
        }
        engine.RunFrame(0.02f);
        EXPECT_EQ(g_calls, c.firstFrame);

        g_calls.clear();
        kept().Destroy(holder);
        engine.FlushDestroyed();
        // An extra frame after the flush shows that the persistent scene no longer visits the
        // behaviour: a stray update would lengthen the list.
        engine.RunFrame(0.02f);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"disable Moved", "destroy Moved"}));
        EXPECT_EQ(kept().LiveBehaviourCount(), keptBefore);
        EXPECT_EQ(kept().PhaseBehaviourCount(Scene::PHASE_UPDATE), 0u);
    }
}

TEST_F(ReparentingTest, APartDestroyedBeforeItsHierarchyMovedToAnotherSceneGoesFromThere) {
    LearnNoDestroyCall<OnlyUpdates>();
    struct Case {
        const char* name;
        bool deactivatedFirst;  // destroyed while inactive, with no call left to make: buried quietly
        bool keptAlive;         // the whole root kept alive, rather than moved under a kept object
    };
    const Case cases[] = {
        {"destroyed while active, moved under a kept object", false, false},
        {"buried quietly, moved under a kept object", true, false},
        {"destroyed while active, kept alive", false, true},
        {"buried quietly, kept alive", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& holder = kept().CreateObject("Holder");
        SceneObject& moved = scene().CreateObject("Moved");
        moved.AddBehaviour<OnlyUpdates>();
        SceneObject& part = scene().CreateObject("Part", &moved);
        part.AddBehaviour<OnlyUpdates>();
        const Ref<SceneObject> partRef(&part);
        engine.RunFrame(0.02f);
        // When deactivatedFirst is false this sets an already active object active, which leaves
        // the part as it was.
        part.SetActive(!c.deactivatedFirst);
        // Queued through the old scene while the part still belongs to it. The hierarchy moves
        // before the flush, so the pending destruction has to be carried out and counted in the
        // persistent scene.
        scene().Destroy(part);
        if (c.keptAlive) {
            engine.KeepAlive(moved);
        } else {
            moved.SetParent(&holder);
        }
        g_calls.clear();
        engine.FlushDestroyed();
        EXPECT_FALSE(partRef);
        // Only the behaviour on "Moved" is left. A part still counted would give 2 here, and one
        // subtracted from the wrong scene would upset the zero expected below.
        EXPECT_EQ(kept().LiveBehaviourCount(), 1u);
        EXPECT_EQ(scene().LiveBehaviourCount(), 0u);
        engine.RunFrame(0.02f);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"update Moved"}));
        kept().Destroy(holder);
        // When moved sits under the holder, its root is the holder, which is thus queued twice and
        // must be counted once. When moved was kept alive it is a root itself and needs this call
        // of its own.
        kept().Destroy(moved.Root());
        engine.FlushDestroyed();
        EXPECT_EQ(kept().LiveBehaviourCount(), 0u);
    }
}

TEST_F(ReparentingTest, ASceneObjectStaysOutOfDetachedHierarchiesWhoseOwnPartsCanJoinTheScene) {
    SceneObject& object = scene().CreateObject("Object");
    object.AddBehaviour<Recorder>();
    // Owned by this pointer and in no scene, so the recorder added to its part doesn't wake until
    // the part joins one.
    auto clone = std::make_unique<SceneObject>("Clone");
    TemplateCloner::AttachChild(*clone, std::make_unique<SceneObject>("Part"));
    SceneObject& part = *clone->Child(0);
    part.AddBehaviour<Recorder>();
    engine.RunFrame(0.02f);
    g_calls.clear();

    struct Case {
        const char* name;
        // A reference and raw pointers: the cases act on the same three hierarchies in turn. The
        // accepted move must come last, as it changes the parent of the part that the second case
        // expects to find still detached.
        SceneObject& moved;
        SceneObject* parent;
        bool refused;
    };
    const Case cases[] = {
        {"a scene object under a detached one", object, clone.get(), true},
        {"a detached part to the root", part, nullptr, true},
        {"a detached part under a scene object", part, &object, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parentBefore = c.moved.Parent();
        // Made anew in each round, so its count covers this one SetParent. A refused move logs one
        // error and leaves the parent as it was.
        LogCapture log;
        c.moved.SetParent(c.parent);
        EXPECT_EQ(log.Count(LogLevel::Error), c.refused ? 1u : 0u);
        EXPECT_EQ(c.moved.Parent(), c.refused ? parentBefore : c.parent);
    }
    EXPECT_EQ(clone->ChildCount(), 0u);
    EXPECT_EQ(part.GetScene(), &scene());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake Part", "enable Part"}))
        << "the part wakes as it joins";
    // Deletes the detached root. The part has passed to the scene object, so it must outlive its
    // former parent and take part in the frame that follows.
    clone.reset();
    engine.RunFrame(0.02f);
    // Object started in the earlier frame, so only Part gets a start. In each phase Object comes
    // first, having joined the scene before Part.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake Part", "enable Part", "start Part", "fixed Object",
                                                 "fixed Part", "update Object", "update Part", "late Object",
                                                 "late Part"}));
}

}  // namespace
}  // namespace tw
