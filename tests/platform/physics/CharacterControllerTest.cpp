/*
 * Drives a capsule CharacterController through small scenes of colliders and checks where it ends
 * up, whether it counts as grounded and which hits it reports. The fixture owns an engine, builds
 * solids and a standard hero, and Walk feeds Move one time step after another, taking its fall
 * speed from the grounded state the previous Move left behind. Tests with several cases share one
 * engine, so they space the cases 100 units apart in x and switch each hero off when its case is
 * done. Expected positions follow from the collider sizes and the hero's radius, so changing a
 * size in the fixture shifts the numbers in the tests.
 */
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tw {
namespace {

// GoogleTest builds a new fixture for each test, so no scene objects carry over from one test to
// the next.
class CharacterControllerTest : public ::testing::Test {
protected:
    CharacterControllerTest() {
        // The engine member is already constructed when this body runs. A physics world is added
        // only if none is current yet, so there are never two added by this fixture's doing.
        if (PhysicsWorld::Current() == nullptr) {
            engine.AddSystem(std::make_unique<PhysicsWorld>());
        }
    }

    template <class T = BoxCollider>
    T& Solid(const std::string& name, const Vec3& position) {
        SceneObject& object = engine.ActiveScene().CreateObject(name);
        object.SetPosition(position);
        return *object.AddBehaviour<T>();
    }
    // Takes the middle and the full size, not half extents: a centre x of 2.5 with a width of 1
    // spans x from 2 to 3.
    BoxCollider& Box(const std::string& name, const Vec3& center, const Vec3& size) {
        BoxCollider& box = Solid<BoxCollider>(name, center);
        box.SetSize(size);
        return box;
    }
    /// A man-sized capsule with its feet at `feet`.
    CharacterController& Hero(const Vec3& feet) {
        SceneObject& object = engine.ActiveScene().CreateObject("Hero");
        object.SetPosition(feet);
        auto& controller = *object.AddBehaviour<CharacterController>();
        // With a height of 2 and its centre 1 above the object, the capsule's lowest point is the
        // object's own position. The straight side runs from 0.5 to 1.5 above the feet and the
        // rest is round caps.
        controller.SetRadius(0.5f);
        controller.SetHeight(2.0f);
        controller.SetCenter({0.0f, 1.0f, 0.0f});
        controller.SetStepOffset(0.3f);
        return controller;
    }
    /// Walks at a horizontal `velocity` under gravity for `seconds`, as a character script does: on the
    /// ground the fall speed is gravity itself, which keeps the capsule pressed down.
    static void Walk(CharacterController& controller, const Vec3& velocity, float seconds, float dt = 0.02f,
                     bool falls = true) {
        // With falls off, gravity is zero here and the fall speed stays zero whether grounded or
        // not, so the moves are purely sideways.
        const Vec3 gravity = falls ? Physics::Gravity() : Vec3(0.0f);
        float fall = 0.0f;
        for (float t = 0.0f; t < seconds; t += dt) {
            // On the ground the speed is reset rather than summed up, so it cannot grow while
            // standing. At dt = 0.02 each grounded move presses down by 9.81 * 0.02, about 0.196.
            // In the air the speed grows step by step.
            fall = controller.IsGrounded() ? gravity.y : fall + gravity.y * dt;
            controller.Move((Vec3(velocity.x, 0.0f, velocity.z) + Vec3(0.0f, fall, 0.0f)) * dt);
        }
    }
    // The object's position is the feet only because Hero sets the centre to half the height.
    static Vec3 Feet(const CharacterController& controller) { return controller.GetSceneObject().Position(); }

    Engine engine;
};

TEST_F(CharacterControllerTest, GravityDefaultsDownAndCanBeSet) {
    EXPECT_EQ(Physics::Gravity(), Vec3(0.0f, -9.81f, 0.0f));
    // Set through Physics and read back from the current world, which shows that both reach the
    // same value.
    Physics::SetGravity({0.0f, -20.0f, 0.0f});
    EXPECT_EQ(PhysicsWorld::Current()->Gravity(), Vec3(0.0f, -20.0f, 0.0f));
}

struct FallCase {
    const char* name;
    float floorThickness;
    float dropHeight;
    float dt;
};

// Fast falls test that a floor thinner than one move still stops the capsule. After 30 units the
// speed is about 24, so one move of 0.02 s covers nearly 0.49 while the floor is 0.05 thick. In
// the slow-frame case a move covers almost 1 unit against a floor of 0.01.
TEST_F(CharacterControllerTest, FallsOntoAFloorAndStandsOnItGrounded) {
    const FallCase cases[] = {
        {"thick floor, short drop", 1.0f, 3.0f, 0.02f},
        {"thin floor, long drop", 0.05f, 30.0f, 0.02f},
        {"paper floor, long drop, slow frames", 0.01f, 20.0f, 0.05f},
    };
    float x = 0.0f;
    for (const FallCase& c : cases) {
        x += 100.0f;  // every case on a floor of its own
        // The centre lies half a thickness below zero, so the top face is at y = 0 for each
        // thickness.
        Box("Floor", {x, -0.5f * c.floorThickness, 0.0f}, {4.0f, c.floorThickness, 4.0f});
        CharacterController& hero = Hero({x, c.dropHeight, 0.0f});
        // Being placed in the scene does not make a controller grounded; that takes a Move that
        // finds ground.
        EXPECT_FALSE(hero.IsGrounded()) << c.name;
        Walk(hero, Vec3(0.0f), 3.0f, c.dt);
        const Vec3 feet = Feet(hero);
        EXPECT_NEAR(feet.y, 0.0f, 0.01f) << c.name << ": on the floor, not through it";
        EXPECT_NEAR(feet.x, x, 1e-4f) << c.name << ": straight down";
        EXPECT_TRUE(hero.IsGrounded()) << c.name;
        EXPECT_NEAR(hero.GroundNormal().y, 1.0f, 1e-4f) << c.name;
        EXPECT_TRUE(HasFlag(hero.LastCollisionFlags(), CollisionFlags::Below)) << c.name;

        hero.Move({0.0f, 0.5f, 0.0f});
        EXPECT_FALSE(hero.IsGrounded()) << c.name << ": a jump leaves the ground";
        hero.GetSceneObject().SetActive(false);  // out of the way of the next case
    }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    // The wall's near face is at x = 2, so a capsule of radius 0.5 stops with its axis at 1.5.
    // Along z nothing is in the way, and 2 units per second for 2 seconds gives the 4 expected
    // below.
    Box("Wall", {2.5f, 1.5f, 0.0f}, {1.0f, 3.0f, 40.0f});
    CharacterController& hero = Hero({0.0f, 0.0f, 0.0f});
    Walk(hero, {2.0f, 0.0f, 2.0f}, 2.0f);
    const Vec3 feet = Feet(hero);
    EXPECT_LE(feet.x, 1.5f) << "stopped by the wall face, a radius away";
    EXPECT_GT(feet.x, 1.45f);
    EXPECT_NEAR(feet.z, 4.0f, 0.05f) << "the speed along the wall is kept";
    EXPECT_NEAR(feet.y, 0.0f, 0.01f);
    EXPECT_TRUE(hero.IsGrounded());
}

// One approach to a ledge; climbs says whether the capsule should end up on top of it or in front
// of it.
struct LedgeCase {
    const char* name;
    float radius;
    float height;
    float speed;
    float dt;
    bool climbs;
    bool falls = true;  // moved with gravity, or sideways only
};

TEST_F(CharacterControllerTest, StepsUpLedgesNoHigherThanTheStepOffset) {
    const LedgeCase cases[] = {
        {"kerb, walking", 0.5f, 0.1f, 2.0f, 0.02f, true},
        {"stair, walking", 0.5f, 0.25f, 2.0f, 1.0f / 60.0f, true},
        {"stair, running", 0.5f, 0.25f, 6.0f, 0.02f, true},
        {"just under the offset, creeping", 0.5f, 0.29f, 1.0f, 1.0f / 60.0f, true},
        {"just over the offset", 0.5f, 0.35f, 2.0f, 0.02f, false},
        {"just over the offset, pushed sideways only", 0.5f, 0.35f, 2.0f, 0.02f, false, false},
        {"wall", 0.5f, 1.0f, 6.0f, 0.02f, false},
        // A stair higher than the radius meets the straight side of the capsule, not its round end.
        {"slim man, stair above his radius", 0.2f, 0.28f, 2.0f, 0.02f, true},
        {"slim man, just over the offset", 0.2f, 0.32f, 2.0f, 0.02f, false},
    };
    float x = 0.0f;
    for (const LedgeCase& c : cases) {
        x += 100.0f;
        Box("Floor", {x, -0.5f, 0.0f}, {10.0f, 1.0f, 40.0f});
        Box("Ledge", {x, 0.5f * c.height, 8.0f}, {10.0f, c.height, 12.0f});  // its front face at z = 2
        CharacterController& hero = Hero({x, 0.0f, 0.0f});
        hero.SetRadius(c.radius);
        // This also makes the hero grounded before the approach, including in the case that then
        // moves without gravity.
        Walk(hero, Vec3(0.0f), 0.2f, c.dt);  // settle on the floor
        // The time is enough for 4 units plus half a second more, at any speed: at speed 2 it is
        // 2.5 s, or 5 units unhindered. That is well past the ledge face at z = 2, so a climber
        // must pass 3.5 even if the step costs it some way.
        Walk(hero, {0.0f, 0.0f, c.speed}, 4.0f / c.speed + 0.5f, c.dt, c.falls);
        const Vec3 feet = Feet(hero);
        if (c.climbs) {
            EXPECT_NEAR(feet.y, c.height, 0.01f) << c.name << ": standing on the ledge";
            EXPECT_GT(feet.z, 3.5f) << c.name << ": and walking on along it";
        } else {
            EXPECT_NEAR(feet.y, 0.0f, 0.01f) << c.name << ": still on the floor";
            EXPECT_LT(feet.z, 2.0f) << c.name << ": in front of the ledge";
        }
        EXPECT_TRUE(hero.IsGrounded()) << c.name;
        EXPECT_NEAR(feet.x, x, 1e-3f) << c.name << ": no sideways drift";
        hero.GetSceneObject().SetActive(false);
    }
}

// The overhang must be smaller than the radius, or the cap would miss the edge and the square root
// in the expected height would have no real value.
struct EdgeCase {
    float radius;
    float overhang;  // how far the capsule's axis stands short of the step's edge
};

TEST_F(CharacterControllerTest, RestsOnAStepEdgeAtTheHeightItTouchesIt) {
    constexpr float STEP = 0.2f;
    float x = 0.0f;
    for (const EdgeCase c : {EdgeCase{0.5f, 0.3f}, EdgeCase{0.5f, 0.1f}, EdgeCase{0.2f, 0.15f}}) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + ", " + std::to_string(c.overhang) + " short");
        x += 100.0f;
        Box("Floor", {x, -0.5f, 0.0f}, {10.0f, 1.0f, 40.0f});
        Box("Step", {x, 0.5f * STEP, 7.0f}, {10.0f, STEP, 10.0f});  // its edge at z = 2
        CharacterController& hero = Hero({x, 1.0f, 2.0f - c.overhang});
        hero.SetRadius(c.radius);
        Walk(hero, Vec3(0.0f), 1.0f);
        // The lower cap touches the edge: its centre is one radius from the edge.
        const float expected = STEP + std::sqrt(c.radius * c.radius - c.overhang * c.overhang) - c.radius;
        // With radius 0.5 and overhang 0.3 the cap's centre is sqrt(0.25 - 0.09) = 0.4 above the
        // edge, so the feet rest at 0.2 + 0.4 - 0.5 = 0.1, between the floor and the step's top.
        EXPECT_NEAR(Feet(hero).y, expected, 0.002f);
        // In the last case the line from edge to cap centre leans about 49 degrees from upright,
        // and the capsule must still rest there and count as grounded.
        EXPECT_NEAR(Feet(hero).z, 2.0f - c.overhang, 1e-3f) << "standing, not sliding off";
        EXPECT_TRUE(hero.IsGrounded());
        hero.GetSceneObject().SetActive(false);
    }
}

TEST_F(CharacterControllerTest, WalksUpGentleSlopesButNotSteepOnes) {
    float x = 0.0f;
    for (const float degrees : {30.0f, 40.0f, 50.0f, 60.0f}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        x += 100.0f;
        Box("Floor", {x, -0.5f, 0.0f}, {10.0f, 1.0f, 40.0f});
        // A long slab tilted about x, its top face rising along +z from the floor at z = 2.
        const Quat tilt = Math::FromEulerDegrees({-degrees, 0.0f, 0.0f});
        SceneObject& ramp = engine.ActiveScene().CreateObject("Ramp");
        ramp.SetRotation(tilt);
        // The local point (0, 0.5, -10) is the middle of the slab's lower top edge. Subtracting
        // its rotated offset puts that edge at z = 2, just 0.01 below the floor's top, so no lip
        // is left to step over at any angle.
        ramp.SetPosition(Vec3(x, -0.01f, 2.0f) - tilt * Vec3(0.0f, 0.5f, -10.0f));
        ramp.AddBehaviour<BoxCollider>()->SetSize({10.0f, 1.0f, 20.0f});

        CharacterController& hero = Hero({x, 0.0f, 0.0f});
        Walk(hero, Vec3(0.0f), 0.2f);
        // Unhindered this covers 6 units, about 4 of them past the foot of the ramp. The test sets
        // no slope limit, so the split between 40 and 50 degrees comes from the controller's
        // default.
        Walk(hero, {0.0f, 0.0f, 2.0f}, 3.0f);
        const Vec3 feet = Feet(hero);
        if (degrees < 45.0f) {
            EXPECT_GT(feet.y, 1.0f) << "walked up";
            EXPECT_TRUE(hero.IsGrounded());
        } else {
            EXPECT_LT(feet.y, 0.2f) << "a wall to a walking man";
            EXPECT_LT(feet.z, 2.0f);
        }
        hero.GetSceneObject().SetActive(false);
    }
}

struct ObstacleCase {
    const char* name;
    float stopAt;  // the feet's z when the capsule touches it
};

TEST_F(CharacterControllerTest, ReportsEachColliderItRunsIntoWithPointAndNormal) {
    // Each stop is the obstacle's nearest surface less the hero's radius of 0.5. The box face and
    // the sphere both begin at z = 2, giving 1.5; the capsule begins at 2 - 0.3 = 1.7, giving 1.2.
    const ObstacleCase cases[] = {{"box", 1.5f}, {"sphere", 1.5f}, {"capsule", 1.2f}};
    float x = 0.0f;
    for (const ObstacleCase& c : cases) {
        x += 100.0f;
        BoxCollider& floor = Box("Floor", {x, -0.5f, 0.0f}, {10.0f, 1.0f, 40.0f});
        Collider* obstacle = nullptr;
        // The name picks the shape as well as labelling failures, and a name other than these two
        // builds a capsule.
        if (std::string(c.name) == "box") {
            obstacle = &Box("Obstacle", {x, 1.5f, 2.5f}, {4.0f, 3.0f, 1.0f});
        } else if (std::string(c.name) == "sphere") {
            auto& sphere = Solid<SphereCollider>("Obstacle", {x, 1.0f, 3.0f});
            sphere.SetRadius(1.0f);
            obstacle = &sphere;
        } else {
            auto& capsule = Solid<CapsuleCollider>("Obstacle", {x, 1.5f, 2.0f});
            capsule.SetRadius(0.3f);
            capsule.SetHeight(3.0f);
            obstacle = &capsule;
        }
        CharacterController& hero = Hero({x, 0.0f, 0.0f});
        Walk(hero, Vec3(0.0f), 0.2f);

        std::vector<ControllerHit> hits;
        std::vector<std::size_t> hitsPerMove;
        // Added after settling, so just the moves below are recorded. The listener holds a
        // reference to hits, which lives for one case; the hero is switched off before hits goes
        // away.
        hero.AddHitListener([&hits](const ControllerHit& hit) { hits.push_back(hit); });
        for (int frame = 0; frame < 100; ++frame) {
            const std::size_t before = hits.size();
            // Gravity is part of each move, so floor and obstacle are both met in the same Move.
            // The hundred moves ask for 4 units along z, more than enough to reach each obstacle.
            hero.Move(Vec3(0.0f, -9.81f, 2.0f) * 0.02f);
            hitsPerMove.push_back(hits.size() - before);
        }
        EXPECT_NEAR(Feet(hero).z, c.stopAt, 0.01f) << c.name;
        EXPECT_TRUE(HasFlag(hero.LastCollisionFlags(), CollisionFlags::Sides)) << c.name;
        EXPECT_TRUE(HasFlag(hero.LastCollisionFlags(), CollisionFlags::Below)) << c.name;
        // Two is the floor plus the obstacle. A move may touch the same collider several times
        // while sliding, but it has to report it once.
        EXPECT_LE(*std::max_element(hitsPerMove.begin(), hitsPerMove.end()), 2u)
            << c.name << ": once per collider and move";

        const ControllerHit& last = hits.back();
        EXPECT_EQ(last.controller, &hero);
        bool sawObstacle = false;
        bool sawFloor = false;
        for (const ControllerHit& hit : hits) {
            if (hit.collider == obstacle) {
                sawObstacle = true;
                EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f) << c.name << ": faces the controller";
                // The touching point lies one hero radius ahead of the axis, hence the 0.5.
                EXPECT_NEAR(hit.point.z, c.stopAt + 0.5f, 0.02f) << c.name << ": on the obstacle's surface";
            } else if (hit.collider == &floor) {
                sawFloor = true;
                EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << c.name;
                EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << c.name;
            }
            EXPECT_NEAR(glm::length(hit.moveDirection), 1.0f, 1e-4f);
            // The length is that of the whole move asked for, about 0.2, even for a hit that cut
            // the move short.
            EXPECT_NEAR(hit.moveLength, glm::length(Vec3(0.0f, -9.81f, 2.0f) * 0.02f), 1e-5f);
        }
        EXPECT_TRUE(sawObstacle) << c.name;
        EXPECT_TRUE(sawFloor) << c.name;
        hero.GetSceneObject().SetActive(false);
    }
}

// Has no behaviour of its own; it serves as a listener's owner that can be destroyed.
class Watcher : public Behaviour {};

TEST_F(CharacterControllerTest, ListenersMayUnsubscribeDestroyOrDisableDuringAHit) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Box("Wall", {0.0f, 1.0f, 1.0f}, {10.0f, 2.0f, 0.2f});
    CharacterController& hero = Hero({0.0f, 0.0f, 0.0f});
    Walk(hero, Vec3(0.0f), 0.2f);

    Watcher& watcher = *engine.ActiveScene().CreateObject("Watcher").AddBehaviour<Watcher>();
    int owned = 0;
    int second = 0;
    CharacterController::ListenerId secondId = 0;
    // The lambda reads secondId when it is called, so it can be added before the id exists. It has
    // to come first, as listeners are expected to run in the order they were added. On later moves
    // it removes the same id again, which must do no harm.
    hero.AddHitListener([&](const ControllerHit&) { hero.RemoveHitListener(secondId); }, nullptr);
    hero.AddHitListener([&owned](const ControllerHit&) { ++owned; }, &watcher);
    secondId = hero.AddHitListener([&second](const ControllerHit&) { ++second; });
    hero.Move({0.0f, -0.1f, 0.0f});
    EXPECT_EQ(owned, 1) << "the floor";
    EXPECT_EQ(second, 0) << "unsubscribed by an earlier listener of the same hit";

    watcher.Destroy();
    // Flushed by hand so that the watcher is really gone before the next move, without running a
    // frame.
    engine.FlushDestroyed();
    hero.Move({0.0f, -0.1f, 0.0f});
    EXPECT_EQ(owned, 1) << "its owner is gone";

    int afterDisable = 0;
    hero.AddHitListener([&](const ControllerHit&) { hero.SetEnabled(false); });
    hero.AddHitListener([&](const ControllerHit&) { ++afterDisable; });
    hero.Move({0.0f, -0.1f, 1.0f});  // floor and wall
    // Zero covers two things at once: the later listener is skipped for the hit that switched the
    // controller off, and the move's other hit is not reported either.
    EXPECT_EQ(afterDisable, 0) << "a controller switched off in a listener reports nothing more";
    EXPECT_FALSE(hero.IsInWorld());
}

TEST_F(CharacterControllerTest, ZeroNonFiniteAndInactiveMovesAreHarmless) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    CharacterController& hero = Hero({1.0f, 0.0f, 1.0f});
    Walk(hero, Vec3(0.0f), 0.2f);
    const Vec3 before = Feet(hero);

    // A zero move keeps the ground state instead of clearing it, and the exact comparison below
    // shows that it does not nudge the capsule either.
    EXPECT_TRUE(HasFlag(hero.Move(Vec3(0.0f)), CollisionFlags::Below));
    EXPECT_EQ(Feet(hero), before);
    EXPECT_TRUE(hero.IsGrounded()) << "standing still is still standing";

    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One NaN in a position would spread through every later sum, so such a move is refused whole:
    // the valid z of 1 is not applied, and each refusal logs a warning.
    hero.Move({nan, 0.0f, 1.0f});
    hero.Move({std::numeric_limits<float>::infinity(), 0.0f, 0.0f});
    EXPECT_EQ(Feet(hero), before);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    hero.SetEnabled(false);
    hero.Move({1.0f, 0.0f, 0.0f});
    hero.Move({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(Feet(hero), before);
    // The count runs on from the two above: both moves while disabled add just one warning between
    // them.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u) << "warned once";
}

TEST_F(CharacterControllerTest, IgnoresItsOwnObjectsCollidersAndIsSeenByTriggers) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 20.0f});
    CharacterController& hero = Hero({0.0f, 0.0f, 0.0f});
    SceneObject& sword = engine.ActiveScene().CreateObject("Sword", &hero.GetSceneObject());
    // The blade reaches from z = -0.1 to 0.9 while the capsule's front is at 0.5, so it sticks out
    // ahead and would stop the hero if it counted as an obstacle.
    sword.SetLocalPosition({0.0f, 1.0f, 0.4f});
    sword.AddBehaviour<BoxCollider>()->SetSize({0.1f, 0.1f, 1.0f});

    // Counts controllers only, because the sword's box passes into the zone as well and may raise
    // an event of its own.
    class Counter : public Behaviour {
    public:
        int enters = 0;

    protected:
        void OnTriggerEnter(Collider& other) override {
            if (dynamic_cast<CharacterController*>(&other) != nullptr) {
                ++enters;
            }
        }
    };
    BoxCollider& zone = Box("Zone", {0.0f, 1.0f, 2.5f}, {4.0f, 2.0f, 1.0f});
    // As a solid this box would stop the hero at z = 1.5; as a trigger it has to let him through
    // to 2.
    zone.SetTrigger(true);
    Counter& counter = *zone.GetSceneObject().AddBehaviour<Counter>();

    // Fifty moves of 0.04 give the full 2 units. The capsule's front enters the zone when the feet
    // pass z = 1.5 and stays inside to the end, so some dozen frames of overlap must still count
    // as one enter.
    for (int frame = 0; frame < 50; ++frame) {
        hero.Move(Vec3(0.0f, -9.81f, 2.0f) * 0.02f);
        engine.RunFrame(0.02f);
    }
    EXPECT_NEAR(Feet(hero).z, 2.0f, 0.01f) << "its own sword never blocks it";
    EXPECT_EQ(counter.enters, 1);
}

}  // namespace
}  // namespace tw
