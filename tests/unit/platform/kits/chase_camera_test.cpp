// The chase camera against the world: it never ends inside a solid between it and
// the vehicle, passes through the vehicle and what it tows, and eases back out.

#include <functional>

#include "chase_rig.h"
#include "platform/physics/fixed_joint.h"

namespace furrow::physicstest {
namespace {

// Places solids between a vehicle and its chase camera, steps the world and measures where the
// camera ends up. Positions are judged along the straight line from the point looked at to the
// wanted spot: reach() gives the distance along it and onTheLine() the direction. One set of cases
// checks which objects stop the camera, and a longer test follows it over time as an obstacle
// comes and goes. The constructor's settings and the two constants describe the same line and have
// to change together.
class ChaseCameraTest : public ChaseRig {
public:
    // The camera looks at (0, 2, 0) and wants to stand at (0, 4, -8).
    ChaseCameraTest() {
        // These give the points above with the vehicle at height 1: it looks at 1 + 1 = 2 and
        // stands at 1 + 3 = 4, 8 behind.
        chase->distance = 8;
        chase->height = 3;
        chase->lookHeight = 1;
    }

    Vec3 eye() const { return chase->object().position(); }
    // Public, like kSpot, because the free functions below use them.
    static constexpr Vec3 kLook{0, 2, 0};
    static constexpr Vec3 kSpot{0, 4, -8};
};

// How far the eye stands from the point looked at, and whether it is still on the line to its spot.
float reach(Vec3 eye) {
    return (eye - ChaseCameraTest::kLook).length();
}
bool onTheLine(Vec3 eye) {
    Vec3 want = (ChaseCameraTest::kSpot - ChaseCameraTest::kLook).normalized();
    return dot((eye - ChaseCameraTest::kLook).normalized(), want) > 0.999f;
}

struct InTheWay {
    const char* label;
    // Called from the test body, once the rig exists, so a case can attach its object to the
    // tractor.
    std::function<void(ChaseCameraTest&, Engine&)> build;
    bool blocks;  // false: the camera sees through it
};

class ChaseCameraInTheWay : public ChaseCameraTest, public ::testing::WithParamInterface<InTheWay> {};

TEST_P(ChaseCameraInTheWay, StopsInFrontOfSolidsAndSeesThroughItsOwnRig) {
    const InTheWay& c = GetParam();
    c.build(*this, engine);
    // The obstacle is already there before the first step, so this checks where the camera
    // settles, not how it moves.
    steps(2);
    // The square root of 2 * 2 + 8 * 8, about 8.25.
    float full = (kSpot - kLook).length();
    EXPECT_TRUE(onTheLine(eye())) << c.label;
    if (c.blocks) {
        // A whole unit short of the spot, so a small wobble can't pass for being blocked.
        EXPECT_LT(reach(eye()), full - 1) << c.label;
        // Tests a small ball around the eye, not just a point, so the camera also has to keep a
        // little clear of the surface.
        Object* inside = physics().solidAt(eye(), 0.2f);
        EXPECT_EQ(inside, nullptr) << c.label << ": the eye is inside " << (inside ? inside->name() : "");
    } else {
        EXPECT_NEAR(reach(eye()), full, 1e-3f) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ChaseCameraInTheWay,
                         ::testing::Values(InTheWay{"a hay bale where the eye would be",
                                                    [](ChaseCameraTest&, Engine& e) {
                                                        Object& o = e.createObject("Bale");
                                                        // The box spans z from -7.8 to -5.8. The line meets
                                                        // its near face at z -5.8 and height 3.45, about 6
                                                        // from the point looked at.
                                                        o.setPosition({0, 3.6f, -6.8f});
                                                        o.addComponent<BoxCollider>().size = {2, 2, 2};
                                                    },
                                                    true},
                                           InTheWay{"a tree's crown across the line",
                                                    [](ChaseCameraTest&, Engine& e) {
                                                        Object& o = e.createObject("Crown");
                                                        // Half a unit to the side of the line, well within
                                                        // the radius of 1.5, so the camera has to stop for a
                                                        // solid it doesn't meet head on.
                                                        o.setPosition({0.5f, 3.2f, -4.5f});
                                                        o.addComponent<SphereCollider>().radius = 1.5f;
                                                    },
                                                    true},
                                           InTheWay{"a cow standing behind",
                                                    [](ChaseCameraTest&, Engine& e) {
                                                        Object& o = e.createObject("Cow");
                                                        o.setPosition({0, 2.8f, -5});
                                                        auto& b = o.addComponent<RigidBody>();
                                                        // Gravity doesn't move a kinematic body, so the cow
                                                        // stays across the line while the world steps.
                                                        b.isKinematic = true;
                                                        o.addComponent<BoxCollider>().size = {2, 2, 1};
                                                    },
                                                    true},
                                           InTheWay{
                                               "a sheep on the animal layer, its capsule across the line",
                                               [](ChaseCameraTest&, Engine& e) {
                                                   Object& o = e.createObject("Sheep");
                                                   o.setPosition({0, 2.2f, -4});
                                                   auto& b = o.addComponent<RigidBody>();
                                                   b.isKinematic = true;
                                                   // Solids on a layer of their own have to block as
                                                   // well, not only those on the default one.
                                                   b.layer = BodyLayer::Animal;
                                                   auto& c = o.addComponent<CapsuleCollider>();
                                                   c.radius = 0.6f;
                                                   c.height = 1.5f;
                                               },
                                               true},
                                           InTheWay{"the plough hitched to the tractor",
                                                    [](ChaseCameraTest& test, Engine& e) {
                                                        Object& o = e.createObject("Plough");
                                                        o.setPosition({0, 2.6f, -4});
                                                        auto& b = o.addComponent<RigidBody>();
                                                        b.useGravity = false;
                                                        o.addComponent<BoxCollider>().size = {3, 2, 2};
                                                        // This joint makes the plough part of the rig. The
                                                        // cow and the sheep have bodies too, but nothing
                                                        // ties them to the tractor, so they block.
                                                        o.addComponent<FixedJoint>().connectedBody =
                                                            test.tractorBody;
                                                    },
                                                    false},
                                           InTheWay{"the tractor's own rear collider",
                                                    [](ChaseCameraTest& test, Engine& e) {
                                                        Object& o = e.createObject("BackCol");
                                                        // Being a child of the tractor is enough here: the
                                                        // collider has no body or joint of its own. At z -3
                                                        // the line passes at height 2.75, inside this box.
                                                        o.setParent(test.tractor);
                                                        o.setPosition({0, 2.6f, -3});
                                                        o.addComponent<BoxCollider>().size = {2, 2, 3};
                                                    },
                                                    false}));

TEST_F(ChaseCameraTest, PullsInAtOnceAndEasesBackOutOnceTheWayIsClear) {
    steps(2);
    float full = (kSpot - kLook).length();
    // Without a camera at its full distance first, the later comparisons would mean nothing, so
    // the test ends here if it isn't.
    ASSERT_NEAR(reach(eye()), full, 1e-3f);
    Object& bale = staticBox("Bale", {0, 3.6f, -6.8f}, {2, 2, 2});
    // A single step, so easing inwards over several frames would fail: the camera would spend that
    // time inside the bale.
    steps(1);
    // The very next frame: in front of the bale.
    float in = reach(eye());
    EXPECT_LT(in, full - 1);
    EXPECT_EQ(physics().solidAt(eye(), 0.2f), nullptr);
    steps(50);
    EXPECT_NEAR(reach(eye()), in, 1e-3f);  // it stays there while the bale does
    // Takes the bale out of the way without destroying it.
    bale.setActive(false);
    // Out again smoothly: a little each frame, never jumping, until it is back on its spot.
    float last = in;
    steps(1);
    EXPECT_GT(reach(eye()), last);
    // At least one unit has to be regained, so a camera that snapped back to its spot would go
    // well over 0.25 in this step.
    EXPECT_LT(reach(eye()) - last, 0.25f);
    for (int frame = 0; frame < 50; ++frame) {
        last = reach(eye());
        steps(1);
        // The small slack is for float rounding; a real step back towards the vehicle fails.
        EXPECT_GE(reach(eye()), last - 1e-5f) << "frame " << frame;
        EXPECT_LT(reach(eye()) - last, 0.25f) << "frame " << frame;
    }
    // Gives the easing time to run out. The tolerance is wider than the 1e-3 at the start because
    // the last bit of the way may close slowly.
    steps(250);
    EXPECT_NEAR(reach(eye()), full, 0.01f);
    EXPECT_TRUE(onTheLine(eye()));
}

}  // namespace
}  // namespace furrow::physicstest
