#include "platform/assets/Instantiate.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

std::size_t DrawnInstances(const RenderFrame& frame) {
    std::size_t instances = 0;
    for (const DrawBin* bin : frame.bins) {
        instances += bin->instances.size();
    }
    return instances;
}

// What a frame destroys is gone from that frame's picture: a man replaced by another, or a level
// replayed, is never drawn together with what replaces it.
TEST(DestroyedBeforeDrawnTest, AnObjectDestroyedInAFrameIsNotDrawnInIt) {
    test::TestWorld world(THRONGWAY_DEFAULT_DATA_DIR);
    auto render = std::make_unique<RenderWorld>(std::make_unique<NullRenderBackend>(), nullptr);
    RenderWorld& renderWorld = *render;
    world.engine.AddSystem(std::move(render));
    const SceneObject& man = *world.Template("templates/men/player_blue.json").Root();
    SceneObject& leaving = Instantiate(man, Vec3(0.0f), Math::Identity());
    world.Frames(1);
    const std::size_t oneMan = DrawnInstances(renderWorld.LastFrame());
    ASSERT_GT(oneMan, 0u);

    world.engine.ActiveScene().Destroy(leaving);
    Instantiate(man, Vec3(0.0f), Math::Identity());
    world.Frames(1);
    EXPECT_EQ(DrawnInstances(renderWorld.LastFrame()), oneMan);
}

}  // namespace
}  // namespace tw
