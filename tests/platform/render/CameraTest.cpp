/*
 * Checks how the main camera is chosen and how a camera maps the world to its view and to pixels.
 * The fixture owns an engine whose active and persistent scenes hold the cameras that the tests
 * add. Selection goes through the static Camera::Main, which searches those scenes, while the
 * projection tests call the camera they have just placed and turned.
 */
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // Puts a Camera on a new object of the scene. It is main by default, so a test must opt out to
    // get one that Main passes over.
    Camera& AddCamera(Scene& scene, const std::string& name, bool isMain = true) {
        Camera* camera = scene.CreateObject(name).AddBehaviour<Camera>();
        camera->SetIsMain(isMain);
        return *camera;
    }

    // GoogleTest builds a new fixture for each test, so no camera carries over from one test to
    // the next.
    Engine engine;
};

TEST_F(CameraTest, MainIsTheFirstActiveEnabledMainCameraPersistentSceneFirst) {
    Scene& active = engine.ActiveScene();
    EXPECT_EQ(Camera::Main(), nullptr);

    // The three cameras ahead of Game each fail one condition: not main, component disabled,
    // object inactive. Second qualifies but was added later.
    AddCamera(active, "Minimap", false);
    AddCamera(active, "Disabled").SetEnabled(false);
    AddCamera(active, "Hidden").GetSceneObject().SetActive(false);
    Camera& game = AddCamera(active, "Game");
    AddCamera(active, "Second");
    EXPECT_EQ(Camera::Main(), &game);

    Camera& kept = AddCamera(engine.PersistentScene(), "Kept");
    EXPECT_EQ(Camera::Main(), &kept) << "the persistent scene is searched first";
    kept.GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &game);
}

struct ScreenPointCase {
    const char* what;
    Vec3 cameraPosition;
    Vec3 cameraForward;
    float fieldOfView;
    Vec2 screen;
    Vec3 world;
    Vec3 expected;  // x, y in pixels from the top-left, z in metres ahead
};

TEST_F(CameraTest, WorldToScreenPointPlacesPointsInTopLeftPixelsWithTheirDistance) {
    // The distance from (0, 5, -10) to the origin, about 11.18. That camera looks straight at the
    // origin, so depth and distance agree.
    const float diagonal = std::sqrt(125.0f);
    // The field of view is vertical: at 90 degrees and depth 10 the view reaches 10 up and down.
    // In the portrait case y = -5 is thus half-way down the lower half, 480 + 240 = 720. On the
    // wide screen the reach sideways is 20, so x = 10 lands at 100 + 50 = 150.
    const ScreenPointCase cases[] = {
        {"straight ahead", Vec3(0.0f), Vec3(0, 0, 1), 90.0f, Vec2(100, 100), Vec3(0, 0, 10),
         Vec3(50, 50, 10)},
        {"right edge", Vec3(0.0f), Vec3(0, 0, 1), 90.0f, Vec2(100, 100), Vec3(10, 0, 10), Vec3(100, 50, 10)},
        {"top edge", Vec3(0.0f), Vec3(0, 0, 1), 90.0f, Vec2(100, 100), Vec3(0, 10, 10), Vec3(50, 0, 10)},
        {"lower left", Vec3(0.0f), Vec3(0, 0, 1), 90.0f, Vec2(100, 100), Vec3(-5, -5, 10), Vec3(25, 75, 10)},
        {"wide screen", Vec3(0.0f), Vec3(0, 0, 1), 90.0f, Vec2(200, 100), Vec3(10, 0, 10), Vec3(150, 50, 10)},
        {"portrait", Vec3(0.0f), Vec3(0, 0, 1), 90.0f, Vec2(540, 960), Vec3(0, -5, 10), Vec3(270, 720, 10)},
        {"turned right", Vec3(0.0f), Vec3(1, 0, 0), 90.0f, Vec2(100, 100), Vec3(10, 0, -5), Vec3(75, 50, 10)},
        {"raised behind the road", Vec3(0, 5, -10), Vec3(0, -5, 10), 60.0f, Vec2(540, 960), Vec3(0.0f),
         Vec3(270, 480, diagonal)},
        {"behind", Vec3(0.0f), Vec3(0, 0, 1), 90.0f, Vec2(100, 100), Vec3(0, 0, -10), Vec3(50, 50, -10)},
    };
    for (const ScreenPointCase& test : cases) {
        // Cameras of earlier cases stay in the scene, which does not matter because the point is
        // projected by this one and not by Main.
        Camera& camera = AddCamera(engine.ActiveScene(), test.what);
        camera.SetFieldOfView(test.fieldOfView);
        camera.GetSceneObject().SetPosition(test.cameraPosition);
        camera.GetSceneObject().SetForward(test.cameraForward);
        const Vec3 screen = camera.WorldToScreenPoint(test.world, test.screen);
        EXPECT_NEAR(screen.x, test.expected.x, 1e-3f) << test.what;
        EXPECT_NEAR(screen.y, test.expected.y, 1e-3f) << test.what;
        EXPECT_NEAR(screen.z, test.expected.z, 1e-4f) << test.what;
    }
}

TEST_F(CameraTest, ViewMatrixPutsWhatIsAheadAtNegativeDepthAndKeepsRightAndUp) {
    Camera& camera = AddCamera(engine.ActiveScene(), "Camera");
    camera.GetSceneObject().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    camera.GetSceneObject().SetForward(Vec3(-1.0f, 0.0f, 0.0f));  // facing −x: its right is +z
    const Mat4 view = camera.ViewMatrix();
    EXPECT_LT(glm::length(Vec3(view * Vec4(1.0f, 2.0f, 3.0f, 1.0f))), 1e-5f) << "the eye is the origin";
    // Five units along the facing direction, hence z = -5 in view space; the next point lies two
    // units to the right and the last one unit up.
    const Vec3 ahead(view * Vec4(-4.0f, 2.0f, 3.0f, 1.0f));
    const Vec3 toTheRight(view * Vec4(1.0f, 2.0f, 5.0f, 1.0f));
    const Vec3 above(view * Vec4(1.0f, 3.0f, 3.0f, 1.0f));
    EXPECT_NEAR(ahead.z, -5.0f, 1e-5f);
    EXPECT_NEAR(toTheRight.x, 2.0f, 1e-5f);
    EXPECT_NEAR(above.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace tw
