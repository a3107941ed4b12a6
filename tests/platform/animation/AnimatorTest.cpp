#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tw {
namespace {

/// Stands in for an obstacle: records the clip events it receives, with the frame they came in.
class KillSwitch : public Behaviour {
public:
    void StartKillProcess() { calls.push_back("Start@" + std::to_string(Time::FrameCount() - firstFrame)); }
    void EndKillProcess() { calls.push_back("End@" + std::to_string(Time::FrameCount() - firstFrame)); }

    std::vector<std::string> calls;
    std::uint64_t firstFrame = 0;
};

void RegisterTestTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterAnimationTypes(registry);
    RegisterAnimationTypes(registry);  // start-up code may call it again; nothing is registered twice
    if (!registry.Contains(std::type_index(typeid(KillSwitch)))) {
        registry.AddBehaviour<KillSwitch>("KillSwitch")
            .Operation("StartKillProcess", &KillSwitch::StartKillProcess)
            .Operation("EndKillProcess", &KillSwitch::EndKillProcess);
    }
}

float DegreesAboutZ(const Quat& rotation) {
    return Math::ToEulerDegrees(rotation).z;
}

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& where = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << where;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << where;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << where;
}

/// A trap (trap.json: an animator over controllers/unit.json, bones Arm, Arm/Hand, Arm/DeathPoint)
/// driven the way units and obstacles drive theirs.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        engine.SetFramesDrawn(true);  // as in a window: these tests read the bones as they are drawn
        LoadErrors errors;
        prototype = engine.Assets().LoadTemplate("animation/trap.json", errors);
        ASSERT_NE(prototype, nullptr) << errors.Describe();
        trap = &Instantiate(*prototype);
        animator = trap->GetBehaviour<Animator>();
        kills = trap->GetBehaviour<KillSwitch>();
        arm = trap->FindChild("Arm");
        hand = trap->FindChild("Arm/Hand");
        deathPoint = trap->FindChild("Arm/DeathPoint");
        ASSERT_TRUE(animator && kills && arm && hand && deathPoint);
        swing = Clip("animation/clips/swing.json");
        wave = Clip("animation/clips/wave.json");
        idle = Clip("animation/clips/idle.json");
    }

    std::shared_ptr<const AnimationClip> Clip(const std::string& path) {
        LoadErrors errors;
        auto clip = engine.Assets().Load<AnimationClip>(path, errors);
        EXPECT_NE(clip, nullptr) << errors.Describe();
        return clip;
    }

    /// What a unit does once: an override table of its own over the animator's controller.
    std::shared_ptr<AnimatorOverrideController> InstallTable(Animator& target) {
        auto table = AnimatorOverrideController::Over(target.RuntimeController());
        target.SetRuntimeController(table);
        return table;
    }

    /// What a unit does to play a clip: fill "Action", fire "Play", restart the current state.
    void PlayAction(const std::shared_ptr<const AnimationClip>& clip, float normalizedTime) {
        if (!table) {
            table = InstallTable(*animator);
        }
        table->Set("Action", clip);
        animator->SetTrigger("Play");
        animator->Play(animator->CurrentState(0).fullPathHash, 0, normalizedTime);
    }

    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(seconds);
        }
    }

    Engine engine{THRONGWAY_TEST_DATA_DIR};
    SceneObject* prototype = nullptr;
    SceneObject* trap = nullptr;
    Animator* animator = nullptr;
    KillSwitch* kills = nullptr;
    SceneObject* arm = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* deathPoint = nullptr;
    std::shared_ptr<const AnimationClip> swing;  // 1 s, loops: Arm rolls 0 -> 90 -> 0, Hand rises 1 -> 3
    std::shared_ptr<const AnimationClip> wave;   // 2 s, once: Arm pitches and scales up
    std::shared_ptr<const AnimationClip> idle;   // 0.5 s, loops: Arm slides x 0 -> 1
    std::shared_ptr<AnimatorOverrideController> table;
};

TEST_F(AnimatorTest, TheBonesMoveAndTheDeathPointFollowsTheClip) {
    PlayAction(swing, 0.5f);
    // Posed at once by the restart, before any update.
    EXPECT_NEAR(DegreesAboutZ(arm->LocalRotation()), 90.0f, 1e-3f);
    ExpectNear(hand->LocalPosition(), {0.0f, 2.0f, 0.0f});
    ExpectNear(deathPoint->Position(), {-2.0f, 0.0f, 10.0f});

    engine.RunFrame(0.25f);
    EXPECT_NEAR(DegreesAboutZ(arm->LocalRotation()), 45.0f, 1e-3f);
    ExpectNear(hand->LocalPosition(), {0.0f, 2.5f, 0.0f});
    ExpectNear(deathPoint->Position(), {-std::sqrt(2.0f), std::sqrt(2.0f), 10.0f});
    EXPECT_NEAR(Math::ToEulerDegrees(hand->LocalRotation()).y, 30.0f, 1e-3f)
        << "the clip does not turn the hand";
}

TEST_F(AnimatorTest, WithNothingDrawnOnlyBonesThatARuleReadsArePosedWhileEventsKeepTheirTime) {
    engine.SetFramesDrawn(false);
    const Quat rest = arm->LocalRotation();
    PlayAction(swing, 0.0f);
    kills->firstFrame = Time::FrameCount();
    Frames(4, 0.125f);
    EXPECT_EQ(arm->LocalRotation(), rest) << "nobody reads these bones";
    EXPECT_FALSE(animator->IsPoseCurrent());
    EXPECT_EQ(kills->calls, (std::vector<std::string>{"Start@2"})) << "the events fire as when drawn";

    // A rule that reads the death point gets it posed at the animator's own time.
    animator->SetPoseReadByRules(true);
    engine.RunFrame(0.25f);  // 0.75 s
    EXPECT_TRUE(animator->IsPoseCurrent());
    EXPECT_NEAR(DegreesAboutZ(arm->LocalRotation()), 45.0f, 1e-3f);
    Frames(6, 0.125f);  // 1.5 s: half way through the second loop
    EXPECT_NEAR(DegreesAboutZ(arm->LocalRotation()), 90.0f, 1e-3f);
    ExpectNear(deathPoint->Position(), {-2.0f, 0.0f, 10.0f});

    // Drawing poses every animator again from its next update on.
    animator->SetPoseReadByRules(false);
    engine.RunFrame(0.25f);  // 1.75 s
    EXPECT_FALSE(animator->IsPoseCurrent());
    engine.SetFramesDrawn(true);
    engine.RunFrame(0.25f);  // 2 s
    EXPECT_TRUE(animator->IsPoseCurrent());
    EXPECT_NEAR(DegreesAboutZ(arm->LocalRotation()), 0.0f, 1e-3f);
    EXPECT_EQ(kills->calls, (std::vector<std::string>{"Start@2", "End@5", "Start@9", "End@12"}));
}

TEST_F(AnimatorTest, RestartingAtANormalisedTimeWrapsLoopsAndClampsTheRest) {
    // The random phase of units and obstacles passes a number from 0 to the clip's length in seconds
    // as the normalised time: idle is 0.5 s long, so 0.4 means 40% of it, not 0.4 s.
    struct Case {
        const char* clip;
        float normalizedTime;
        float playedNormalized;
        float armValue;  // idle: Arm's x (its normalised time); wave: Arm's scale (1 + seconds / 2)
    };
    const Case cases[] = {
        {"idle", 0.0f, 0.0f, 0.0f},    {"idle", 0.4f, 0.4f, 0.4f},     {"idle", 0.5f, 0.5f, 0.5f},
        {"idle", 1.25f, 0.25f, 0.25f}, {"idle", -0.25f, 0.75f, 0.75f}, {"wave", 0.5f, 0.5f, 1.5f},
        {"wave", 1.5f, 1.0f, 2.0f},    {"wave", -0.3f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const bool isIdle = std::string(c.clip) == "idle";
        PlayAction(isIdle ? idle : wave, c.normalizedTime);
        const std::string where = std::string(c.clip) + " at " + std::to_string(c.normalizedTime);
        EXPECT_NEAR(animator->CurrentState(0).normalizedTime, c.playedNormalized, 1e-5f) << where;
        EXPECT_NEAR(isIdle ? arm->LocalPosition().x : arm->LocalScale().x, c.armValue, 1e-5f) << where;
    }
}

TEST_F(AnimatorTest, TheOverrideTableSwapsTheActionClipWithoutRestartingTheState) {
    LoadErrors errors;
    auto controller = engine.Assets().Load<AnimatorController>("animation/controllers/unit.json", errors);
    EXPECT_EQ(animator->RuntimeController(), controller)
        << "the designer's controller, until a table replaces it";
    animator->SetFloat("Speed", 5.0f);

    table = InstallTable(*animator);
    EXPECT_EQ(animator->RuntimeController(), table);
    EXPECT_EQ(animator->CurrentState(0).name, "Action") << "a table over the same graph keeps the state";
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 5.0f) << "... and the parameters";

    PlayAction(idle, 0.0f);
    engine.RunFrame(0.1f);
    EXPECT_NEAR(arm->LocalPosition().x, 0.2f, 1e-5f);

    // Changing the entry changes what plays from the next update on, at the same time into the state.
    EXPECT_TRUE(table->Set("Action", swing));
    engine.RunFrame(0.1f);
    EXPECT_NEAR(DegreesAboutZ(arm->LocalRotation()), 36.0f, 1e-3f);
    EXPECT_NEAR(hand->LocalPosition().y, 1.4f, 1e-5f);
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 0.2f, 1e-5f);

    EXPECT_FALSE(table->Set("Run", idle)) << "the controller has no such slot";
    EXPECT_EQ(table->Get("Action"), swing);
    EXPECT_EQ(AnimatorOverrideController::Over(nullptr), nullptr);

    // A table over a table: an empty entry plays what the table below plays.
    auto outer = InstallTable(*animator);
    PlayAction(swing, 0.0f);  // through the inner table
    animator->Play("Action", 0, 0.5f);
    EXPECT_NEAR(DegreesAboutZ(arm->LocalRotation()), 90.0f, 1e-3f);
    outer->Set("Action", idle);
    animator->Play("Action", 0, 0.5f);
    EXPECT_NEAR(arm->LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_EQ(table->Get("Action"), swing) << "the inner table is untouched";

    // An edit down the chain reaches the animator that plays through the table above, at its next update.
    outer->Set("Action", nullptr);
    engine.RunFrame(0.1f);  // swing, 0.35 s in
    EXPECT_NEAR(DegreesAboutZ(arm->LocalRotation()), 63.0f, 1e-3f);
    table->Set("Action", idle);
    engine.RunFrame(0.1f);  // idle, 0.45 s in: 90% of it
    EXPECT_NEAR(arm->LocalPosition().x, 0.9f, 1e-5f);
}

TEST_F(AnimatorTest, AnEmptySlotPlaysNothingAndWarnsOncePerAnimator) {
    LogCapture log;
    arm->SetLocalPosition({7.0f, 0.0f, 0.0f});
    Frames(5, 0.1f);
    EXPECT_EQ(arm->LocalPosition(), Vec3(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("slot \"Action\""));

    animator->Play("Empty");  // a state without a clip is meant to play nothing
    Frames(3, 0.1f);
    SceneObject& other = Instantiate(*prototype);
    other.GetBehaviour<Animator>()->Play("Action");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "another animator warns once too";
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
    PlayAction(idle, 0.0f);  // leaves "Play" set: the Any transition may not restart Action
    Frames(2, 0.1f);
    EXPECT_EQ(animator->CurrentState(0).name, "Action");
    EXPECT_TRUE(animator->IsTriggerSet("Play")) << "no transition fired, so nothing consumed it";
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 0.4f, 1e-5f) << "and the state was not restarted";

    animator->Play("Idle");
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentState(0).name, "Action");
    EXPECT_FALSE(animator->IsTriggerSet("Play"));

    animator->Play("Idle");
    animator->SetTrigger("Play");
    animator->ResetTrigger("Play");
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentState(0).name, "Idle");
}

TEST_F(AnimatorTest, TheFirstTransitionWhoseConditionsHoldIsTaken) {
    LoadErrors errors;
    auto conditions =
        engine.Assets().Load<AnimatorController>("animation/controllers/conditions.json", errors);
    ASSERT_NE(conditions, nullptr) << errors.Describe();
    animator->SetFloat("Speed", 5.0f);
    animator->SetRuntimeController(conditions);
    EXPECT_EQ(animator->CurrentState(0).name, "Start") << "another graph starts from its default state";
    EXPECT_EQ(animator->ParameterCount(), 4u);

    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* state;
    };
    const Case cases[] = {
        {"nothing holds", [](Animator&) {}, "Start"},
        {"float above", [](Animator& a) { a.SetFloat("f", 0.6f); }, "FloatAbove"},
        {"greater is strict", [](Animator& a) { a.SetFloat("f", 0.5f); }, "Start"},
        {"float below", [](Animator& a) { a.SetFloat("f", -0.6f); }, "FloatBelow"},
        {"every condition must hold", [](Animator& a) { a.SetFloat("f", 20.0f); }, "Both"},
        {"one fails", [](Animator& a) { a.SetFloat("f", 20.0f), a.SetBool("b", true); }, "FloatAbove"},
        {"int equals", [](Animator& a) { a.SetInteger("i", 2); }, "IntIs"},
        {"int above", [](Animator& a) { a.SetInteger("i", 11); }, "IntAbove"},
        {"int not equal", [](Animator& a) { a.SetInteger("i", 5); }, "IntNot"},
        {"bool", [](Animator& a) { a.SetBool("b", true); }, "BoolOn"},
        {"Any-state first", [](Animator& a) { a.SetTrigger("t"), a.SetBool("b", true); }, "Triggered"},
    };
    for (const Case& c : cases) {
        animator->Play("Start");
        animator->ResetParameters();
        c.set(*animator);
        engine.RunFrame(0.1f);
        EXPECT_EQ(animator->CurrentState(0).name, c.state) << c.name;
    }
    EXPECT_FALSE(animator->IsTriggerSet("t")) << "consumed by the transition it fired";

    animator->Play("Start");
    animator->SetFloat("f", 0.6f);
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentState(0).name, "FloatAbove") << "one transition per update";
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentState(0).name, "Start");
}

TEST_F(AnimatorTest, AParameterChangedAfterQuietFramesStillTakesItsTransition) {
    // Frames in which nothing holds are not looked at again until a parameter or the state changes.
    LoadErrors errors;
    auto conditions =
        engine.Assets().Load<AnimatorController>("animation/controllers/conditions.json", errors);
    ASSERT_NE(conditions, nullptr) << errors.Describe();
    animator->SetRuntimeController(conditions);
    struct Case {
        const char* name;
        std::function<void(Animator&)> change;
        const char* state;
    };
    const Case cases[] = {
        {"float", [](Animator& a) { a.SetFloat("f", 0.6f); }, "FloatAbove"},
        {"int", [](Animator& a) { a.SetInteger("i", 2); }, "IntIs"},
        {"bool", [](Animator& a) { a.SetBool("b", true); }, "BoolOn"},
        {"trigger", [](Animator& a) { a.SetTrigger("t"); }, "Triggered"},
        {"trigger reset, int set",
         [](Animator& a) { a.SetTrigger("t"), a.ResetTrigger("t"), a.SetInteger("i", 11); }, "IntAbove"},
    };
    for (const Case& c : cases) {
        animator->Play("Start");
        animator->ResetParameters();
        for (int i = 0; i < 3; ++i) {
            engine.RunFrame(0.1f);
        }
        ASSERT_EQ(animator->CurrentState(0).name, "Start") << c.name;
        c.change(*animator);
        engine.RunFrame(0.1f);
        EXPECT_EQ(animator->CurrentState(0).name, c.state) << c.name;
    }

    // Quiet in a state without transitions while one from Start would hold: back in Start, it is taken.
    animator->Play("IntIs");
    animator->SetFloat("f", 0.6f);
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame(0.1f);
    }
    ASSERT_EQ(animator->CurrentState(0).name, "IntIs");
    animator->Play("Start");
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentState(0).name, "FloatAbove");
}

TEST_F(AnimatorTest, CurrentStateReportsNamePathHashesAndTime) {
    PlayAction(swing, 0.0f);
    animator->Play("Base Layer.Action", 0, 0.25f);
    PlayingState state = animator->CurrentState(0);
    EXPECT_EQ(state.name, "Action");
    EXPECT_EQ(state.fullPath, "Base Layer.Action");
    EXPECT_EQ(state.fullPathHash, AnimatorController::StateHash("Base Layer.Action"));
    EXPECT_EQ(state.nameHash, AnimatorController::StateHash("Action"));
    EXPECT_FLOAT_EQ(state.length, 1.0f);
    EXPECT_TRUE(state.isLooping);
    EXPECT_FLOAT_EQ(state.normalizedTime, 0.25f);

    engine.RunFrame(0.5f);
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 0.75f, 1e-5f);
    engine.RunFrame(1.0f);
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 1.75f, 1e-5f) << "the whole part counts the loops";

    PlayAction(wave, 0.0f);
    engine.RunFrame(3.0f);
    EXPECT_FLOAT_EQ(animator->CurrentState(0).normalizedTime, 1.0f)
        << "a clip that does not loop stops at its end";
    EXPECT_FALSE(animator->CurrentState(0).isLooping);

    // Time runs at the frame time x the state's speed x the animator's speed (Idle: 0.5 s at speed 2).
    animator->ResetTrigger("Play");  // still set by PlayAction; it would take the animator back to Action
    animator->Play("Idle");
    engine.RunFrame(0.1f);
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 0.4f, 1e-5f);
    animator->SetSpeed(0.5f);
    engine.RunFrame(0.1f);
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 0.6f, 1e-5f);

    LogCapture log;
    EXPECT_FALSE(animator->CurrentState(1).IsValid()) << "there is one layer";
    animator->Play("Nope");
    animator->Play("Dance", -1);
    EXPECT_EQ(animator->CurrentState(0).name, "Dance") << "-1 means the state's own layer";
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    Animator& bare = *engine.ActiveScene().CreateObject("Bare").AddBehaviour<Animator>();
    EXPECT_FALSE(bare.CurrentState(0).IsValid());
    EXPECT_EQ(bare.ParameterCount(), 0u);
    engine.RunFrame(0.1f);  // an animator without a controller does nothing, quietly
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(AnimatorTest, ParametersComeInTheControllersOrderAndResetToZero) {
    const std::vector<std::pair<std::string, AnimatorParameterType>> expected = {
        {"Play", AnimatorParameterType::Trigger},
        {"Speed", AnimatorParameterType::Float},
        {"Walk", AnimatorParameterType::Bool},
        {"Count", AnimatorParameterType::Int},
        {"Dance", AnimatorParameterType::Trigger}};
    ASSERT_EQ(animator->ParameterCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(animator->Parameter(i).name, expected[i].first);
        EXPECT_EQ(animator->Parameter(i).type, expected[i].second);
    }
    EXPECT_TRUE(animator->HasParameter("Play"));
    EXPECT_FALSE(animator->HasParameter("play"));
    EXPECT_FALSE(animator->HasParameter(""));

    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
    EXPECT_TRUE(animator->GetBool("Walk"));
    EXPECT_EQ(animator->GetInteger("Count"), 3);
    animator->SetTrigger("Dance");

    animator->ResetParameters();
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f) << "zero, not the default";
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_EQ(animator->GetInteger("Count"), 0);
    EXPECT_FALSE(animator->IsTriggerSet("Dance"));

    LogCapture log;
    animator->SetBool("Speed", true);
    animator->SetBool("Fight", true);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f) << "a float is not a bool";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "warned once per animator";
}

TEST_F(AnimatorTest, AZeroDurationCrossFadeStartsTheStateAtOnce) {
    // How a scene forces a state: fire the trigger of that name and cross-fade to the state of that name.
    arm->SetLocalPosition({7.0f, 0.0f, 0.0f});
    ASSERT_TRUE(animator->HasParameter("Dance"));
    animator->SetTrigger("Dance");
    animator->CrossFade("Dance", 0.0f);
    EXPECT_EQ(animator->CurrentState(0).name, "Dance");
    EXPECT_EQ(arm->LocalPosition(), Vec3(0.0f)) << "the start of the idle clip, shown at once";
    engine.RunFrame(0.1f);
    EXPECT_NEAR(arm->LocalPosition().x, 0.2f, 1e-5f);

    animator->CrossFade("Idle", 0.3f);
    EXPECT_EQ(animator->CurrentState(0).name, "Idle") << "states never blend";
}

TEST_F(AnimatorTest, ClipEventsFireOncePerCrossing) {
    // swing (1 s, loops): StartKillProcess at 0.25 s, EndKillProcess at 0.75 s.
    // wave (2 s, once): StartKillProcess at 0 s, EndKillProcess at 2 s.
    struct Case {
        const char* name;
        const char* clip;
        float normalizedTime;
        std::vector<float> frames;
        std::vector<std::string> calls;  // operation @ frame since the restart
    };
    const Case cases[] = {
        {"every loop",
         "swing",
         0.0f,
         std::vector<float>(16, 0.125f),
         {"Start@2", "End@6", "Start@10", "End@14"}},
        {"one frame across the wrap, in order", "swing", 0.7f, {0.6f}, {"End@1", "Start@1"}},
        {"the restart point counts, once", "swing", 0.25f, {0.125f, 0.125f}, {"Start@1"}},
        {"a clip that does not loop", "wave", 0.0f, {1.0f, 1.0f, 1.0f, 1.0f}, {"Start@1", "End@2"}},
        {"restarted at its end", "wave", 1.0f, {0.1f, 0.1f}, {"End@1"}},
    };
    for (const Case& c : cases) {
        PlayAction(std::string(c.clip) == "swing" ? swing : wave, c.normalizedTime);
        kills->calls.clear();
        kills->firstFrame = Time::FrameCount();
        for (float seconds : c.frames) {
            engine.RunFrame(seconds);
        }
        EXPECT_EQ(kills->calls, c.calls) << c.name;
    }

    // A restart passes the same moment again.
    PlayAction(swing, 0.0f);
    kills->calls.clear();
    kills->firstFrame = Time::FrameCount();
    engine.RunFrame(0.5f);
    PlayAction(swing, 0.0f);
    engine.RunFrame(0.5f);
    EXPECT_EQ(kills->calls, (std::vector<std::string>{"Start@1", "Start@2"}));
}

TEST_F(AnimatorTest, AnEventThatNobodyAnswersWarnsOnce) {
    SceneObject& bare = engine.ActiveScene().CreateObject("Bare");
    engine.ActiveScene().CreateObject("Arm", &bare);
    auto* quiet = bare.AddBehaviour<Animator>();
    quiet->SetRuntimeController(animator->RuntimeController());
    auto own = InstallTable(*quiet);
    own->Set("Action", swing);
    LogCapture log;
    quiet->Play("Action");
    Frames(20, 0.1f);
    EXPECT_EQ(log.Count("no behaviour answers"), 1u) << "two events, two loops, one warning";
    EXPECT_TRUE(log.Contains("StartKillProcess"));
    EXPECT_EQ(kills->calls.size(), 0u) << "events reach only the animator's own object";
}

TEST_F(AnimatorTest, DestroyedBonesAreLookedUpAgain) {
    PlayAction(swing, 0.0f);
    engine.RunFrame(0.1f);

    // Replaced before the next update: the new bone is found at once.
    engine.ActiveScene().Destroy(*hand);
    engine.FlushDestroyed();
    SceneObject& second = engine.ActiveScene().CreateObject("Hand", arm);
    engine.RunFrame(0.1f);
    EXPECT_NEAR(second.LocalPosition().y, 1.4f, 1e-5f);

    // Gone: warned about once, and looked for again when a state next starts.
    LogCapture log;
    engine.ActiveScene().Destroy(second);
    engine.FlushDestroyed();
    Frames(2, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("\"Arm/Hand\""));
    SceneObject& third = engine.ActiveScene().CreateObject("Hand", arm);
    engine.RunFrame(0.1f);
    EXPECT_EQ(third.LocalPosition(), Vec3(0.0f)) << "not looked for in the middle of a state";
    PlayAction(swing, 0.5f);
    EXPECT_NEAR(third.LocalPosition().y, 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, LookAtTargetAndWeightsAreKeptForTheSolver) {
    animator->SetLookAtPosition({1.0f, 2.0f, 3.0f});
    animator->SetLookAtWeights(1.0f, 0.3f, 0.7f, 1.0f);
    EXPECT_EQ(animator->LookAtPosition(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(animator->LookAtWeights().body, 0.3f);
    EXPECT_FLOAT_EQ(animator->LookAtWeights().head, 0.7f);
    animator->SetLookAtWeights(2.0f, -1.0f, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(animator->LookAtWeights().weight, 1.0f);
    EXPECT_FLOAT_EQ(animator->LookAtWeights().body, 0.0f);
}

TEST_F(AnimatorTest, TemplatesCarryTheAnimatorAndItsClonesPlayOnTheirOwn) {
    LoadErrors errors;
    SceneObject* fast = engine.Assets().LoadTemplate("animation/fast_trap.json", errors);
    ASSERT_NE(fast, nullptr) << errors.Describe();

    // A unit is set up before its object is first active: the controller is there already.
    SceneObject& parked = engine.ActiveScene().CreateObject("Parked");
    parked.SetActive(false);
    Animator* waiting = Instantiate(*fast, &parked).GetBehaviour<Animator>();
    EXPECT_FLOAT_EQ(waiting->Speed(), 2.0f) << "the nested template's override";
    auto own = InstallTable(*waiting);
    ASSERT_NE(own, nullptr);
    own->Set("Action", idle);
    waiting->Play("Action", 0, 0.0f);
    parked.SetActive(true);
    LogCapture log;  // the fixture's own trap has nothing in its slot and says so
    engine.RunFrame(0.1f);
    EXPECT_NEAR(waiting->CurrentState(0).normalizedTime, 0.4f, 1e-5f) << "0.1 s at speed 2 of a 0.5 s clip";
    EXPECT_EQ(animator->RuntimeController()->ClipOf(1), nullptr) << "the other trap's slot is still empty";
}

}  // namespace
}  // namespace tw
