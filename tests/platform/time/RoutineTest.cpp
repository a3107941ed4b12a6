/*
 * Steps the engine by frames of chosen length and checks when coroutine routines resume, in what
 * order, and when they stop for good. Starting a routine runs its body up to the first co_await;
 * after that it moves on only as RunFrame reaches what it waits for. The routines append to a log
 * or an order list, which the tests compare whole, so an extra or misplaced resume shows up.
 * Handles stop or query single routines, and the engine's running count shows that none is left
 * behind.
 */
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

/// A behaviour whose routines write what they do into a shared log.
class Worker : public Behaviour {
public:
    std::vector<std::string> log;

    Routine WaitSecondsThenMark(float seconds) {
        log.push_back("begin");
        co_await WaitSeconds{seconds};
        log.push_back("after " + std::to_string(Time::FrameCount()));
    }
    // The first entry is written at the start, before any fixed step, so a count of three takes
    // three fixed steps to reach "done".
    Routine CountFixedSteps(int steps) {
        for (int i = 0; i < steps; ++i) {
            log.push_back("step " + std::to_string(i));
            co_await NextFixedStep{};
        }
        log.push_back("done");
    }
    // It never returns, so it ends only by being stopped or by losing its owner.
    Routine EveryFrame() {
        for (;;) {
            log.push_back("frame " + std::to_string(Time::FrameCount()));
            co_await NextFrame{};
        }
    }
    // The first wait gives the test time to store the handle in _self, which isn't known until
    // StartRoutine has returned. StopRoutine then returns into the still running body, which goes
    // on to the next wait and is not resumed from there.
    Routine StopsItself() {
        co_await NextFrame{};
        log.push_back("self");
        StopRoutine(_self);
        co_await NextFrame{};
        log.push_back("never");
    }
    RoutineHandle _self;
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    // Built from engine, so it must be declared after it: members are initialised in the order of
    // their declaration.
    Worker& worker = *engine.ActiveScene().CreateObject("W").AddBehaviour<Worker>();
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAtOnce) {
    worker.StartRoutine(worker.WaitSecondsThenMark(1.0f));
    EXPECT_EQ(worker.log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, SecondsAreGameTimeScaledByTheTimeScale) {
    worker.StartRoutine(worker.WaitSecondsThenMark(0.1f));
    // Five frames of 0.02 s make up the 0.1 s, so the mark comes in frame 5.
    for (int i = 0; i < 5; ++i) {
        engine.RunFrame(0.02f);
    }
    EXPECT_EQ(worker.log, (std::vector<std::string>{"begin", "after 5"}));

    worker.log.clear();
    // At half speed a frame adds 0.01 s of game time. Nine frames give 0.09 s and the tenth
    // completes the wait; with the five frames before, that is frame 15.
    engine.GetClock().SetTimeScale(0.5f);
    worker.StartRoutine(worker.WaitSecondsThenMark(0.1f));
    for (int i = 0; i < 9; ++i) {
        engine.RunFrame(0.02f);
    }
    EXPECT_EQ(worker.log.size(), 1u) << "0.09 s of game time is not yet 0.1 s";
    engine.RunFrame(0.02f);
    EXPECT_EQ(worker.log.back(), "after 15");
}

TEST_F(RoutineTest, FixedStepWaitsFollowTheFixedSteps) {
    worker.StartRoutine(worker.CountFixedSteps(3));
    engine.RunFrame(0.01f);  // no fixed step yet
    // The single entry is "step 0", written by StartRoutine itself.
    EXPECT_EQ(worker.log.size(), 1u);
    engine.RunFrame(0.05f);  // three steps in one long frame (0.06 s in all)
    EXPECT_EQ(worker.log, (std::vector<std::string>{"step 0", "step 1", "step 2", "done"}));
}

TEST_F(RoutineTest, StoppedRoutinesAndRoutinesOfGoneOwnersNeverResume) {
    RoutineHandle handle = worker.StartRoutine(worker.EveryFrame());
    engine.RunFrame(0.01f);
    engine.RunFrame(0.01f);
    EXPECT_TRUE(worker.IsRoutineRunning(handle));
    worker.StopRoutine(handle);
    EXPECT_FALSE(worker.IsRoutineRunning(handle));
    engine.RunFrame(0.01f);
    // "frame 0" comes from the start and the next two from the first two frames. The third frame
    // ran after the stop and added nothing.
    EXPECT_EQ(worker.log, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));

    worker._self = worker.StartRoutine(worker.StopsItself());
    // The first frame logs "self" and stops the routine; the second would log "never" if the stop
    // had not held.
    engine.RunFrame(0.01f);
    engine.RunFrame(0.01f);
    EXPECT_EQ(worker.log.back(), "self");

    worker.StartRoutine(worker.EveryFrame());
    engine.ActiveScene().Destroy(worker.GetSceneObject());
    engine.RunFrame(0.01f);
    // The count is read from the engine, since the worker goes away with its object.
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    worker.StartRoutine(worker.EveryFrame());
    worker.GetSceneObject().SetActive(false);
    // No frame is run in between: deactivating takes effect at once.
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallsAfterTheDelay) {
    int calls = 0;
    worker.Invoke([&calls] { ++calls; }, 0.05f);
    // Two frames reach 0.04 s, short of the delay, and the third passes it at 0.06 s. The fourth
    // shows that the call is made once and doesn't repeat.
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    EXPECT_EQ(calls, 0);
    engine.RunFrame(0.02f);
    EXPECT_EQ(calls, 1);
    engine.RunFrame(0.02f);
    EXPECT_EQ(calls, 1);
}

/// Many owners, each with many routines that stop, finish and start again while others run: every
/// routine still resumes in the order it was started, and stopping an owner's reaches all of its own.
TEST_F(RoutineTest, ManyRoutinesKeepTheirOrderThroughStopsAndFinishes) {
    std::vector<std::string> order;
    struct Tagged : Behaviour {
        // The tag is taken by value so that the coroutine's frame keeps its own copy; a reference
        // to the loop's string would dangle after the first wait. The list is passed by pointer
        // and must outlive the routines. With a count of 1 the routine logs and finishes in the
        // same resume.
        Routine Mark(std::vector<std::string>* order, std::string tag, int frames) {
            for (int i = 0; i < frames; ++i) {
                co_await NextFrame{};
                order->push_back(tag);
            }
        }
    };
    Scene& scene = engine.ActiveScene();
    std::vector<Tagged*> owners;
    std::vector<RoutineHandle> handles;
    // The handles end up at index o * 30 + r, which the checks below rely on: 30 is owner 1's
    // first and 61 is owner 2's second.
    for (int o = 0; o < 4; ++o) {
        owners.push_back(scene.CreateObject("O" + std::to_string(o)).AddBehaviour<Tagged>());
        for (int r = 0; r < 30; ++r) {
            // Routines of owner 1 finish after one frame; the others run for three.
            const std::string tag = std::to_string(o) + "." + std::to_string(r);
            handles.push_back(owners.back()->StartRoutine(owners.back()->Mark(&order, tag, o == 1 ? 1 : 3)));
        }
    }
    // Only even indices are visited, and h / 30 gives the owner. For owner 2 that is 60 to 88, so
    // its 15 routines with an even r stop and the odd ones stay.
    for (std::size_t h = 0; h < handles.size(); h += 2) {
        if (h / 30 == 2) {
            owners[2]->StopRoutine(handles[h]);  // every other routine of owner 2
        }
    }
    owners[3]->StopAllRoutines();
    engine.RunFrame(0.01f);
    std::vector<std::string> expected;
    // Start order, without what was stopped: 30 of owner 0, 30 of owner 1 and 15 of owner 2, or 75
    // tags. Owner 1's routines still log once before they finish.
    for (int o = 0; o < 3; ++o) {
        for (int r = 0; r < 30; ++r) {
            if (o != 2 || r % 2 == 1) {
                expected.push_back(std::to_string(o) + "." + std::to_string(r));
            }
        }
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(engine.Routines().RunningCount(), 45u) << "owner 0's thirty and owner 2's fifteen";

    // A new routine goes after every older one, and the finished ones are gone for good.
    handles.push_back(owners[1]->StartRoutine(owners[1]->Mark(&order, "new", 1)));
    // Asked only after a new routine has started for the same owner, so an old handle must not
    // pass for the new routine's.
    EXPECT_FALSE(owners[1]->IsRoutineRunning(handles[30]));
    order.clear();
    engine.RunFrame(0.01f);
    // The 45 left over plus the new one.
    EXPECT_EQ(order.size(), 46u);
    EXPECT_EQ(order.front(), "0.0");
    EXPECT_EQ(order.back(), "new");
    // Owner 0's routines have run two of their three frames, so it is this stop that ends them.
    // The new routine has already finished, which leaves owner 2's 15.
    owners[0]->StopAllRoutines();
    EXPECT_FALSE(owners[0]->IsRoutineRunning(handles[0]));
    EXPECT_TRUE(owners[2]->IsRoutineRunning(handles[61]));
    EXPECT_EQ(engine.Routines().RunningCount(), 15u);
}

/// A routine whose frame, as it is freed, stops the next one in a chain: each stop sweeps from inside
/// the sweep before it. Every link goes, in order, and the same holds for a second chain after it.
TEST_F(RoutineTest, AFrameFreedAsItsRoutineStopsMayStopOthers) {
    struct Chained : Behaviour {
        // Its destructor is the hook into the freeing of a routine. It logs before it stops the
        // next link, so the log shows the chain in the order it comes apart. The pointer to the
        // next handle is read only then, so the handle must still exist.
        struct StopsNextWhenFreed {
            Chained* owner;
            std::string name;
            RoutineHandle* next;
            ~StopsNextWhenFreed() {
                owner->log.push_back("free " + name);
                if (next != nullptr) {
                    owner->StopRoutine(*next);
                }
            }
        };
        Routine Link(std::string name, RoutineHandle* next) {
            // A local of the coroutine lives in its frame. The body never leaves the loop, so the
            // guard is destroyed only when the frame is freed during a wait.
            const StopsNextWhenFreed guard{this, name, next};
            for (;;) {
                co_await NextFrame{};
                log.push_back(name);
            }
        }
        std::vector<std::string> log;
    };
    auto& chained = *engine.ActiveScene().CreateObject("C").AddBehaviour<Chained>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        chained.log.clear();
        RoutineHandle handles[3];
        // Started from the end of the chain, so the links resume as c, b, a while the stops run a,
        // b, c. The log can then tell the two orders apart.
        handles[2] = chained.StartRoutine(chained.Link("c", nullptr));
        handles[1] = chained.StartRoutine(chained.Link("b", &handles[2]));
        handles[0] = chained.StartRoutine(chained.Link("a", &handles[1]));
        engine.RunFrame(0.01f);
        EXPECT_EQ(chained.log, (std::vector<std::string>{"c", "b", "a"}));
        // One call takes down the whole chain: freeing a stops b, and freeing b stops c, all
        // before it returns.
        chained.StopRoutine(handles[0]);
        EXPECT_EQ(chained.log, (std::vector<std::string>{"c", "b", "a", "free a", "free b", "free c"}));
        engine.RunFrame(0.01f);
        // Three resumes and three frees make six entries.
        EXPECT_EQ(chained.log.size(), 6u) << "nothing resumes once stopped";
        EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    }
}

}  // namespace
}  // namespace tw
