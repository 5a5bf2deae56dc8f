// The rope kit: a chain of links hung between two bodies, drawn by its link
// meshes, whose end is tied to another body at run time.

#include <cmath>

#include "../physics/physics_fixture.h"
#include "platform/kits/rope.h"
#include "platform/render/mesh.h"

namespace furrow::physicstest {
namespace {

class RopeTest : public PhysicsTest {
protected:
    RopeTest() {
        ground(0);
        Object& post = boxBody("Post", {0, 3, 0}, {0.3f, 0.3f, 0.3f}, 1, &postBody);
        postBody->isKinematic = true;
        rope = &post.addComponent<Rope>();
        rope->linkCount = 10;
        rope->startAnchor = {0, -0.15f, 0};
        Object& calf = boxBody("Calf", {2, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, 20, &calfBody);
        calf.setTag("Enemy");
        rope->endBody = calfBody;
        rope->endAnchor = {0, 0.3f, 0};
    }

    // How far the rope's end is from a body's anchor point.
    float gapTo(const RigidBody& b, Vec3 anchor) const {
        return distance(rope->endPoint(), b.object().transformPoint(anchor));
    }

    RigidBody* postBody = nullptr;
    RigidBody* calfBody = nullptr;
    Rope* rope = nullptr;
};

TEST_F(RopeTest, TheLinksHangBetweenTheAnchorsAsDrawableChildren) {
    steps(200);
    ASSERT_EQ(rope->links(), 10u);
    for (std::size_t i = 0; i < rope->links(); ++i) {
        Object* l = rope->link(i);
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->isChildOf(&rope->object()));
        auto* mesh = l->getComponent<Mesh>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->shape, MeshShape::Capsule);
        EXPECT_NEAR(mesh->size.y, rope->linkLength(), 1e-5f);
    }
    // Joined end to end: each link's top meets the next link's bottom.
    for (std::size_t i = 0; i + 1 < rope->links(); ++i) {
        Vec3 top = rope->link(i)->transformPoint({0, rope->linkLength() / 2, 0});
        Vec3 bottom = rope->link(i + 1)->transformPoint({0, -rope->linkLength() / 2, 0});
        EXPECT_LT(distance(top, bottom), 0.02f) << i;
    }
    EXPECT_LT(distance(rope->link(0)->transformPoint({0, -rope->linkLength() / 2, 0}), rope->startPoint()),
              0.02f);
    EXPECT_LT(gapTo(*calfBody, {0, 0.3f, 0}), 0.02f);
    EXPECT_EQ(rope->linkPositions().size(), 10u);
    // It sags: the middle hangs below the line between the ends.
    Vec3 mid = rope->linkPositions()[5];
    Vec3 line = (rope->startPoint() + rope->endPoint()) * 0.5f;
    EXPECT_LT(mid.y, line.y);
}

TEST_F(RopeTest, TheEndTiedToAnotherBodyFollowsThatBodyAndLetsTheFirstGo) {
    steps(50);
    RigidBody* cowBody = nullptr;
    Object& cow = boxBody("Cow", {-2, 0.5f, 1}, {1, 1, 1}, 50, &cowBody);
    cow.setTag("Enemy");
    steps(10);
    rope->attachEnd(cowBody, {0, 0.5f, 0});
    steps(100);
    EXPECT_EQ(rope->endBody.get(), cowBody);
    EXPECT_EQ(rope->links(), 10u);
    EXPECT_LT(gapTo(*cowBody, {0, 0.5f, 0}), 0.03f);
    // The old links are gone, the new ones hang from the post to the cow.
    std::size_t children = 0;
    for (std::size_t i = 0; i < rope->object().childCount(); ++i)
        if (rope->object().child(i)->name().starts_with("Link")) ++children;
    EXPECT_EQ(children, 10u);

    // The calf is free now: moving it does not move the rope.
    Vec3 end = rope->endPoint();
    calfBody->object().setPosition({8, 1, 0});
    steps(20);
    EXPECT_LT(distance(rope->endPoint(), end), 0.05f);

    // Dragging the cow away pulls the rope's end along with it.
    cowBody->isKinematic = true;
    for (int i = 0; i < 25; ++i) {
        cow.translate({-0.02f, 0, 0});
        steps(1);
    }
    steps(20);
    EXPECT_LT(gapTo(*cowBody, {0, 0.5f, 0}), 0.05f);
    EXPECT_LT(rope->endPoint().x, -2.3f);
}

TEST_F(RopeTest, AnUntiedEndHangsStraightDown) {
    rope->endBody = nullptr;
    rope->freeLength = 2;
    steps(150);
    Vec3 end = rope->endPoint();
    EXPECT_NEAR(end.x, 0, 0.05f);
    EXPECT_NEAR(end.y, rope->startPoint().y - 2, 0.1f);
}

TEST_F(RopeTest, ARopeSwitchedOffTakesItsLinksAway) {
    steps(5);
    std::size_t bodies = physics().counts().dynamicBodies;
    rope->setEnabled(false);
    EXPECT_EQ(physics().counts().dynamicBodies, bodies - 10);
    EXPECT_EQ(rope->links(), 0u);
    rope->setEnabled(true);
    steps(1);
    EXPECT_EQ(rope->links(), 10u);
    EXPECT_EQ(physics().counts().dynamicBodies, bodies);
}

// Two heavy bodies floating free (no ground to grip) pulled apart by uneven pulls, with a
// light chain between them: how far apart its two anchors end up, against its length.
struct Stretch {
    float span, length;
};
class ChainPullTest : public PhysicsTest {
protected:
    Stretch pullApart(bool inextensible, float pull) {
        RigidBody *a = nullptr, *b = nullptr;
        boxBody("Sledge A", {-3, 0.5f, 5}, {1, 1, 1}, 2000, &a);
        boxBody("Sledge B", {3, 0.5f, 5}, {1, 1, 1}, 2000, &b);
        a->useGravity = b->useGravity = false;
        Object& holder = engine.createObject("Chain");
        Rope& chain = holder.addComponent<Rope>();
        chain.startBody = a;
        chain.startAnchor = {0.5f, 0, 0};
        chain.endBody = b;
        chain.endAnchor = {-0.5f, 0, 0};
        chain.linkCount = 10;
        chain.linkMass = 5;
        chain.slack = 1.02f;
        chain.inextensible = inextensible;
        steps(10);
        for (int i = 0; i < 150; ++i) {
            a->addForce({-pull, 0, 0});
            b->addForce({pull * 0.6f, 0, 0});  // the stronger side wins, so the chain carries the difference
            steps(1);
        }
        // The weaker sledge was dragged the stronger one's way.
        dragged = b->object().position().x - 3;
        return {distance(chain.endAnchorPoint(), chain.startPoint()), chain.length()};
    }
    float dragged = 0;
};

TEST_F(ChainPullTest, AnInextensibleChainHoldsTwoTonnesApartAndCarriesThePull) {
    Stretch held = pullApart(true, 20000);
    EXPECT_LT(held.span, held.length * 1.03f);
    EXPECT_GT(held.span, held.length * 0.9f) << "the chain is taut under the pull";
    EXPECT_LT(dragged, -1.f);
}

TEST_F(ChainPullTest, TheLinksAloneGiveWayUnderATractorsPull) {
    Stretch loose = pullApart(false, 20000);
    EXPECT_GT(loose.span, loose.length * 1.2f);
}

}  // namespace
}  // namespace furrow::physicstest
