/*
 * Checks the clip playback and hit timer that a single man gets from his base unit. Each test
 * initialises a man with four clips and a hit delay, then drives him directly through PlayAnim and
 * TryHit with hand-picked time steps, without running frames. The two calls are linked: starting
 * the fight clip resets the timer that TryHit advances.
 */
#include "crowd/Man.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class BaseUnitTest : public ::testing::Test {
protected:
    Man& SpawnMan() {
        Man* man = Instantiate(world.Template<Man>("templates/man.json"));
        EXPECT_NE(man, nullptr);
        return *man;
    }
    // The order matters, since PlayAnim picks by type from this array: the tests expect Run to
    // give the second clip and Win the fourth.
    BaseUnit::ClipArray Clips() {
        const GameData& data = *gameData;
        return {data.ManAnimation_Idle(), data.ManAnimation_Run(), data.ManAnimation_Fight(), data.ManAnimation_Win()};
    }
    // Must stay declared before gameData, whose initialiser loads through it.
    test::TestWorld world;
    AssetRef<GameData> gameData = world.LoadGameData();
};

TEST_F(BaseUnitTest, HitTimerArmsThenStrikesEveryDelayPlusOneCall) {
    Man& man = SpawnMan();
    man.Initialize(Clips(), 0.5f);
    man.PlayAnim(AnimationType::Fight, true);
    std::vector<int> blows;
    std::vector<int> armed;
    for (int call = 1; call <= 40; ++call) {
        // Read before TryHit, because that call both arms the timer and, on a blow, disarms it.
        const bool wasArmed = man.IsReadyToHit();
        if (man.TryHit(0.05f)) {
            blows.push_back(call);
            EXPECT_GE(man.HitTime(), 0.5f) << "a blow keeps the time it reached";
        }
        if (!wasArmed && man.IsReadyToHit()) {
            armed.push_back(call);
            EXPECT_EQ(man.HitTime(), 0.0f);
        }
    }
    // Call 2 arms at time 0, then ten calls of 0.05 reach the 0.5 delay, so call 12 strikes. Call
    // 13 only arms again, which makes the period 11 calls: blows at 12, 23 and 34.
    EXPECT_EQ(armed, (std::vector<int>{2, 13, 24, 35}));
    EXPECT_EQ(blows, (std::vector<int>{12, 23, 34}));
}

TEST_F(BaseUnitTest, OnlyTheFightClipRestartsTheHitTimer) {
    Man& man = SpawnMan();
    man.Initialize(Clips(), 0.5f);
    man.PlayAnim(AnimationType::Fight, false);
    man.TryHit(0.05f);
    man.TryHit(0.05f);  // armed
    for (AnimationType other : {AnimationType::Idle, AnimationType::Run, AnimationType::Win}) {
        man.PlayAnim(other, true);
        EXPECT_TRUE(man.IsReadyToHit());
    }
    man.PlayAnim(AnimationType::Fight, true);
    EXPECT_FALSE(man.IsReadyToHit());
    EXPECT_EQ(man.HitTime(), 0.0f);
}

TEST_F(BaseUnitTest, PlayAnimPutsTheClipInTheActionSlotAtTheRightPhase) {
    Man& man = SpawnMan();
    man.Initialize(Clips(), 0.5f);
    Animator& animator = *man.GetSceneObject().GetBehaviour<Animator>();
    const auto* table = dynamic_cast<const AnimatorOverrideController*>(animator.RuntimeController().get());
    ASSERT_NE(table, nullptr) << "the unit installs its own override table";

    man.PlayAnim(AnimationType::Run, false);
    EXPECT_EQ(table->Get("Action").get(), gameData->ManAnimation_Run().Get());
    EXPECT_EQ(animator.CurrentState().normalizedTime, 0.0f) << "not random: from the start";

    // The random start phase differs from call to call, so the range is checked over several
    // plays.
    for (int i = 0; i < 20; ++i) {
        man.PlayAnim(AnimationType::Win, true);
        const float t = animator.CurrentState().normalizedTime;
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
    }
    EXPECT_EQ(table->Get("Action").get(), gameData->ManAnimation_Win().Get());

    // A second initialisation replaces clips and delay but keeps the table.
    man.Initialize(Clips(), 0.25f);
    // The same table pointer as before shows that initialising again swaps the contents and does
    // not install a second table.
    EXPECT_EQ(animator.RuntimeController().get(), table);
    EXPECT_EQ(man.HitDelay(), 0.25f);
}

TEST_F(BaseUnitTest, AUnitWithoutAnAnimatorIgnoresPlayAnim) {
    SceneObject& object = world.ActiveScene().CreateObject("Bare");
    Man& man = *object.AddBehaviour<Man>();
    man.Initialize(Clips(), 0.5f);
    man.TryHit(0.2f);
    // Had this play taken effect, it would have disarmed the man, as the fight clip does when
    // there is an animator.
    man.PlayAnim(AnimationType::Fight, true);
    EXPECT_TRUE(man.IsReadyToHit()) << "nothing happens, the timer included";
    EXPECT_FALSE(man.HasOverrideTable());
}

}  // namespace
}  // namespace tw
