/*
 * Walks a crowd into a zone that swaps its men for another character and checks what changes and
 * what must survive. The fixture spawns seven running men on their slots at the origin and a zone
 * at z = 10; tests teleport the men and run single frames, since one frame is enough for the zone
 * to notice contact and act. A zone is used up by its first contact, whether or not that contact
 * led to a switch. Men are compared by object id, because a switch destroys the old ones and
 * creates new ones in the same places.
 */
#include "crowd/CharacterSwitchZone.h"

#include "CrowdTestSupport.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

using test::Slot;

constexpr float ZONE_Z = 10.0f;

class CharacterSwitchZoneTest : public ::testing::Test {
protected:
    // Leaves the zone active and untouched and the label done counting, so whatever a test then
    // sees comes from its own moves.
    void SetUp() override {
        crowd = &test::MakeCrowd(world, *data, {}, 7);
        crowd->SetAnimation(AnimationType::Run);
        test::PlaceOnSlots(*crowd, {});
        zone = Instantiate(world.Template<CharacterSwitchZone>("templates/switch.json"),
                           Vec3(0.0f, 0.0f, ZONE_Z), Math::Identity());
        ASSERT_NE(zone, nullptr);
        Frame();
        ASSERT_TRUE(zone->GetSceneObject().ActiveSelf()) << "nothing touches the zone yet";
        Settle();
    }

    /// One frame of one physics step, in which the triggers are checked.
    void Frame() { world.engine.RunFrame(0.02f); }
    /// Long enough for any count of the label to finish.
    void Settle() {
        // 30 frames of 0.02 make 0.6 seconds.
        for (int i = 0; i < 30; ++i) {
            Frame();
        }
    }

    /// Moves the crowd's men, in formation, so that they stand at `z`.
    void MoveMenTo(float z) { test::PlaceOnSlots(*crowd, {0.0f, 0.0f, z}); }

    // Ids stay usable after the men are destroyed, where pointers would dangle; the first test
    // looks the old ones up to prove they are gone.
    std::vector<ObjectId> MenIds() const {
        std::vector<ObjectId> ids;
        for (const Man* man : crowd->Men()) {
            ids.push_back(man->Id());
        }
        return ids;
    }

    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    test::HubRecorder hub;
    Crowd* crowd = nullptr;
    CharacterSwitchZone* zone = nullptr;
};

TEST_F(CharacterSwitchZoneTest, EnteringSwitchesEveryManOnTheSpotAndKeepsTheCrowdAsItWas) {
    const std::vector<ObjectId> oldMen = MenIds();
    const Vec3 forward = crowd->ForwardManLocalPos();
    const Vec3 back = crowd->BackManLocalPos();
    MoveMenTo(ZONE_Z);
    // The positions must be copied before the frame runs, because the switch destroys these men.
    std::vector<Vec3> stood;
    for (const Man* man : crowd->Men()) {
        stood.push_back(man->GetSceneObject().Position());
    }

    LogCapture log;
    Frame();
    EXPECT_TRUE(zone->HasSwitched());
    EXPECT_FALSE(zone->GetSceneObject().ActiveSelf());
    ASSERT_EQ(crowd->MenCount(), 7);
    // The zone's index is left as its template sets it, and the switch is expected to land on
    // character 1.
    const TemplateRef<Man>& green = data->CharacterPrefabs()[1];
    EXPECT_EQ(crowd->GetCurrentManPrefab().Root(), green.Root());
    EXPECT_EQ(crowd->GetCurrentCharacterIndex(data->CharacterPrefabs()), 1) << "the fights' power follows";
    EXPECT_EQ(crowd->BloodColor(), (Rgba{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(log.Contains("🩸 Blood color from GameData[1]: RGBA(0.000, 1.000, 0.000, 1.000)"));
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("man " + std::to_string(i));
        const Man& man = *crowd->Men()[i];
        EXPECT_EQ(man.GetSceneObject().Name(), "GreenMan");
        EXPECT_NE(man.Id(), oldMen[i]);
        EXPECT_EQ(man.TargetLocalPos(), Slot(i));
        const Vec3 position = man.GetSceneObject().Position();
        EXPECT_NEAR(position.x, stood[i].x, 1e-5f);
        EXPECT_NEAR(position.y, stood[i].y + 0.8f, 1e-5f) << "the new men appear 0.8 above the old ones";
        EXPECT_NEAR(position.z, stood[i].z, 1e-5f);
        EXPECT_EQ(test::PlayedClip(man), data->ManAnimation_Run().Get()) << "they join the crowd's animation";
    }
    // Seven men on the same seven slots give the same front and back, so the switch must not
    // disturb either.
    EXPECT_EQ(crowd->ForwardManLocalPos(), forward);
    EXPECT_EQ(crowd->BackManLocalPos(), back);
    EXPECT_TRUE(hub.events.empty()) << "the old men vanish without deaths";
    for (ObjectId id : oldMen) {
        EXPECT_EQ(Object::Find(id), nullptr);
    }
    EXPECT_EQ(crowd->GetSceneObject().GetBehavioursInChildren<Man>(true).size(), 7u);

    // The label counts towards its value over several frames, so it is read only after settling.
    Settle();
    EXPECT_EQ(crowd->GetMenCountLabel()->CurrentValue(), 7);
}

TEST_F(CharacterSwitchZoneTest, AZoneOfTheCurrentCharacterStillReplacesEveryMan) {
    // Character 0 is the one the crowd already has. The men keep their template name, so only
    // their new ids show that a replacement took place.
    zone->characterIndex = 0;
    const std::vector<ObjectId> oldMen = MenIds();
    MoveMenTo(ZONE_Z);
    LogCapture log;
    Frame();
    EXPECT_TRUE(zone->HasSwitched());
    EXPECT_EQ(crowd->MenCount(), 7);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NE(crowd->Men()[i]->Id(), oldMen[i]);
        EXPECT_EQ(crowd->Men()[i]->GetSceneObject().Name(), "Man");
    }
    EXPECT_EQ(log.Count("🩸 Blood color from GameData[0]: RGBA(1.000, 0.000, 0.000, 1.000)"), 1u)
        << "the blood colour is set again";
    EXPECT_EQ(crowd->GetCurrentCharacterIndex(data->CharacterPrefabs()), 0);
}

TEST_F(CharacterSwitchZoneTest, TheFirstContactUsesTheZoneUpWhateverItIs) {
    const struct {
        const char* situation;
        bool crateFirst;
        int characterIndex;
    } cases[] = {
        {"a collider of no crowd comes first", true, 1},
        {"the crowd, for a character there is not", false, 5},
        {"the crowd, for a negative character", false, -1},
    };
    // The cases use zones at 20, 30 and 40. The fixture's own zone at 10 stays unused, as the men
    // jump past it and are never there when a frame runs.
    float zoneZ = ZONE_Z;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        zoneZ += 10.0f;  // a zone of its own, away from the others
        // The men go back to the origin before the new zone exists, so it does not start out
        // touching them.
        MoveMenTo(0.0f);
        Frame();
        CharacterSwitchZone& fresh =
            *Instantiate(world.Template<CharacterSwitchZone>("templates/switch.json"),
                         Vec3(0.0f, 0.0f, zoneZ), Math::Identity());
        fresh.characterIndex = c.characterIndex;
        Frame();
        const std::vector<ObjectId> men = MenIds();

        LogCapture log;
        if (c.crateFirst) {
            SceneObject& crate = world.ActiveScene().CreateObject("Crate");
            // Off centre but still within the zone's reach, as the check after the next frame
            // shows by finding the zone inactive.
            crate.SetPosition({2.0f, 0.0f, zoneZ});
            crate.AddBehaviour<BoxCollider>()->SetSize(Vec3(0.5f));
            Frame();
            EXPECT_FALSE(fresh.GetSceneObject().ActiveSelf());
            world.ActiveScene().Destroy(crate);
        }
        MoveMenTo(zoneZ);
        Frame();
        Frame();
        EXPECT_FALSE(fresh.GetSceneObject().ActiveSelf());
        EXPECT_FALSE(fresh.HasSwitched());
        EXPECT_EQ(MenIds(), men) << "nobody is replaced";
        // No case switches, so the crowd still has the player's template when the next one starts.
        EXPECT_EQ(crowd->GetCurrentManPrefab().Root(), data->PlayerManPrefab().Root());
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(CharacterSwitchZoneTest, AUsedZoneGetsNothingMore) {
    MoveMenTo(ZONE_Z);
    Frame();
    ASSERT_TRUE(zone->HasSwitched());
    // A different character from the one just taken, so a second switch would show in the current
    // index as well as in the ids.
    zone->characterIndex = 2;
    const std::vector<ObjectId> green = MenIds();

    // Out and back in, while the zone is inactive.
    MoveMenTo(0.0f);
    Frame();
    MoveMenTo(ZONE_Z);
    Frame();
    EXPECT_EQ(MenIds(), green);

    // Active again by someone's hand, it still does not switch twice.
    MoveMenTo(0.0f);
    Frame();
    // Reactivated while the men are away, followed by a frame without contact, so the next move is
    // a fresh entry. Only the zone's memory of having switched can then stop it.
    zone->GetSceneObject().SetActive(true);
    Frame();
    MoveMenTo(ZONE_Z);
    Frame();
    EXPECT_EQ(MenIds(), green);
    EXPECT_EQ(crowd->GetCurrentCharacterIndex(data->CharacterPrefabs()), 1);
}

}  // namespace
}  // namespace tw
