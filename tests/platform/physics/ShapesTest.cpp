/*
 * Checks the collision geometry in two stages. The first tests build bare shapes by hand and
 * compare the overlap and contact functions with answers that can be worked out on paper. The
 * later ones attach colliders to scene objects and check that their shapes follow the object's
 * world transform, that they enter and leave the physics world with their enabled and active
 * state, and that their fields survive loading from JSON and cloning. Those later tests share a
 * fixture that makes sure a physics world exists and the physics types are registered before any
 * test body runs.
 */
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Shapes.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// An absolute tolerance. The largest coordinate compared with it is 16, where neighbouring floats
// lie about 2e-6 apart, so it leaves room for rounding in rotations while still catching real
// errors.
constexpr float EPS = 1e-4f;

// Compares each component on its own, so a failure shows which axis is off. A failure is reported
// at the lines in here rather than at the call, so `what` has to identify the check. It does not
// stop the test.
void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, EPS) << what;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what;
    EXPECT_NEAR(actual.z, expected.z, EPS) << what;
}

// A turn about the y axis alone; a positive angle takes +z towards +x.
Quat Yaw(float degrees) {
    return Math::FromEulerDegrees({0.0f, degrees, 0.0f});
}

// One row of the overlap table. The shapes are held by value, so one box can serve in many rows,
// and `name` is what tells a failing row from the others.
struct OverlapCase {
    const char* name;
    WorldShape first;
    WorldShape second;
    bool overlaps;
};

TEST(ShapesTest, OverlapsOfEveryPairOfShapeKinds) {
    const Vec3 half(0.5f);
    // Spans -0.5 to 0.5 on each axis, so a face lies 0.5 from the origin, an edge about 0.707 and
    // a corner about 0.866. The distances in the rows below are chosen against these.
    const WorldShape unitBox = WorldShape::Box(Vec3(0.0f), Math::Identity(), half);
    // Exact touching counts as overlap: two spheres of radius 0.5 with centres 1 apart are
    // expected to meet. Many rows come in pairs just either side of the limit. The crossed
    // capsules have radii adding to 0.6 and axes 0.55 or 0.65 apart. The diagonal capsules pass
    // the box's vertical edge at 0.5 / √2 = 0.354 or 0.2 / √2 = 0.141, against a radius of 0.2.
    // The tilted box reaches 0.707 below its centre, so its lower edge is at 0.543 or 0.443,
    // against a top face at 0.5.
    const OverlapCase cases[] = {
        {"spheres touching", WorldShape::Sphere({0, 0, 0}, 0.5f), WorldShape::Sphere({1, 0, 0}, 0.5f), true},
        {"spheres apart", WorldShape::Sphere({0, 0, 0}, 0.5f), WorldShape::Sphere({1.01f, 0, 0}, 0.5f),
         false},
        {"sphere beside a capsule's middle", WorldShape::Sphere({0.9f, 0, 0}, 0.5f),
         WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), true},
        {"sphere above a capsule's cap", WorldShape::Sphere({0, 1.99f, 0}, 0.5f),
         WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), true},
        {"sphere past a capsule's cap, diagonally", WorldShape::Sphere({0.75f, 1.75f, 0}, 0.5f),
         WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), false},
        {"crossed capsules, close", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.3f),
         WorldShape::Capsule({0, 0.55f, -2}, {0, 0.55f, 2}, 0.3f), true},
        {"crossed capsules, apart", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.3f),
         WorldShape::Capsule({0, 0.65f, -2}, {0, 0.65f, 2}, 0.3f), false},
        {"parallel capsules end to end", WorldShape::Capsule({0, 0, 0}, {0, 1, 0}, 0.2f),
         WorldShape::Capsule({0, 1.45f, 0}, {0, 3, 0}, 0.2f), false},
        {"sphere near a box face", WorldShape::Sphere({0.95f, 0, 0}, 0.5f), unitBox, true},
        {"sphere by a box corner, inside the bounds only", WorldShape::Sphere({0.85f, 0.85f, 0.85f}, 0.5f),
         unitBox, false},
        {"sphere inside a box", WorldShape::Sphere({0.1f, 0, 0}, 0.1f), unitBox, true},
        {"capsule through a box, ends outside", WorldShape::Capsule({0, -3, 0}, {0, 3, 0}, 0.1f), unitBox,
         true},
        {"capsule standing on a box face", WorldShape::Capsule({0, 3, 0}, {0, 0.9f, 0}, 0.45f), unitBox,
         true},
        {"capsule hanging onto a box face", WorldShape::Capsule({0, 0.9f, 0}, {0, 3, 0}, 0.45f), unitBox,
         true},
        {"capsule lying on a box face", WorldShape::Capsule({-2, 0.9f, 0}, {2, 0.9f, 0}, 0.45f), unitBox,
         true},
        {"capsule along a box edge, just clear",
         WorldShape::Capsule({-2, 0.85f, 0.85f}, {2, 0.85f, 0.85f}, 0.45f), unitBox, false},
        {"capsule passing a box corner diagonally", WorldShape::Capsule({1.5f, 0, 0}, {0, 0, 1.5f}, 0.2f),
         unitBox, false},
        {"capsule grazing a box corner diagonally", WorldShape::Capsule({1.2f, 0, 0}, {0, 0, 1.2f}, 0.2f),
         unitBox, true},
        {"boxes overlapping", unitBox, WorldShape::Box({0.9f, 0.9f, 0}, Math::Identity(), half), true},
        {"boxes apart", unitBox, WorldShape::Box({1.1f, 0, 0}, Math::Identity(), half), false},
        {"turned box, bounds meet, box does not", unitBox, WorldShape::Box({1.1f, 0, 1.1f}, Yaw(45.0f), half),
         false},
        {"turned box, corner in", unitBox, WorldShape::Box({1.1f, 0, 0}, Yaw(45.0f), half), true},
        // Turned rods crossing one above the other: only the axis across both their edges separates them.
        {"turned crossed rods, just apart",
         WorldShape::Box({0, 0, 0}, Math::FromEulerDegrees({45.0f, 0, 0}), {2.0f, 0.1f, 0.1f}),
         WorldShape::Box({0, 0.3f, 0}, Math::FromEulerDegrees({0, 0, 45.0f}), {0.1f, 0.1f, 2.0f}), false},
        {"turned crossed rods, touching",
         WorldShape::Box({0, 0, 0}, Math::FromEulerDegrees({45.0f, 0, 0}), {2.0f, 0.1f, 0.1f}),
         WorldShape::Box({0, 0.25f, 0}, Math::FromEulerDegrees({0, 0, 45.0f}), {0.1f, 0.1f, 2.0f}), true},
        {"tilted box, its lower edge just above a box", unitBox,
         WorldShape::Box({0.0f, 1.25f, 0.0f}, Math::FromEulerDegrees({45.0f, 0.0f, 0.0f}),
                         Vec3(2.0f, 0.5f, 0.5f)),
         false},
        {"tilted box, its lower edge sunk into a box", unitBox,
         WorldShape::Box({0.0f, 1.15f, 0.0f}, Math::FromEulerDegrees({45.0f, 0.0f, 0.0f}),
                         Vec3(2.0f, 0.5f, 0.5f)),
         true},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(Overlaps(c.first, c.second), c.overlaps) << c.name;
        // The answer must not depend on argument order, so each pair is also asked with its shapes
        // swapped.
        EXPECT_EQ(Overlaps(c.second, c.first), c.overlaps) << c.name << " (the other way round)";
        // Checked in one direction only. Shapes that overlap must have overlapping bounds, or a
        // bounds test made first would lose real contacts. Bounds may meet while shapes do not:
        // the box turned 45° at (1.1, 0, 1.1) has bounds starting at 1.1 - 0.707 = 0.393, inside
        // the unit box's 0.5, yet it stays clear.
        if (c.overlaps) {
            EXPECT_TRUE(c.first.Bounds().Overlaps(c.second.Bounds()))
                << c.name << ": bounds must be conservative";
        }
    }
}

TEST(ShapesTest, RoundContactGivesTheGapThePointAndTheNormal) {
    // Centre -0.5 plus half height 0.5 puts the top face at y = 0, so heights below read directly
    // as distances from the floor.
    const WorldShape floor = WorldShape::Box({0, -0.5f, 0}, Math::Identity(), {5, 0.5f, 5});
    // The round shape is given as two segment ends and a radius. The lower end is 0.7 up, so the
    // gap is 0.7 - 0.5 = 0.2. The point lies on the box's surface and the normal points from the
    // box towards the round shape.
    const Contact above = RoundContact({0, 0.7f, 0}, {0, 2, 0}, 0.5f, floor);
    EXPECT_NEAR(above.separation, 0.2f, EPS);
    ExpectNear(above.normal, {0, 1, 0}, "above a floor");
    ExpectNear(above.point, {0, 0, 0}, "above a floor");

    // The segment itself is still outside the box and only the radius reaches in: 0.3 - 0.5 =
    // -0.2. Negative separation is penetration depth.
    const Contact sunk = RoundContact({1, 0.3f, 0}, {1, 2, 0}, 0.5f, floor);
    EXPECT_NEAR(sunk.separation, -0.2f, EPS);
    ExpectNear(sunk.normal, {0, 1, 0}, "sunk into a floor");

    // A segment reaching into the box leaves through the nearest face.
    const Contact deep = RoundContact({4.8f, -0.5f, 0}, {4.8f, -0.4f, 0}, 0.1f, floor);
    // The +x face is 0.2 away, while the top is at least 0.4 above the segment, so the way out is
    // sideways. The radius adds to the depth: -(0.2 + 0.1) = -0.3.
    ExpectNear(deep.normal, {1, 0, 0}, "deep inside near the +x face");
    EXPECT_NEAR(deep.separation, -0.3f, EPS);

    // The nearest box point is on the edge at (5, 0, 0), offset by (0.3, 0.4), which has length
    // 0.5. Less the radius this gives a separation of 0, and the normal is the slanted (0.6, 0.8,
    // 0) rather than a face normal.
    const Contact corner = RoundContact({5.3f, 0.4f, 0}, {5.3f, 2, 0}, 0.5f, floor);
    ExpectNear(corner.point, {5, 0, 0}, "by the top edge");
    ExpectNear(corner.normal, glm::normalize(Vec3(0.3f, 0.4f, 0)), "by the top edge");
    EXPECT_NEAR(corner.separation, 0.0f, EPS);
}

/* COLLIDERS IN THE SCENE */

class ColliderShapeTest : public ::testing::Test {
protected:
    ColliderShapeTest() {
        // The engine member is already built when this body runs, so a world it brought along is
        // seen here and a second one is not added.
        if (PhysicsWorld::Current() == nullptr) {
            engine.AddSystem(std::make_unique<PhysicsWorld>());
        }
        RegisterPhysicsTypes(TypeRegistry::Global());
    }
    Engine engine{THRONGWAY_TEST_DATA_DIR};
    // Must stay declared after `engine`: members are initialised in declaration order, and this
    // one calls into it.
    Scene& scene = engine.ActiveScene();
};

TEST_F(ColliderShapeTest, ShapesFollowTheObjectsWorldPoseAndScale) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Yaw(90.0f));  // local +z becomes world +x
    parent.SetLocalScale({2, 2, 2});
    SceneObject& child = scene.CreateObject("Child", &parent);
    // Multiplied by the parent's 2, the world scale is (2, 1, 6). The three different values show
    // which axis each collider takes its scale from.
    child.SetLocalScale({1, 0.5f, 3});

    auto& box = *child.AddBehaviour<BoxCollider>();
    box.SetSize({1, 2, 1});
    box.SetCenter({0, 0, 1});
    const WorldShape boxShape = box.Shape();
    ExpectNear(boxShape.center, {16, 0, 0}, "box centre: 1 local z × scale 3 × 2, turned onto +x");
    // Half of size (1, 2, 1) is (0.5, 1, 0.5); times the world scale (2, 1, 6) that is (1, 1, 3).
    // The sizes stay in the box's own axes, so the parent's turn does not swap them.
    ExpectNear(boxShape.halfExtents, {1, 1, 3}, "box half sizes scale per axis");
    ExpectNear(boxShape.axes[2], {1, 0, 0}, "box forward turned with the parent");

    auto& sphere = *child.AddBehaviour<SphereCollider>();
    sphere.SetRadius(0.5f);
    EXPECT_NEAR(sphere.Shape().radius, 3.0f, EPS) << "the largest of the world scales (6)";

    auto& capsule = *child.AddBehaviour<CapsuleCollider>();
    capsule.SetRadius(0.1f);
    capsule.SetHeight(4.0f);
    // The radius is 0.1 × 6 = 0.6. Height counts the caps, so the segment between the cap centres
    // is 4 - 2 × 0.6 = 2.8.
    const WorldShape capsuleShape = capsule.Shape();
    EXPECT_NEAR(capsuleShape.radius, 0.6f, EPS) << "radius by the larger scale across the axis (6)";
    EXPECT_NEAR(glm::distance(capsuleShape.a, capsuleShape.b), 4.0f - 1.2f, EPS)
        << "height 4 × y scale 1, caps off";

    // The caps alone need 1.2, so the segment length would be 1 - 1.2 = -0.2; it must stop at zero
    // instead of turning the ends round.
    capsule.SetHeight(1.0f);
    EXPECT_NEAR(glm::distance(capsule.Shape().a, capsule.Shape().b), 0.0f, EPS)
        << "shorter than its caps: a sphere";

    // Only the parent moves and the collider is not touched, so the shape has to come from the
    // current world pose. The turned offset of 6 along x is unchanged.
    parent.SetLocalPosition({0, 5, 0});
    ExpectNear(box.Shape().center, {6, 5, 0}, "moves with its parent");
}

TEST_F(ColliderShapeTest, CollidersJoinTheWorldWhileActiveAndEnabled) {
    PhysicsWorld& world = *PhysicsWorld::Current();
    // Later counts are compared with this one, so the test does not assume an empty world.
    const std::size_t before = world.ColliderCount();
    SceneObject& object = scene.CreateObject("Box");
    auto& box = *object.AddBehaviour<BoxCollider>();
    // Joining happens as the behaviour is added; no frame has run yet.
    EXPECT_TRUE(box.IsInWorld());
    EXPECT_EQ(world.ColliderCount(), before + 1);

    box.SetEnabled(false);
    EXPECT_FALSE(box.IsInWorld());
    box.SetEnabled(true);
    // The collider itself is enabled again by now, so this shows that an inactive object alone is
    // enough to take it out.
    object.SetActive(false);
    EXPECT_FALSE(box.IsInWorld());
    object.SetActive(true);
    EXPECT_TRUE(box.IsInWorld());

    scene.Destroy(object);
    // The count is read after the flush, so the check holds whether a destroyed object's colliders
    // leave at once or with the flush.
    engine.FlushDestroyed();
    EXPECT_EQ(world.ColliderCount(), before);
}

TEST_F(ColliderShapeTest, RegisteredFieldsLoadFromDataAndCloneWithTheObject) {
    RegisterPhysicsTypes(TypeRegistry::Global());  // a second call changes nothing
    const Json nodes = Json::parse(R"([{
        "name": "Zone",
        "components": [
            {"type": "BoxCollider", "_isTrigger": true, "_center": [0, 1, 0], "_size": [2, 3, 4]},
            {"type": "SphereCollider", "_radius": -1},
            {"type": "CapsuleCollider", "_radius": 0.25, "_height": 1.5, "_center": [0, 0.75, 0]},
            {"type": "CharacterController", "_radius": 0.4, "_height": 1.8, "_center": [0, 0.9, 0],
             "_stepOffset": 0.25, "_skinWidth": 0.05}
        ]
    }])");
    LoadErrors errors;
    // Has to exist before the load, since the clamping warning it looks for is written while
    // loading.
    LogCapture log;
    std::vector<SceneObject*> prototypes = engine.Assets().LoadPrototypes(nodes, "inline.json", "", errors);
    // Stops the test here on failure, because the first prototype is used below. The radius of -1
    // must not appear among the errors: it is corrected, not rejected.
    ASSERT_TRUE(errors.Empty()) << errors.Describe();
    ASSERT_EQ(prototypes.size(), 1u);
    EXPECT_TRUE(log.Contains("SphereCollider._radius")) << "a negative radius is clamped with a warning";

    SceneObject& zone = Instantiate(*prototypes[0]);
    const auto* box = zone.GetBehaviour<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->Center(), Vec3(0, 1, 0));
    EXPECT_EQ(box->Size(), Vec3(2, 3, 4));
    EXPECT_TRUE(box->IsInWorld()) << "the clone woke in the played scene";
    // The clamped value, 0 in place of -1, is what the clone carries.
    EXPECT_EQ(zone.GetBehaviour<SphereCollider>()->Radius(), 0.0f);
    EXPECT_EQ(zone.GetBehaviour<CapsuleCollider>()->Height(), 1.5f);
    // The data gives this collider no `_isTrigger`, so it keeps the default of being solid, even
    // though the box on the same object is a trigger.
    EXPECT_FALSE(zone.GetBehaviour<CapsuleCollider>()->IsTrigger());
    const auto* controller = zone.GetBehaviour<CharacterController>();
    ASSERT_NE(controller, nullptr);
    // Compared without tolerance because nothing is calculated on the way: 0.4 in the data must
    // come out as the same float as the literal.
    EXPECT_EQ(controller->Radius(), 0.4f);
    EXPECT_EQ(controller->Height(), 1.8f);
    EXPECT_EQ(controller->Center(), Vec3(0, 0.9f, 0));
    EXPECT_EQ(controller->StepOffset(), 0.25f);
    EXPECT_EQ(controller->SkinWidth(), 0.05f);
}

}  // namespace
}  // namespace tw
