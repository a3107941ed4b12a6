/*
 * Exercises a crowd through its whole life: spawning men on formation slots, finding its front and
 * back, killing, the size limit, changing character, animation and enemy set-up. Slot i is the
 * formation place of the man at list index i, and the tests compare each man's target with it.
 * Kills reach the outside through game events, which the recorder collects in order, together with
 * death positions and blood colours. Two effects come late: the count label needs several frames
 * to reach its value, and destroyed men leave the scene only on a flush, so tests step or flush
 * before reading those.
 */
#include "crowd/Crowd.h"

#include "CrowdTestSupport.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

using test::Slot;
using test::Targets;

/// Counts how often the object it sits on is torn down.
class DestroyProbe : public Behaviour {
public:
    // Points at the test's own counter. It must be set before the object is torn down, since
    // OnDestroy writes through it without a check.
    int* destroyed = nullptr;

protected:
    void OnDestroy() override { ++*destroyed; }
};

class CrowdTest : public ::testing::Test {
protected:
    Crowd& MakeCrowd(const Vec3& position, int men, bool isPlayer = true) {
        return test::MakeCrowd(world, *data, position, men, isPlayer);
    }
    /// Runs frames of one physics step each, so a count label finishes counting.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.engine.RunFrame(0.02f);
        }
    }
    // Must stay declared before data, which is loaded through it.
    test::TestWorld world;
    AssetRef<GameData> data = world.LoadGameData();
    test::HubRecorder hub;
};

/* SPAWNING */

TEST_F(CrowdTest, SpawnOnAnEmptyCrowdPutsManZeroOnTheCrowdAndTheOthersOnTheirSpreadSlots) {
    const Vec3 anchor(1.5f, 0.25f, 7.0f);
    Crowd& crowd = MakeCrowd(anchor, 0);
    ASSERT_EQ(crowd.MenCount(), 0);
    // Set before the spawn, because the spread is applied to the positions at which the men are
    // created.
    crowd.spacingMultiplier = 2.5f;

    crowd.SpawnMen(7, true);
    ASSERT_EQ(crowd.MenCount(), 7);
    EXPECT_EQ(crowd.Men()[0]->GetSceneObject().Position(), anchor) << "exactly on the crowd";
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("man " + std::to_string(i));
        const Vec3 position = crowd.Men()[i]->GetSceneObject().Position();
        // Man 0 has a zero slot, so the spread leaves him on the anchor; the others stand 2.5
        // times their slot away while their target keeps the plain slot.
        const Vec3 expected = anchor + Slot(i) * 2.5f;
        EXPECT_NEAR(position.x, expected.x, 1e-5f);
        EXPECT_NEAR(position.y, expected.y, 1e-5f);
        EXPECT_NEAR(position.z, expected.z, 1e-5f);
        EXPECT_EQ(crowd.Men()[i]->TargetLocalPos(), Slot(i)) << "the slot itself, not spread";
        EXPECT_EQ(crowd.Men()[i]->GetSceneObject().Parent(), &crowd.GetSceneObject());
        EXPECT_FALSE(crowd.Men()[i]->IsInjured());
    }
    EXPECT_EQ(crowd.WorldPos(), anchor);
}

TEST_F(CrowdTest, GateSpawnsAppearPointSevenAboveTheCentreManWhereverHeIs) {
    Crowd& crowd = MakeCrowd({}, 3);
    // The centre man is moved off the crowd's origin, so the test can tell spawning above him from
    // spawning above the crowd.
    const Vec3 centre(0.4f, 0.0f, 9.0f);
    crowd.Men()[0]->GetSceneObject().SetPosition(centre);
    const Vec3 second = crowd.Men()[1]->GetSceneObject().Position();

    crowd.ChangeMenCount(4);
    ASSERT_EQ(crowd.MenCount(), 7);
    // The first three men were there before; indexes 3 to 6 are the four new ones.
    for (std::size_t i = 3; i < 7; ++i) {
        SCOPED_TRACE("man " + std::to_string(i));
        const Vec3 position = crowd.Men()[i]->GetSceneObject().Position();
        EXPECT_NEAR(position.x, centre.x, 1e-6f);
        EXPECT_NEAR(position.y, 0.7f, 1e-6f);
        EXPECT_NEAR(position.z, centre.z, 1e-6f);
        EXPECT_EQ(crowd.Men()[i]->TargetLocalPos(), Slot(i)) << "carried to his slot later";
    }
    EXPECT_EQ(crowd.Men()[0]->GetSceneObject().Position(), centre) << "the men already there stay put";
    EXPECT_EQ(crowd.Men()[1]->GetSceneObject().Position(), second);
    EXPECT_TRUE(hub.events.empty());
}

/* POSITIONING */

TEST_F(CrowdTest, RefreshMenPositioningFindsTheFrontAndBackSlotsOfTheMenThereAre) {
    // One man holds slot 0, the origin, so he is both the front and the back.
    Crowd& crowd = MakeCrowd({}, 1);
    crowd.RefreshMenPositioning();
    EXPECT_EQ(crowd.ForwardManLocalPos(), Vec3(0.0f));
    EXPECT_EQ(crowd.BackManLocalPos(), Vec3(0.0f));

    for (int count : {2, 7, 19, 60, 300}) {
        SCOPED_TRACE(count);
        // The count is a change and not a total: the steps here are +1, +5, +12, +41 and +240.
        crowd.ChangeMenCount(count - crowd.MenCount());
        ASSERT_EQ(crowd.MenCount(), count);
        // The first slot with the largest z, and the first with the smallest.
        std::size_t front = 0;
        std::size_t back = 0;
        for (std::size_t i = 1; i < static_cast<std::size_t>(count); ++i) {
            // The strict comparison keeps the earliest slot when several share the same z, and the
            // crowd has to settle ties the same way for the exact match below.
            front = Slot(i).z > Slot(front).z ? i : front;
            back = Slot(i).z < Slot(back).z ? i : back;
        }
        EXPECT_EQ(crowd.ForwardManLocalPos(), Slot(front));
        EXPECT_EQ(crowd.BackManLocalPos(), Slot(back));
        if (count >= 7) {
            EXPECT_GT(crowd.ForwardManLocalPos().z, 0.0f);
            EXPECT_LT(crowd.BackManLocalPos().z, 0.0f);
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            ASSERT_EQ(crowd.Men()[i]->TargetLocalPos(), Slot(i)) << "man " << i;
        }
    }

    // Fewer men again: the front and back are those of the slots still taken.
    crowd.KillSomeMen(298);
    // 300 men less 298 leaves two, on slots 0 and 1. Slot 0 lies at z = 0, so the front is the
    // larger of 0 and slot 1's z, and the back is the smaller.
    EXPECT_EQ(crowd.MenCount(), 2);
    EXPECT_EQ(crowd.ForwardManLocalPos().z, std::max(0.0f, Slot(1).z));
    EXPECT_EQ(crowd.BackManLocalPos().z, std::min(0.0f, Slot(1).z));
}

/* KILLING */

TEST_F(CrowdTest, ChangeMenCountZeroChangesNothingOnACrowdWithMenAndLosesTheGameOnAnEmptyOne) {
    Crowd& crowd = MakeCrowd({}, 4);
    const std::vector<Man*> before = crowd.Men();
    // Lets the label finish its first count to 4, so that a change caused by the zero would be
    // visible.
    Steps(30);
    crowd.ChangeMenCount(0);
    Steps(30);
    EXPECT_EQ(crowd.Men(), before);
    EXPECT_EQ(crowd.GetMenCountLabel()->CurrentValue(), 4);
    EXPECT_TRUE(hub.events.empty());

    Crowd& empty = MakeCrowd({0.0f, 0.0f, 20.0f}, 0);
    empty.ChangeMenCount(0);
    // Raised once here, against twice when the last men are really killed: only the batch kill's
    // check fires.
    EXPECT_EQ(hub.events, std::vector<std::string>{"GameLoose"});
    EXPECT_EQ(test::AdRequests(world.engine), 0) << "no man died, so the batch kill asks for no advert";
}

TEST_F(CrowdTest, KillingTheLastMenOfThePlayerLosesTheGameTwiceAndAsksForOneAdvert) {
    Crowd& crowd = MakeCrowd({}, 3);
    // Gives the recorder access to the engine, so it can note how many adverts had been requested
    // at each game lost.
    hub.engine = &world.engine;
    crowd.KillSomeMen(3);
    EXPECT_EQ(crowd.MenCount(), 0);
    EXPECT_EQ(hub.events,
              (std::vector<std::string>{"ManDead", "ManDead", "ManDead", "GameLoose", "GameLoose"}));
    // The batch kill raises game lost before it asks for the advert; the kill's own check comes after.
    EXPECT_EQ(hub.adsAtGameLost, (std::vector<int>{0, 1}));
    EXPECT_EQ(test::AdRequests(world.engine), 1);
    // Read without stepping frames: on an empty crowd the label must be at zero and hidden at
    // once.
    EXPECT_EQ(crowd.GetMenCountLabel()->CurrentValue(), 0);
    EXPECT_FALSE(crowd.GetMenCountLabel()->IsShown());
}

TEST_F(CrowdTest, KillSomeMenTakesTheCentreMenFirstAndEveryManWhenAskedForMore) {
    Crowd& crowd = MakeCrowd({}, 5);
    const std::vector<Man*> men = crowd.Men();
    // Copied before the kill, to compare with the positions that the death events report.
    const std::vector<Vec3> positions{men[0]->GetSceneObject().Position(),
                                      men[1]->GetSceneObject().Position()};
    crowd.KillSomeMen(2);
    EXPECT_EQ(crowd.Men(), (std::vector<Man*>{men[2], men[3], men[4]}));
    EXPECT_EQ(Targets(crowd), (std::vector<Vec3>{Slot(0), Slot(1), Slot(2)})) << "the survivors close up";
    EXPECT_EQ(hub.deathPositions, positions);
    EXPECT_EQ(hub.bloodColors, (std::vector<Rgba>(2, Rgba{1.0f, 0.0f, 0.0f, 1.0f})));

    hub.Clear();
    // Three men are left, so asking for 50 kills those three and raises three deaths, not 50.
    crowd.KillSomeMen(50);
    EXPECT_EQ(crowd.MenCount(), 0);
    EXPECT_EQ(hub.Count("ManDead"), 3);
    // Killed men leave the list at once, but their objects are destroyed only here.
    world.engine.FlushDestroyed();
    EXPECT_EQ(crowd.GetSceneObject().GetBehavioursInChildren<Man>(true).size(), 0u)
        << "every man is destroyed";
}

// Men die in the order they were marked. Each dead man leaves the list first, then the man now
// last takes his slot. With 1 and 3 marked, man 5 takes slot 1 and then slot 3. With 5 marked, man
// 4 is last by then and takes slot 5. With 4 marked before 0, man 5 takes slot 4 and then slot 0,
// so he ends on 0; going by list order he would end on 4.
TEST_F(CrowdTest, KillInjuredMenWithoutRepositioningOnlyHandsEachDeadMansSlotToTheLastMan) {
    const struct {
        std::vector<int> injured;
        std::vector<int> survivors;  // original men, in list order
        std::vector<int> slots;      // their slots afterwards
    } cases[] = {
        {{1, 3}, {0, 2, 4, 5}, {0, 2, 4, 3}},
        {{0}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 0}},
        {{5}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 5}},
        {{4, 0}, {1, 2, 3, 5}, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.injured));
        Crowd& crowd = MakeCrowd({0.0f, 0.0f, 40.0f}, 6);
        // A copy of the list in its original order, so the case tables can name men by their first
        // index after the crowd's own list has shrunk.
        const std::vector<Man*> men = crowd.Men();
        for (int i : c.injured) {
            crowd.InjureMan(*men[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(crowd.MenCount(), 6) << "marked men stand in their slots until the batch kill";
        crowd.KillInjuredMen(false);
        std::vector<Man*> survivors;
        std::vector<Vec3> slots;
        for (std::size_t k = 0; k < c.survivors.size(); ++k) {
            survivors.push_back(men[static_cast<std::size_t>(c.survivors[k])]);
            slots.push_back(Slot(static_cast<std::size_t>(c.slots[k])));
        }
        EXPECT_EQ(crowd.Men(), survivors);
        EXPECT_EQ(Targets(crowd), slots);
        EXPECT_EQ(crowd.InjuredCount(), 0);
        crowd.DeInitialize();
    }
}

TEST_F(CrowdTest, AnEnemyCrowdLosingItsLastManDoesNotLoseTheGame) {
    Crowd& enemy = MakeCrowd({0.0f, 0.0f, 30.0f}, 2, false);
    // Marking leaves the list as it is, so it can be done while looping over the men; the kill
    // that follows is what removes them.
    for (Man* man : enemy.Men()) {
        enemy.InjureMan(*man);
    }
    enemy.KillInjuredMen(true);
    EXPECT_EQ(enemy.MenCount(), 0);
    EXPECT_EQ(hub.events, (std::vector<std::string>{"ManDead", "ManDead"}));
    EXPECT_EQ(test::AdRequests(world.engine), 0);
}

TEST_F(CrowdTest, AManMarkedBySeveralSourcesDiesIsReportedAndIsDestroyedOnce) {
    Crowd& crowd = MakeCrowd({}, 5);
    Man& marked = *crowd.Men()[0];
    Man& alsoHit = *crowd.Men()[2];
    int destroyed = 0;
    // The probe sits on the man who is marked twice and is also the gate's pick, so it would count
    // a second teardown.
    marked.GetSceneObject().AddBehaviour<DestroyProbe>()->destroyed = &destroyed;

    crowd.InjureMan(marked);   // a fight pairs him and will kill him 1.2 s later
    crowd.InjureMan(marked);   // an obstacle's zone holds him
    crowd.InjureMan(alsoHit);  // and another man
    crowd.ChangeMenCount(-1);  // a gate takes one man: the centre one, the same man again
    // The gate asks for one man, but its kill also takes those already marked: five less men 0 and
    // 2 leaves three, not four.
    EXPECT_EQ(crowd.MenCount(), 3);
    EXPECT_EQ(hub.Count("ManDead"), 2);
    crowd.KillInjuredMen(true);  // the fight's delayed kill comes later and finds nobody left to kill
    EXPECT_EQ(hub.Count("ManDead"), 2);
    world.engine.FlushDestroyed();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(crowd.MenCount(), 3);
    EXPECT_EQ(crowd.GetSceneObject().GetBehavioursInChildren<Man>(true).size(), 3u);
    Steps(30);
    EXPECT_EQ(crowd.GetMenCountLabel()->CurrentValue(), 3);
}

/* CAPACITY */

TEST_F(CrowdTest, ACrowdNeverGrowsPastTheFormationAndItsLabelSaysSo) {
    Crowd& crowd = MakeCrowd({}, 250);
    LogCapture log;
    // 250 and 500 would make 750; the crowd stops at 300, whose last man holds slot 299.
    crowd.ChangeMenCount(500);
    EXPECT_EQ(crowd.MenCount(), ValuesCounter::CROWD_CAPACITY);
    crowd.ChangeMenCount(1);
    EXPECT_EQ(crowd.MenCount(), ValuesCounter::CROWD_CAPACITY);
    Steps(30);
    EXPECT_EQ(crowd.GetMenCountLabel()->CurrentValue(), 300);
    EXPECT_EQ(crowd.Men().back()->TargetLocalPos(), Slot(299));
    EXPECT_TRUE(hub.events.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

/* CHARACTER */

TEST_F(CrowdTest, ChangeManPrefabTakesTheCharactersBloodColourOrFallsBackToRed) {
    const Rgba red{1.0f, 0.0f, 0.0f, 1.0f};
    // Game data with an empty colour table, so that even index 0 is out of range.
    const AssetRef<GameData> noColours = test::GameDataWith(world.engine, R"({"_bloodColors": []})");
    const struct {
        const char* situation;
        const GameData* gameData;
        int index;
        Rgba blood;
        LogLevel level;
        std::string text;
    } cases[] = {
        {"green",
         data.Get(),
         1,
         {0.0f, 1.0f, 0.0f, 1.0f},
         LogLevel::Info,
         "🩸 Blood color from GameData[1]: RGBA(0.000, 1.000, 0.000, 1.000)"},
        {"purple",
         data.Get(),
         2,
         {170.0f / 255.0f, 0.0f, 1.0f, 1.0f},
         LogLevel::Info,
         "🩸 Blood color from GameData[2]: RGBA(0.667, 0.000, 1.000, 1.000)"},
        {"index past the table", data.Get(), 3, red, LogLevel::Warning,
         "❌ Using default blood color (red). Check BloodColors[] size or index."},
        {"negative index", data.Get(), -1, red, LogLevel::Warning,
         "❌ Using default blood color (red). Check BloodColors[] size or index."},
        {"empty table", noColours.Get(), 0, red, LogLevel::Warning,
         "❌ Using default blood color (red). Check BloodColors[] size or index."},
        {"no game data", nullptr, 1, red, LogLevel::Warning,
         "❌ Using default blood color (red). Check BloodColors[] size or index."},
    };
    const TemplateRef<Man>& green = data->CharacterPrefabs()[1];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        Crowd& crowd = MakeCrowd({}, 2);
        crowd.ChangeManPrefab(data->CharacterPrefabs()[2], data.Get(), 2);  // not red, so a fallback shows
        const std::vector<Man*> before = crowd.Men();
        const Rgba labelColour =
            crowd.GetMenCountLabel()->GetSceneObject().GetBehaviourInChildren<SpriteRenderer>()->Color();

        // Starts after the switch to purple, which logs a line of its own, so exactly one line is
        // expected.
        LogCapture log;
        crowd.ChangeManPrefab(green, c.gameData, c.index);
        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, c.level);
        EXPECT_EQ(line.text, c.text);
        if (c.level == LogLevel::Info) {
            EXPECT_EQ(line.contextName, "GreenMan") << "the new template is the context";
            EXPECT_EQ(line.context, green.Root()->Id());
        }
        EXPECT_NEAR(crowd.BloodColor().r, c.blood.r, 1e-6f);
        EXPECT_NEAR(crowd.BloodColor().g, c.blood.g, 1e-6f);
        EXPECT_NEAR(crowd.BloodColor().b, c.blood.b, 1e-6f);
        EXPECT_NEAR(crowd.BloodColor().a, c.blood.a, 1e-6f);
        EXPECT_EQ(crowd.GetCurrentManPrefab().Root(), green.Root());
        EXPECT_EQ(crowd.Men(), before) << "the men already there stay as they are";
        EXPECT_EQ(
            crowd.GetMenCountLabel()->GetSceneObject().GetBehaviourInChildren<SpriteRenderer>()->Color(),
            labelColour);

        crowd.ChangeMenCount(1);
        EXPECT_EQ(crowd.Men().back()->GetSceneObject().Name(), "GreenMan")
            << "later men are of the new template";
        // The man taken is the centre one, who was there before the change, so the colour of a
        // death comes from the crowd and not from the man's own template.
        crowd.KillSomeMen(1);
        EXPECT_EQ(hub.bloodColors.back(), crowd.BloodColor()) << "deaths carry the new blood colour";
        crowd.DeInitialize();
    }
}

TEST_F(CrowdTest, CurrentCharacterIndexIsTheFirstNonEmptyEntryOfTheCurrentTemplate) {
    const auto& characters = data->CharacterPrefabs();
    // An enemy template that is not among the player's characters. Looking it up gives 0, the same
    // answer as for the first character, so callers cannot tell the two apart.
    const TemplateRef<Man> red = data->EnemyCharacterPrefabs()[0];
    Crowd& crowd = MakeCrowd({}, 1);
    EXPECT_EQ(crowd.GetCurrentCharacterIndex(characters), 0) << "the player's man is character 0";

    const struct {
        const char* situation;
        TemplateRef<Man> current;
        std::vector<TemplateRef<Man>> list;
        int index;
    } cases[] = {
        {"purple", characters[2], characters, 2},
        {"not a character", red, characters, 0},
        {"after an empty entry", characters[1], {TemplateRef<Man>(), characters[1]}, 1},
        {"listed twice", characters[1], {characters[0], characters[1], characters[1]}, 1},
        {"empty list", characters[1], {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        // The colour index stays 0 throughout, yet purple is found at 2: the lookup goes by the
        // template alone.
        crowd.ChangeManPrefab(c.current, data.Get(), 0);
        EXPECT_EQ(crowd.GetCurrentCharacterIndex(c.list), c.index);
    }
}

/* ANIMATION AND SET-UP */

TEST_F(CrowdTest, SetAnimationOnAnEmptyCrowdDecidesWhatLaterMenPlay) {
    Crowd& crowd = MakeCrowd({}, 0);
    crowd.SetAnimation(AnimationType::Run);
    EXPECT_EQ(crowd.CurrentMenAnimation(), AnimationType::Run);
    // Covers both ways in, a direct spawn and a gate's change of count; the men from either must
    // pick up the stored animation.
    crowd.SpawnMen(3, true);
    crowd.ChangeMenCount(2);
    for (const Man* man : crowd.Men()) {
        EXPECT_EQ(test::PlayedClip(*man), data->ManAnimation_Run().Get());
    }
    crowd.SetAnimation(AnimationType::Win);
    for (const Man* man : crowd.Men()) {
        EXPECT_EQ(test::PlayedClip(*man), data->ManAnimation_Win().Get());
    }
}

TEST_F(CrowdTest, AnEnemyCrowdOfAnUnknownCharacterWarnsAndStaysEmpty) {
    // Index 1 is already out of range, so the shipped table holds a single enemy character.
    for (int index : {1, -1, 7}) {
        SCOPED_TRACE(index);
        SceneObject& object = world.ActiveScene().CreateObject("Pack");
        object.SetPosition({0.0f, 0.0f, 25.0f});
        Crowd& crowd = *object.AddBehaviour<Crowd>();
        crowd.SetEnemyCharacterIndex(index);
        LogCapture log;
        crowd.InitializeEnemyCharacter(*data);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].text, "Enemy character index out of range.");
        EXPECT_EQ(crowd.MenCount(), 0);
        EXPECT_FALSE(crowd.IsInitialized());
        EXPECT_EQ(crowd.GetMenCountLabel(), nullptr);
        EXPECT_EQ(object.ChildCount(), 0u);
        EXPECT_EQ(crowd.WorldPos(), Vec3(0.0f, 0.0f, 25.0f));
        // A crowd that failed to initialise must not have subscribed to any event, or the total
        // would rise with each pass.
        EXPECT_EQ(GameEvents::TotalHandlerCount(), 6u) << "only the recorder listens";
    }
}

TEST_F(CrowdTest, AnEnemyCrowdOfAKnownCharacterTakesItsTemplateAndTheBareHitMoment) {
    SceneObject& object = world.ActiveScene().CreateObject("Pack");
    object.SetPosition({2.0f, 0.0f, 25.0f});
    Crowd& crowd = *object.AddBehaviour<Crowd>();
    // No index is set first, so the default one is used, and it selects the red man.
    crowd.InitializeEnemyCharacter(*data);
    ASSERT_EQ(crowd.MenCount(), 1);
    const Man& man = *crowd.Men()[0];
    EXPECT_EQ(man.GetSceneObject().Name(), "RedMan");
    EXPECT_EQ(man.HitDelay(), data->ManHitMoment()) << "no clip length is applied for enemies";
    EXPECT_EQ(man.GetSceneObject().Position(), Vec3(2.0f, 0.0f, 25.0f));
    ASSERT_NE(crowd.GetMenCountLabel(), nullptr);
    const SceneObject& label = crowd.GetMenCountLabel()->GetSceneObject();
    EXPECT_EQ(label.Parent(), &object);
    // The label is a child of the crowd at (2, 0, 25) yet stands above the world origin, so its
    // clone position is not relative to its parent.
    EXPECT_EQ(label.Position(), Vec3(0.0f, 1.8000001f, 0.0f)) << "the label is cloned at that world position";
    EXPECT_EQ(crowd.GetMenCountLabel()->GetSceneObject().GetBehaviourInChildren<SpriteRenderer>()->Color(),
              (Rgba{1.0f, 0.0f, 0.0f, 1.0f}))
        << "every label starts red";
    EXPECT_EQ(crowd.GetCurrentCharacterPower(), 1);
}

}  // namespace
}  // namespace tw
