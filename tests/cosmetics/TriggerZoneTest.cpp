/*
 * Moves a crowd and a crate in and out of a trigger zone over simulated frames and checks the two
 * animator bools the zone flips. The fixture builds the scene with everything outside, and the
 * tests set positions, run frames and read the bools of the crowd's first man. A crowd coming in
 * makes the zone remember that man's animator and swap its bools; a later exit swaps them back on
 * the remembered animator.
 */
#include "cosmetics/TriggerZone.h"
#include "crowd/CrowdTestSupport.h"
#include "platform/animation/AnimatorController.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::TestWorld;

/// A zone two metres wide at the origin, a crowd of three men standing away from it whose first man's
/// animator has the zone's bools (animation/lockable.json: "Fight" false, "Walk" true by default), and a
/// crate that can be pushed through the zone.
class TriggerZoneTest : public ::testing::Test {
protected:
    TriggerZoneTest() : data(world.LoadGameData()) {
        SceneObject& zoneObject = world.ActiveScene().CreateObject("Zone");
        auto* box = zoneObject.AddBehaviour<BoxCollider>();
        box->SetTrigger(true);
        box->SetSize(Vec3(2.0f));
        zone = zoneObject.AddBehaviour<TriggerZone>();
        crowd = &test::MakeCrowd(world, *data, Vec3(0.0f, 0.0f, 20.0f), 3, false);
        LoadErrors errors;
        first = crowd->Men()[0]->GetSceneObject().GetBehaviour<Animator>();
        first->SetRuntimeController(
            world.engine.Assets().Load<AnimatorController>("animation/lockable.json", errors));
        // Both bools now start false, so a true Walk after an exit can only come from the zone and
        // not from the controller's default.
        first->SetBool("Walk", false);
        crate = &world.ActiveScene().CreateObject("Crate");
        crate->AddBehaviour<BoxCollider>()->SetSize(Vec3(0.5f));
        crate->SetPosition(Vec3(0.0f, 0.0f, -20.0f));
        world.Frames(2);
    }

    // Moves the men and not the crowd's own object, which stays at z = 20, so the zone has to
    // reach the crowd through its men.
    void MoveCrowd(const Vec3& position) {
        for (Man* man : crowd->Men()) {
            man->GetSceneObject().SetPosition(position);
        }
        world.Frames(3);
    }

    // Must stay declared before data, which the constructor loads through it.
    TestWorld world;
    AssetRef<GameData> data;
    TriggerZone* zone = nullptr;
    Crowd* crowd = nullptr;
    Animator* first = nullptr;
    SceneObject* crate = nullptr;
};

TEST_F(TriggerZoneTest, ACrowdEnteringSetsTheFightBoolOfItsFirstMan) {
    EXPECT_FALSE(zone->animator);
    MoveCrowd(Vec3(0.0f));
    EXPECT_EQ(zone->animator.Get(), first);
    EXPECT_TRUE(first->GetBool("Fight"));
    EXPECT_FALSE(first->GetBool("Walk"));

    MoveCrowd(Vec3(0.0f, 0.0f, 20.0f));
    EXPECT_FALSE(first->GetBool("Fight"));
    EXPECT_TRUE(first->GetBool("Walk"));
}

TEST_F(TriggerZoneTest, AnythingLeavingClearsTheBoolOfTheCrowdThatEnteredLast) {
    MoveCrowd(Vec3(0.0f));
    crate->SetPosition(Vec3(0.0f));
    world.Frames(2);
    EXPECT_TRUE(first->GetBool("Fight"));  // a crate is no crowd: entering does nothing
    // The men still stand in the zone here; the crate's exit alone is enough to drop Fight and
    // raise Walk.
    crate->SetPosition(Vec3(0.0f, 0.0f, -20.0f));
    world.Frames(2);
    EXPECT_FALSE(first->GetBool("Fight"));
    EXPECT_TRUE(first->GetBool("Walk"));
}

TEST_F(TriggerZoneTest, TheZoneNamesItsOwnBools) {
    // The names are swapped against the defaults, so coming in now raises Walk and leaving raises
    // Fight.
    zone->boolParameterName = "Walk";
    zone->walkBool = "Fight";
    MoveCrowd(Vec3(0.0f));
    EXPECT_TRUE(first->GetBool("Walk"));
    MoveCrowd(Vec3(0.0f, 0.0f, 20.0f));
    EXPECT_FALSE(first->GetBool("Walk"));
    EXPECT_TRUE(first->GetBool("Fight"));
}

TEST_F(TriggerZoneTest, AnEmptyCrowdChangesNothingAndKeepsTheLastAnimator) {
    MoveCrowd(Vec3(0.0f));
    MoveCrowd(Vec3(0.0f, 0.0f, 20.0f));
    ASSERT_EQ(zone->animator.Get(), first);

    // An empty crowd whose own collider comes in: no man, no change.
    Crowd& empty = test::MakeCrowd(world, *data, Vec3(0.0f, 0.0f, -40.0f), 0, false);
    empty.GetSceneObject().AddBehaviour<BoxCollider>()->SetSize(Vec3(0.5f));
    world.Frames(2);
    empty.GetSceneObject().SetPosition(Vec3(0.0f));
    world.Frames(2);
    EXPECT_EQ(zone->animator.Get(), first);
    EXPECT_FALSE(first->GetBool("Fight"));
}

TEST_F(TriggerZoneTest, AFirstManWithoutAnAnimatorLeavesTheZoneInert) {
    world.ActiveScene().Destroy(*first);
    // Completes the animator's destruction before the crowd comes in; the man himself stays in the
    // crowd.
    world.engine.FlushDestroyed();
    MoveCrowd(Vec3(0.0f));
    EXPECT_FALSE(zone->animator);
    LogCapture log;
    MoveCrowd(Vec3(0.0f, 0.0f, 20.0f));
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
}  // namespace tw
