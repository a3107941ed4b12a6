/*
 * Checks a pool that hands out components on clones of one template, all parented under a single
 * object. Each test drives Get and Put by hand and reads the result from the returned pointers,
 * the parent's child count and, for clones prepared in advance, the engine's TemplateStock. The
 * order is KeepAhead to state a target, FillAll to make the clones, then Get to take them.
 */
#include "core/PoolOfObjects.h"
#include "platform/assets/TemplateStock.h"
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
    // The new clone goes straight to the caller and never counts as idle.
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
    // One child means the destroyed clone is gone and a single replacement was made. The pointer a
    // dangles after the flush and must not be used, not even to compare with fresh, since an
    // address can be reused.
    EXPECT_EQ(parent.ChildCount(), 1u);

    LogCapture capture;
    PoolOfObjects<ParticleEffect> empty(TemplateRef<ParticleEffect>(), &parent);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(PoolOfObjectsTest, KeepsClonesMadeAheadUntilItHasMadeAsManyAsAskedAndGrowsByThem) {
    test::TestWorld world;
    SceneObject& parent = world.ActiveScene().CreateObject("FxParent");
    TemplateRef<ParticleEffect> blood = world.Template<ParticleEffect>("templates/blood.json");
    const SceneObject& prototype = *blood.Root();
    TemplateStock& stock = world.engine.Stock();
    PoolOfObjects<ParticleEffect> pool(blood, &parent);
    ParticleEffect* early = pool.Get();
    pool.Put(early);

    pool.KeepAhead(3);
    // The target counts clones made in total, not idle ones: 3 asked minus 1 already made leaves 2
    // wanted.
    EXPECT_EQ(stock.WantedCount(prototype), 2u) << "the clone made before counts";
    stock.FillAll();
    ASSERT_EQ(pool.Get(), early) << "an idle object still goes first";
    ParticleEffect* ahead = pool.Get();
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(stock.IdleCount(prototype), 1u) << "the pool grew by a clone made ahead";
    EXPECT_EQ(stock.WantedCount(prototype), 1u);
    EXPECT_TRUE(ahead->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(&ahead->GetSceneObject().Root(), &parent);

    // The pool has made 2 so far. The first of these calls takes the last clone in stock, making
    // 3, and the second finds none and clones directly, making 4.
    pool.Get();
    pool.Get();
    EXPECT_EQ(pool.MadeCount(), 4u);
    EXPECT_EQ(stock.WantedCount(prototype), 0u) << "past the count asked, the pool clones as it needs";
    EXPECT_EQ(stock.IdleCount(prototype), 0u);

    PoolOfObjects<ParticleEffect> other(blood, &parent);
    other.KeepAhead(5);
    stock.FillAll();
    other.KeepAhead(0);
    EXPECT_EQ(stock.IdleCount(prototype), 0u) << "stopping gives the clones made ahead up";
}

}  // namespace
}  // namespace tw
