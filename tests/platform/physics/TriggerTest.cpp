#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tw {
namespace {

/// Writes every trigger call it gets into a shared list, as "Receiver: enter Other", and runs an
/// optional action on enter.
class ContactLog : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(Collider& other)> onEnter;
    int enters = 0;
    int exits = 0;

protected:
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        Write("enter", other);
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        Write("exit", other);
    }

private:
    void Write(const char* what, Collider& other) {
        if (log != nullptr) {
            log->push_back(GetSceneObject().Name() + ": " + what + " " + other.GetSceneObject().Name());
        }
    }
};

/// The engine's physics world, added when the engine does not come with one.
PhysicsWorld& WorldOf(Engine& engine) {
    if (PhysicsWorld::Current() == nullptr) {
        engine.AddSystem(std::make_unique<PhysicsWorld>());
    }
    return *PhysicsWorld::Current();
}

class TriggerTest : public ::testing::Test {
protected:
    /// A 2 m trigger cube at `position`.
    SceneObject& Zone(const std::string& name, const Vec3& position) {
        SceneObject& object = engine.ActiveScene().CreateObject(name);
        object.SetPosition(position);
        auto& box = *object.AddBehaviour<BoxCollider>();
        box.SetSize(Vec3(2.0f));
        box.SetTrigger(true);
        Log(object);
        return object;
    }
    /// A solid sphere of radius 0.5 at `position`.
    SceneObject& Man(const std::string& name, const Vec3& position, SceneObject* parent = nullptr) {
        SceneObject& object = engine.ActiveScene().CreateObject(name, parent);
        object.SetPosition(position);
        object.AddBehaviour<SphereCollider>()->SetRadius(0.5f);
        Log(object);
        return object;
    }
    ContactLog& Log(SceneObject& object) {
        auto& contacts = *object.AddBehaviour<ContactLog>();
        contacts.log = &log;
        return contacts;
    }
    /// One frame holding exactly one fixed step.
    void Step() { engine.RunFrame(engine.GetClock().FixedDeltaTime()); }

    Engine engine;
    PhysicsWorld& world = WorldOf(engine);
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(TriggerTest, EnterAndExitOnceEachAtFixedStepsOnly) {
    SceneObject& zone = Zone("Zone", {0, 0, 0});
    SceneObject& man = Man("Man", {0, 0, -5});
    Step();
    EXPECT_TRUE(log.empty());

    man.SetPosition({0, 0, 0.5f});
    engine.RunFrame(0.01f);  // half a step: no fixed step has run yet
    EXPECT_TRUE(log.empty()) << "contacts are found at fixed steps only";
    engine.RunFrame(0.01f);
    EXPECT_EQ(log, (Lines{"Zone: enter Man", "Man: enter Zone"})) << "the trigger's object hears first";
    EXPECT_TRUE(world.AreTouching(*zone.GetBehaviour<BoxCollider>(), *man.GetBehaviour<SphereCollider>()));

    for (int i = 0; i < 5; ++i) {
        man.SetPosition({0, 0, 0.1f * i});
        Step();
    }
    EXPECT_EQ(log.size(), 2u) << "staying inside reports nothing more";

    man.SetPosition({0, 0, 5});
    engine.RunFrame(0.06f);  // three steps in one frame
    EXPECT_EQ(log, (Lines{"Zone: enter Man", "Man: enter Zone", "Zone: exit Man", "Man: exit Zone"}));
}

TEST_F(TriggerTest, OnlyTriggersAgainstSolidsOnOtherObjects) {
    Zone("ZoneA", {0, 0, 0});
    Zone("ZoneB", {0.5f, 0, 0});
    Man("ManA", {0, 0, 0});
    Man("ManB", {0.2f, 0, 0});
    SceneObject& both = Zone("Both", {20, 0, 0});
    both.AddBehaviour<SphereCollider>();  // a solid on the trigger's own object
    Step();
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log,
              (Lines{"ManA: enter ZoneA", "ManA: enter ZoneB", "ManB: enter ZoneA", "ManB: enter ZoneB",
                     "ZoneA: enter ManA", "ZoneA: enter ManB", "ZoneB: enter ManA", "ZoneB: enter ManB"}));
}

TEST_F(TriggerTest, SolidsReachingIntoAZoneFromAnySideAreFound) {
    // Each axis in turn is where the solids spread most; along it, a bar begins well before the zone.
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE("along axis " + std::to_string(axis));
        Engine local;
        WorldOf(local);
        std::vector<std::string> lines;
        auto place = [&](const std::string& name, float along, const Vec3& size, bool trigger) {
            SceneObject& object = local.ActiveScene().CreateObject(name);
            Vec3 position(0.0f);
            position[axis] = along;
            object.SetPosition(position);
            auto& box = *object.AddBehaviour<BoxCollider>();
            box.SetSize(size);
            box.SetTrigger(trigger);
            object.AddBehaviour<ContactLog>()->log = &lines;
        };
        Vec3 barSize(0.2f);
        barSize[axis] = 3.0f;  // from -2.7 to 0.3 along the axis: into the zone, which begins at -1
        place("Zone", 0.0f, Vec3(2.0f), true);
        place("Bar", -1.2f, barSize, false);
        place("FarA", 50.0f, Vec3(0.2f), false);
        place("FarB", 100.0f, Vec3(0.2f), false);
        local.RunFrame(0.02f);
        EXPECT_EQ(lines, (Lines{"Zone: enter Bar", "Bar: enter Zone"}));
    }
}

TEST_F(TriggerTest, ZoneDeactivatedInItsOwnEnterGetsNoMoreContacts) {
    SceneObject& zone = Zone("Zone", {0, 0, 0});
    auto& first = *zone.GetBehaviour<ContactLog>();
    first.onEnter = [&zone](Collider&) { zone.SetActive(false); };
    Log(zone);  // a second behaviour on the zone, after the one that switches it off
    Man("ManA", {0, 0, 0.5f});
    Man("ManB", {0, 0, -0.5f});
    Step();
    EXPECT_EQ(log, (Lines{"Zone: enter ManA"})) << "nothing after the zone went: not its other behaviour, "
                                                   "not the man it met, not the second man";

    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_EQ(log.size(), 1u) << "no exit for a zone that went, however long the men stay";

    // Back again it starts afresh: the men inside are new contacts.
    first.onEnter = nullptr;
    zone.SetActive(true);
    Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Zone: enter ManA"), 1 + 2)
        << "once before, now on both logs";
    EXPECT_EQ(std::count(log.begin(), log.end(), "Zone: enter ManB"), 2);
}

struct MidStepCase {
    const char* name;
    std::function<void(Collider& zone, Collider& man)> act;  // run in the zone's enter
    bool manHearsMore;                                       // whether later contacts still reach ManA
};

TEST_F(TriggerTest, CollidersGoingDuringCallbacksLeaveTheirPairsSilently) {
    const MidStepCase cases[] = {
        {"the man destroyed",
         [](Collider&, Collider& man) { man.GetSceneObject().GetScene()->Destroy(man.GetSceneObject()); },
         false},
        {"the man's parent destroyed",
         [](Collider&, Collider& man) {
             man.GetSceneObject().GetScene()->Destroy(*man.GetSceneObject().Parent());
         },
         false},
        {"the man's collider destroyed", [](Collider&, Collider& man) { man.Destroy(); }, false},
        {"the man's collider disabled", [](Collider&, Collider& man) { man.SetEnabled(false); }, false},
        {"the man's parent deactivated",
         [](Collider&, Collider& man) { man.GetSceneObject().Parent()->SetActive(false); }, false},
        {"the zone's collider disabled", [](Collider& zone, Collider&) { zone.SetEnabled(false); }, true},
        {"the zone destroyed",
         [](Collider& zone, Collider&) { zone.GetSceneObject().GetScene()->Destroy(zone.GetSceneObject()); },
         true},
    };
    for (const MidStepCase& c : cases) {
        Engine local;
        WorldOf(local);
        std::vector<std::string> lines;
        auto make = [&](const std::string& name, const Vec3& position, bool trigger, SceneObject* parent) {
            SceneObject& object = local.ActiveScene().CreateObject(name, parent);
            object.SetPosition(position);
            Collider* collider = nullptr;
            if (trigger) {
                auto* box = object.AddBehaviour<BoxCollider>();
                box->SetSize(Vec3(2.0f));
                box->SetTrigger(true);
                collider = box;
            } else {
                collider = object.AddBehaviour<SphereCollider>();
            }
            object.AddBehaviour<ContactLog>()->log = &lines;
            return collider;
        };
        Collider* zone = make("Zone", {0, 0, 0}, true, nullptr);
        make("Other", {3, 0, 0}, true, nullptr);
        SceneObject& crowd = local.ActiveScene().CreateObject("Crowd");
        Collider* manA = make("ManA", {0, 0, 0.5f}, false, &crowd);
        make("ManB", {0, 0, -0.5f}, false, nullptr);
        zone->GetSceneObject().GetBehaviour<ContactLog>()->onEnter = [&](Collider& entering) {
            if (&entering == manA) {
                c.act(*zone, *manA);
            }
        };
        local.RunFrame(0.02f);
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.front(), "Zone: enter ManA") << c.name;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "ManA: enter Zone"), 0)
            << c.name << ": the pair went";
        const bool zoneGone = std::string(c.name).find("zone") != std::string::npos;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Zone: enter ManB"), zoneGone ? 0 : 1)
            << c.name << ": other pairs go on";

        // Every collider now crosses into the other zone and back out: only what is left hears it.
        lines.clear();
        for (float x : {3.0f, 10.0f}) {
            if (SceneObject* a = local.ActiveScene().FindRoot("Crowd")) {
                if (a->ChildCount() > 0) {
                    a->Child(0)->SetPosition({x, 0, 0});
                }
            }
            if (SceneObject* b = local.ActiveScene().FindRoot("ManB")) {
                b->SetPosition({x, 0, 0});
            }
            local.RunFrame(0.02f);
        }
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Other: enter ManA"), c.manHearsMore ? 1 : 0)
            << c.name;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Other: enter ManB"), 1) << c.name;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Zone: exit ManA"), 0) << c.name << ": no exit ever";
    }
}

TEST_F(TriggerTest, ADisabledColliderEntersAfreshWhenEnabledAgain) {
    Zone("Zone", {0, 0, 0});
    SceneObject& man = Man("Man", {0, 0, 0});
    Step();
    auto& sphere = *man.GetBehaviour<SphereCollider>();
    sphere.SetEnabled(false);
    Step();
    sphere.SetEnabled(true);
    Step();
    EXPECT_EQ(log, (Lines{"Zone: enter Man", "Man: enter Zone", "Zone: enter Man", "Man: enter Zone"}))
        << "leaving is silent, coming back is a new contact";

    sphere.SetEnabled(false);  // and back before any step has seen it go
    sphere.SetEnabled(true);
    Step();
    EXPECT_EQ(log.size(), 6u) << "a new contact still";
}

TEST_F(TriggerTest, MenOvertakingEachOtherAndCarriedByTheirCrowdAreSeenWhereTheyAreNow) {
    // Zones along the road; a crowd of men shuffled along it every step, the crowd itself moved
    // (which moves the men without touching their own poses), men joining and leaving on the way.
    // What the world says touches must be what the shapes, worked out afresh, say: a man is left out of
    // the exact tests only when he is surely far from every zone.
    std::vector<SceneObject*> zones;
    for (int i = 0; i < 6; ++i) {
        zones.push_back(&Zone("Zone" + std::to_string(i), {0.0f, 0.0f, 4.0f * static_cast<float>(i)}));
    }
    SceneObject& crowd = engine.ActiveScene().CreateObject("Crowd");
    crowd.SetLocalScale({1.5f, 0.5f, 1.0f});  // stretched unevenly, and the men turned within it
    std::vector<SceneObject*> men;
    for (int i = 0; i < 40; ++i) {
        men.push_back(&Man("Man" + std::to_string(i), {0.0f, 0.0f, 0.5f * static_cast<float>(i)}, &crowd));
    }
    std::uint32_t seed = 12345;
    const auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return range * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int step = 0; step < 60; ++step) {
        for (SceneObject* man : men) {
            if (next(1.0f) < 0.5f) {
                man->SetLocalPosition({next(2.0f) - 1.0f, 0.0f, next(24.0f)});
                man->SetLocalRotation(Math::FromEulerDegrees({next(90.0f), next(360.0f), 0.0f}));
            }
        }
        if (step % 7 == 3) {
            crowd.SetPosition({0.0f, 0.0f, next(6.0f) - 3.0f});
        }
        if (step % 10 == 5) {
            engine.ActiveScene().Destroy(*men.front());
            men.erase(men.begin());
            men.push_back(&Man("Late" + std::to_string(step), {0.0f, 0.0f, next(24.0f)}, &crowd));
        }
        Step();
        for (SceneObject* zone : zones) {
            const auto& trigger = *zone->GetBehaviour<BoxCollider>();
            for (SceneObject* man : men) {
                const auto& solid = *man->GetBehaviour<SphereCollider>();
                EXPECT_EQ(world.AreTouching(trigger, solid), Overlaps(trigger.Shape(), solid.Shape()))
                    << man->Name() << " in " << zone->Name() << " at step " << step;
            }
        }
    }
}

TEST_F(TriggerTest, MenOfCrowdsThatJoinedByTurnsAreEachPlacedUnderTheirOwnCrowd) {
    // Three crowds posed differently, their men joining the world by turns with men at the root
    // among them, so that no two colliders in a row stand under the same parent; the crowds then
    // move past a row of zones, one of them far from every zone at each step.
    for (int i = 0; i < 4; ++i) {
        Zone("Zone" + std::to_string(i), {0.0f, 0.0f, 10.0f * static_cast<float>(i)});
    }
    std::vector<SceneObject*> crowds;
    for (int c = 0; c < 3; ++c) {
        SceneObject& crowd = engine.ActiveScene().CreateObject("Crowd" + std::to_string(c));
        crowd.SetLocalScale(Vec3(1.0f + 0.5f * static_cast<float>(c)));
        crowds.push_back(&crowd);
    }
    std::vector<SceneObject*> men;
    for (int i = 0; i < 24; ++i) {
        SceneObject* parent = i % 4 == 3 ? nullptr : crowds[static_cast<std::size_t>(i % 4)];
        const float along = 0.3f * static_cast<float>(i);
        men.push_back(
            &Man("Man" + std::to_string(i), {0.0f, 0.0f, parent != nullptr ? along : 5.0f + along}, parent));
    }
    for (int step = 0; step < 40; ++step) {
        for (std::size_t c = 0; c < crowds.size(); ++c) {
            const float start = c == 2 ? 200.0f : -10.0f + 5.0f * static_cast<float>(c);
            crowds[c]->SetPosition({0.0f, 0.0f, start + static_cast<float>(step)});
        }
        Step();
        for (int i = 0; i < 4; ++i) {
            const auto& trigger =
                *engine.ActiveScene().FindRoot("Zone" + std::to_string(i))->GetBehaviour<BoxCollider>();
            for (SceneObject* man : men) {
                const auto& solid = *man->GetBehaviour<SphereCollider>();
                EXPECT_EQ(world.AreTouching(trigger, solid), Overlaps(trigger.Shape(), solid.Shape()))
                    << man->Name() << " in zone " << i << " at step " << step;
            }
        }
    }
}

TEST_F(TriggerTest, ACrowdOfThreeHundredRunsThroughTwentyZonesCheaply) {
    constexpr int MEN = 300;
    constexpr int ZONES = 20;
    SceneObject& crowd = engine.ActiveScene().CreateObject("Crowd");
    std::vector<ContactLog*> men;
    for (int i = 0; i < MEN; ++i) {
        SceneObject& man = engine.ActiveScene().CreateObject("Man", &crowd);
        man.SetLocalPosition({-3.75f + 0.5f * (i % 16), 0.0f, -0.5f * (i / 16)});
        if (i % 2 == 0) {
            man.AddBehaviour<SphereCollider>()->SetRadius(0.2f);
        } else {
            auto& capsule = *man.AddBehaviour<CapsuleCollider>();
            capsule.SetRadius(0.2f);
            capsule.SetHeight(1.0f);
        }
        men.push_back(man.AddBehaviour<ContactLog>());
    }
    // A road-long floor under everything: too long for the sweep, so checked against every zone.
    SceneObject& road = engine.ActiveScene().CreateObject("Road");
    road.SetPosition({0.0f, -1.0f, 150.0f});
    road.AddBehaviour<BoxCollider>()->SetSize({20.0f, 1.0f, 400.0f});
    std::vector<ContactLog*> zones;
    for (int i = 0; i < ZONES; ++i) {
        SceneObject& zone = engine.ActiveScene().CreateObject("Zone");
        zone.SetPosition({0.0f, 0.0f, 20.0f + 10.0f * i});
        auto& box = *zone.AddBehaviour<BoxCollider>();
        box.SetSize({10.0f, 2.0f, 1.0f});
        box.SetTrigger(true);
        zones.push_back(zone.AddBehaviour<ContactLog>());
    }

    std::size_t mostExactTests = 0;
    std::size_t mostBoundsTests = 0;
    constexpr int STEPS = 1200;
    constexpr float SPEED = 10.0f;  // metres per second: 0.2 m a step
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < STEPS; ++step) {
        crowd.SetPosition({0.0f, 0.0f, SPEED * 0.02f * step});
        Step();
        mostExactTests = std::max(mostExactTests, world.LastStepStats().exactTests);
        mostBoundsTests = std::max(mostBoundsTests, world.LastStepStats().boundsTests);
    }
    const double averageStep =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / STEPS;
    for (const ContactLog* zone : zones) {
        ASSERT_EQ(zone->enters, MEN + 1) << "every man, and the road once";
        ASSERT_EQ(zone->exits, MEN);
    }
    for (const ContactLog* man : men) {
        ASSERT_EQ(man->enters, ZONES);
        ASSERT_EQ(man->exits, ZONES);
    }
    const PhysicsWorld::StepStats& stats = world.LastStepStats();
    EXPECT_EQ(stats.triggers, std::size_t(ZONES));
    EXPECT_EQ(stats.solids, std::size_t(MEN + 1));
    // Boxes are compared only near each zone, and shapes only where boxes meet: never every pair.
    EXPECT_LE(mostBoundsTests, std::size_t(MEN)) << "of " << ZONES * (MEN + 1) << " pairs";
    EXPECT_LE(mostExactTests, std::size_t(MEN));
    RecordProperty("AverageFrameMicroseconds", static_cast<int>(averageStep * 1e6));
    EXPECT_LT(averageStep, 0.02) << "a frame of 300 men and 20 zones, sanitizers or not";
}

}  // namespace
}  // namespace tw
