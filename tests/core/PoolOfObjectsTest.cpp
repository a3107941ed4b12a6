#include "core/PoolOfObjects.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleEffect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(PoolOfObjectsTest, GrowsByOneCloneWhenEmptyAndHandsOutOldestReturnedFirst) {
    test::TestWorld world;
    SceneObject& parent = world.ActiveScene().CreateObject("FxParent");
    PoolOfObjects<ParticleEffect> pool(world.Template<ParticleEffect>("templates/blood.json"), &parent);

    ParticleEffect* a = pool.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool.IdleCount(), 0u);
    EXPECT_EQ(&a->GetSceneObject().Root(), &parent);
    ParticleEffect* b = pool.Get();
    EXPECT_NE(a, b) << "two gets without a put are two clones";
    EXPECT_EQ(parent.ChildCount(), 2u);

    a->GetSceneObject().SetActive(false);
    a->GetSceneObject().SetLocalPosition({1.0f, 2.0f, 3.0f});
    pool.Put(a);
    pool.Put(b);
    EXPECT_FALSE(a->GetSceneObject().ActiveSelf()) << "put leaves the object as the caller left it";
    EXPECT_EQ(a->GetSceneObject().LocalPosition(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(parent.ChildCount(), 2u) << "reuse clones nothing";
}

TEST(PoolOfObjectsTest, ObjectsDestroyedWhileIdleAreSkippedAndATemplateWithoutTheTypeGivesNothing) {
    test::TestWorld world;
    SceneObject& parent = world.ActiveScene().CreateObject("FxParent");
    PoolOfObjects<ParticleEffect> pool(world.Template<ParticleEffect>("templates/blood.json"), &parent);
    ParticleEffect* a = pool.Get();
    pool.Put(a);
    world.ActiveScene().Destroy(a->GetSceneObject());
    world.engine.FlushDestroyed();
    ParticleEffect* fresh = pool.Get();
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(parent.ChildCount(), 1u);

    LogCapture capture;
    PoolOfObjects<ParticleEffect> empty(TemplateRef<ParticleEffect>(), &parent);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace tw
