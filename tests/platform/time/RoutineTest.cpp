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
    Routine CountFixedSteps(int steps) {
        for (int i = 0; i < steps; ++i) {
            log.push_back("step " + std::to_string(i));
            co_await NextFixedStep{};
        }
        log.push_back("done");
    }
    Routine EveryFrame() {
        for (;;) {
            log.push_back("frame " + std::to_string(Time::FrameCount()));
            co_await NextFrame{};
        }
    }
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
    Worker& worker = *engine.ActiveScene().CreateObject("W").AddBehaviour<Worker>();
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAtOnce) {
    worker.StartRoutine(worker.WaitSecondsThenMark(1.0f));
    EXPECT_EQ(worker.log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, SecondsAreGameTimeScaledByTheTimeScale) {
    worker.StartRoutine(worker.WaitSecondsThenMark(0.1f));
    for (int i = 0; i < 5; ++i) {
        engine.RunFrame(0.02f);
    }
    EXPECT_EQ(worker.log, (std::vector<std::string>{"begin", "after 5"}));

    worker.log.clear();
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
    EXPECT_EQ(worker.log, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));

    worker._self = worker.StartRoutine(worker.StopsItself());
    engine.RunFrame(0.01f);
    engine.RunFrame(0.01f);
    EXPECT_EQ(worker.log.back(), "self");

    worker.StartRoutine(worker.EveryFrame());
    engine.ActiveScene().Destroy(worker.GetSceneObject());
    engine.RunFrame(0.01f);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    worker.StartRoutine(worker.EveryFrame());
    worker.GetSceneObject().SetActive(false);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallsAfterTheDelay) {
    int calls = 0;
    worker.Invoke([&calls] { ++calls; }, 0.05f);
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    EXPECT_EQ(calls, 0);
    engine.RunFrame(0.02f);
    EXPECT_EQ(calls, 1);
    engine.RunFrame(0.02f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tw
