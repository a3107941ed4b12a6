#include "platform/scene/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw {
namespace {

class Thing final : public Object {
public:
    std::string ObjectName() const override { return "Thing"; }
};

TEST(ObjectTest, AHandleToADestroyedObjectStaysEmptyWhenANewObjectTakesItsSlot) {
    auto first = std::make_unique<Thing>();
    const ObjectId firstId = first->Id();
    const Ref<Thing> firstRef(first.get());
    first.reset();

    // The table reuses the slot just freed: the new object lives where the old one did.
    auto second = std::make_unique<Thing>();
    ASSERT_EQ(second->Id().slot, firstId.slot) << "the fixture needs the slot reused";
    EXPECT_NE(second->Id().generation, firstId.generation);
    EXPECT_FALSE(firstRef) << "the old handle must not find the new object in its slot";
    EXPECT_EQ(firstRef.Get(), nullptr);
    EXPECT_EQ(Object::Find(firstId), nullptr);
    EXPECT_EQ(Ref<Thing>(second.get()).Get(), second.get());
}

}  // namespace
}  // namespace tw
