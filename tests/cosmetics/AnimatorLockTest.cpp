/*
 * Checks a behaviour that waits, collects the animators then in the scene, and afterwards keeps
 * resetting their parameters every lock period until it is released. The fixture steps time in
 * short fixed frames, disturbs the parameters as other scene code would, and reads them back to
 * see whether a lock pass has run. Release comes from a direct call or from a pressure plate a
 * character moves onto, and it ends the locking for good. Further tests cover a release before the
 * lock begins, animators that are created late or destroyed, and a second disabler in the same
 * scene.
 */
#include "cosmetics/AnimatorAutoDisabler.h"
#include "cosmetics/AnimatorExtensions.h"
#include "cosmetics/AnimatorLockRelease.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

using test::TestWorld;

constexpr float DT = 0.01f;  // frames short enough to see the 0.05 s lock period

/// Animators over a controller with every kind of parameter (animation/lockable.json) and over one with
/// only "Open" (animation/plain.json), and a disabler with the default wait.
class AnimatorLockTest : public ::testing::Test {
protected:
    AnimatorLockTest() {
        lockable = MakeAnimator("Barrier", "animation/lockable.json");
        plain = MakeAnimator("Door", "animation/plain.json");
        disabler = world.ActiveScene().CreateObject("Lock").AddBehaviour<AnimatorAutoDisabler>();
    }

    // Load problems are reported with EXPECT because the fatal ASSERT macros return without a
    // value, which a function returning a pointer cannot do. The scene owns the animator; the
    // caller gets a plain pointer that dangles once the object is destroyed and flushed.
    Animator* MakeAnimator(const std::string& name, const std::string& controller) {
        LoadErrors errors;
        auto graph = world.engine.Assets().Load<AnimatorController>(controller, errors);
        EXPECT_TRUE(errors.Empty()) << errors.Describe();
        auto* animator = world.ActiveScene().CreateObject(name).AddBehaviour<Animator>();
        animator->SetRuntimeController(graph);
        return animator;
    }

    // Adding 0.5 before the cast rounds to the nearest frame count, so float error cannot drop a
    // frame: 2.05 s gives 205 frames even if the division lands just under it.
    void Seconds(float seconds) { world.Frames(static_cast<int>(seconds / DT + 0.5f), DT); }

    /// Something else in the scene sets these every now and then.
    void Disturb() {
        lockable->SetFloat("Speed", 3.0f);
        lockable->SetInteger("Count", 7);
        lockable->SetBool("Fight", true);
        lockable->SetTrigger("Wave");
    }

    // Defaults here mean zero, false and not set, not the controller's own defaults. Walk shows
    // the difference: its controller default is true, so this returns false until a lock pass has
    // cleared it.
    bool IsAtDefaults() const {
        return lockable->GetFloat("Speed") == 0.0f && lockable->GetInteger("Count") == 0 &&
               !lockable->GetBool("Fight") && !lockable->GetBool("Walk") && !lockable->IsTriggerSet("Wave");
    }

    TestWorld world;
    Animator* lockable = nullptr;
    Animator* plain = nullptr;
    AnimatorAutoDisabler* disabler = nullptr;
};

TEST(AnimatorExtensionsTest, HasParameterComparesWholeNamesCaseSensitively) {
    TestWorld world;
    LoadErrors errors;
    auto* animator = world.ActiveScene().CreateObject("A").AddBehaviour<Animator>();
    EXPECT_FALSE(AnimatorExtensions::HasParameter(*animator, "Open"));  // no controller, no parameters
    animator->SetRuntimeController(
        world.engine.Assets().Load<AnimatorController>("animation/plain.json", errors));
    EXPECT_TRUE(AnimatorExtensions::HasParameter(*animator, "Open"));
    EXPECT_TRUE(AnimatorExtensions::HasParameter(*animator, "open"));
    EXPECT_FALSE(AnimatorExtensions::HasParameter(*animator, "OPEN"));
    EXPECT_FALSE(AnimatorExtensions::HasParameter(*animator, "Ope"));
    EXPECT_FALSE(AnimatorExtensions::HasParameter(*animator, ""));
}

TEST_F(AnimatorLockTest, NothingIsTouchedDuringTheWait) {
    Disturb();
    // This stops just short of the wait's end. The empty list below shows that animators are
    // collected when the wait is over, not when the disabler is created.
    Seconds(1.9f);
    EXPECT_TRUE(disabler->AllAnimators().empty());
    EXPECT_EQ(lockable->GetFloat("Speed"), 3.0f);
    EXPECT_TRUE(lockable->GetBool("Walk"));  // the controller's default stands until the lock
    EXPECT_TRUE(lockable->IsTriggerSet("Wave"));
}

TEST_F(AnimatorLockTest, TheLockPutsEveryParameterBackWithinItsPeriod) {
    Seconds(2.05f);
    EXPECT_EQ(disabler->AllAnimators().size(), 2u);
    EXPECT_TRUE(IsAtDefaults());
    for (int i = 0; i < 20; ++i) {
        Disturb();
        // One whole period is enough to meet a lock pass wherever in the period the disturbance
        // fell.
        Seconds(AnimatorAutoDisabler::LOCK_INTERVAL);
        EXPECT_TRUE(IsAtDefaults()) << "after disturbance " << i;
    }
    // An animator that comes later is never collected.
    Animator* late = MakeAnimator("Late", "animation/lockable.json");
    late->SetBool("Fight", true);
    // Four lock periods pass, so a collected animator would have lost the value by now.
    Seconds(0.2f);
    EXPECT_TRUE(late->GetBool("Fight"));
}

TEST_F(AnimatorLockTest, ReleaseResetsFiresTheTriggersItCanAndLogsThemAll) {
    Seconds(2.1f);
    LogCapture log;
    lockable->SetBool("Fight", true);
    // The reset has to come before the triggers, because a reset also withdraws triggers. No frame
    // runs between this call and the checks, so the release does all its work before it returns.
    disabler->EnableAnimatorTriggers({"Open", "Wave"});
    EXPECT_FALSE(disabler->IsLocking());
    EXPECT_FALSE(lockable->GetBool("Fight"));
    // Each trigger starts its own state at once; the plain controller has no "Wave" and skips it.
    EXPECT_TRUE(lockable->IsTriggerSet("Open"));
    EXPECT_TRUE(lockable->IsTriggerSet("Wave"));
    // The names fire in list order, so the state of the last one is what remains.
    EXPECT_EQ(lockable->CurrentState().name, "Wave");
    EXPECT_TRUE(plain->IsTriggerSet("Open"));
    EXPECT_EQ(plain->CurrentState().name, "Open");
    // A single line for both animators also shows that the trigger missing on the plain one is
    // passed over silently.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "Animator triggers forced: Open, Wave");

    // Released for good: nothing resets the parameters any more.
    Seconds(0.05f);
    lockable->SetBool("Fight", true);
    Seconds(0.3f);
    EXPECT_TRUE(lockable->GetBool("Fight"));
}

TEST_F(AnimatorLockTest, ReleaseDuringTheWaitOnlyLogsAndTheLockNeverStarts) {
    LogCapture log;
    disabler->EnableAnimatorTriggers({});
    EXPECT_TRUE(log.Contains("Animator triggers forced: "));
    // Contains would also accept a message with names after the prefix; the exact text proves that
    // an empty list adds nothing.
    EXPECT_EQ(log.Lines().back().text, "Animator triggers forced: ");
    Seconds(2.2f);
    EXPECT_EQ(disabler->AllAnimators().size(), 2u);  // collected, but the loop ends on its first test
    Disturb();
    Seconds(0.2f);
    EXPECT_EQ(lockable->GetFloat("Speed"), 3.0f);
}

TEST_F(AnimatorLockTest, ResetOnlyFiresResetWhereThereIsOneAndKeepsTheLock) {
    Seconds(2.1f);
    disabler->TriggerResetOnly();
    EXPECT_TRUE(lockable->IsTriggerSet("Reset"));
    EXPECT_FALSE(plain->IsTriggerSet("Open"));
    EXPECT_TRUE(disabler->IsLocking());
    // Six frames, one more than a lock period, so a pass is sure to fall inside.
    Seconds(0.06f);
    EXPECT_FALSE(lockable->IsTriggerSet("Reset"));  // the lock withdraws it again
}

TEST_F(AnimatorLockTest, DestroyedAnimatorsAreSkipped) {
    Seconds(2.1f);
    world.ActiveScene().Destroy(plain->GetSceneObject());
    world.engine.FlushDestroyed();
    LogCapture log;
    // Several lock passes run over the list with the destroyed animator gone; from here on plain
    // dangles and is not touched.
    Seconds(0.2f);
    disabler->EnableAnimatorTriggers({"Open"});
    EXPECT_TRUE(lockable->IsTriggerSet("Open"));
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(AnimatorLockTest, ASecondDisablerRemovesItsObjectAndTheFirstStays) {
    SceneObject& second = world.ActiveScene().CreateObject("Lock 2");
    second.AddBehaviour<AnimatorAutoDisabler>();
    // The surplus disabler's object is gone after one frame, so the reference second must not be
    // used below.
    world.Frames(1, DT);
    EXPECT_EQ(world.ActiveScene().FindRoot("Lock 2"), nullptr);
    EXPECT_EQ(AnimatorAutoDisabler::Instance(), disabler);

    // Once the first is gone, a new one takes over.
    world.ActiveScene().Destroy(disabler->GetSceneObject());
    world.engine.FlushDestroyed();
    EXPECT_EQ(AnimatorAutoDisabler::Instance(), nullptr);
    auto* third = world.ActiveScene().CreateObject("Lock 3").AddBehaviour<AnimatorAutoDisabler>();
    // No frame has run since the behaviour was added, so it registers itself as the instance on
    // being added.
    EXPECT_EQ(AnimatorAutoDisabler::Instance(), third);
}

TEST_F(AnimatorLockTest, APressurePlateReleasesOnceForACharacter) {
    SceneObject& plate = world.ActiveScene().CreateObject("Plate");
    auto* zone = plate.AddBehaviour<BoxCollider>();
    zone->SetTrigger(true);
    zone->SetSize(Vec3(2.0f));
    auto* release = plate.AddBehaviour<AnimatorLockRelease>();
    release->triggerNames = {"Open"};
    Seconds(2.1f);

    SceneObject& crate = world.ActiveScene().CreateObject("Crate");
    crate.AddBehaviour<BoxCollider>();
    Seconds(0.1f);
    EXPECT_FALSE(release->HasReleased());  // not a character
    EXPECT_TRUE(disabler->IsLocking());

    SceneObject& hero = world.ActiveScene().CreateObject("Hero");
    // The hero starts 5 units away, outside the 2-unit zone, so that the move below is what brings
    // it in.
    hero.SetPosition(Vec3(0.0f, 0.0f, 5.0f));
    auto* controller = hero.AddBehaviour<CharacterController>();
    Seconds(0.1f);
    LogCapture log;
    controller->Move(Vec3(0.0f, 0.0f, -5.0f));
    Seconds(0.1f);
    EXPECT_TRUE(release->HasReleased());
    EXPECT_FALSE(disabler->IsLocking());
    // The hero stays in the zone for ten frames, yet the release is logged a single time.
    EXPECT_EQ(log.Count("Animator triggers forced: Open"), 1u);
}

}  // namespace
}  // namespace tw
