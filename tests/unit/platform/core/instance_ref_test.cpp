// A component's hold on an instance of its engine's table: found on first use, and
// found again only once the one it holds is gone.

#include <gtest/gtest.h>

#include "platform/core/instances.h"
#include "recorder.h"

namespace furrow::coretest {
namespace {

class HeldService : public Component {};

class InstanceRefTest : public EngineTest {};

TEST_F(InstanceRefTest, FindsAServiceClaimedAfterItFirstLookedAndFollowsItsSuccessor) {
    InstanceRef<HeldService> held;
    EXPECT_EQ(held.get(engine.instances()), nullptr) << "nothing claimed yet";

    Object& firstObject = engine.createObject("First");
    HeldService& first = firstObject.addComponent<HeldService>();
    engine.instances().claim(&first);
    EXPECT_EQ(held.get(engine.instances()), &first);

    // A later copy is turned away while the first lives: the hold keeps the first.
    HeldService& second = engine.createObject("Second").addComponent<HeldService>();
    EXPECT_EQ(engine.instances().claim(&second), &first);
    EXPECT_EQ(held.get(engine.instances()), &first);

    engine.destroy(firstObject);
    steps(1);
    EXPECT_EQ(held.get(engine.instances()), nullptr) << "the one held is gone and none took its place";
    engine.instances().claim(&second);
    EXPECT_EQ(held.get(engine.instances()), &second);
}

}  // namespace
}  // namespace furrow::coretest
