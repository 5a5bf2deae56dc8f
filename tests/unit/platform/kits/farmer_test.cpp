// The walking farmer: the touch joystick feeding the movement axes, the
// character walking relative to the orbit camera, stopped by walls, falling to
// the ground and stepping onto low ledges; the camera following from behind.

#include <gmock/gmock.h>

#include <cmath>

#include "../physics/physics_fixture.h"
#include "platform/input/input.h"
#include "platform/kits/character_controller.h"
#include "platform/kits/joystick.h"
#include "platform/kits/orbit_camera.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace furrow::physicstest {
namespace {

using ::testing::ElementsAre;

class FarmerTest : public PhysicsTest {
protected:
    FarmerTest() {
        ground(0);
        Object& f = engine.createObject("Farmer");
        f.setTag("Farmer");
        auto& look = engine.createObject("Body", &f).addComponent<Mesh>();
        look.shape = MeshShape::Capsule;
        look.size = {0.6f, 1.8f, 0.6f};
        engine.find("Farmer/Body")->setLocalPosition({0, 0.9f, 0});
        farmer = &f;
        character = &f.addComponent<CharacterController>();

        Object& cam = engine.createObject("Main Camera");
        cam.addComponent<Camera>();
        orbit = &cam.addComponent<OrbitCamera>();
        orbit->target = &f;
        camera = &cam;
        character->view = &cam;

        joystick = &engine.createObject("Joystick").addComponent<Joystick>();
        steps(5);
    }

    Object* farmer = nullptr;
    CharacterController* character = nullptr;
    Object* camera = nullptr;
    OrbitCamera* orbit = nullptr;
    Joystick* joystick = nullptr;
};

TEST_F(FarmerTest, TheFarmerHasACapsuleBodyAndStandsOnTheGround) {
    EXPECT_EQ(farmer->tag(), "Farmer");
    auto* body = farmer->getComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    ASSERT_NE(farmer->getComponent<CapsuleCollider>(), nullptr);
    EXPECT_TRUE(character->grounded());
    EXPECT_NEAR(farmer->position().y, 0, 0.03f);
}

TEST_F(FarmerTest, TheJoystickFeedsTheAxesWhileHeldAndClearsThemOnRelease) {
    joystick->pointerDown();
    joystick->setDrag({0.3f, 0.4f});
    EXPECT_FLOAT_EQ(engine.input().axis("Horizontal"), 0.3f);
    EXPECT_FLOAT_EQ(engine.input().axis("Vertical"), 0.4f);
    // Beyond the rim it reads full deflection in the same direction.
    joystick->setDrag({3, 4});
    EXPECT_NEAR(engine.input().axis("Horizontal"), 0.6f, 1e-5f);
    EXPECT_NEAR(engine.input().axis("Vertical"), 0.8f, 1e-5f);
    // Inside the dead zone it reads centred.
    joystick->setDrag({0.05f, 0});
    EXPECT_EQ(engine.input().axis("Horizontal"), 0);
    joystick->pointerUp();
    EXPECT_FALSE(joystick->held());
    // Released: the keys drive the axes again.
    engine.input().pressKey(Key::D);
    steps(1);
    EXPECT_EQ(engine.input().axis("Horizontal"), 1);
}

TEST_F(FarmerTest, JoystickForwardWalksTheFarmerAtWalkingSpeedUntilAWallStopsHim) {
    staticBox("Wall", {0, 1.5f, 6}, {10, 3, 0.5f});
    joystick->pointerDown();
    joystick->pointerMove({0, 1});
    engine.run(1, 0.02);
    // Facing +z with the camera behind: forward is +z, at 2.5 m/s.
    EXPECT_NEAR(farmer->position().z, character->walkSpeed * 1, 0.1f);
    EXPECT_NEAR(farmer->position().x, 0, 0.01f);
    EXPECT_NEAR(character->velocity().z, character->walkSpeed, 0.05f);
    engine.run(4, 0.02);
    // The wall's face is at z 5.75; the capsule's radius keeps him off it.
    EXPECT_LT(farmer->position().z, 5.75f - character->radius + 0.001f);
    EXPECT_GT(farmer->position().z, 5.75f - character->radius - 0.05f);
    EXPECT_NEAR(farmer->position().y, 0, 0.03f);
    joystick->pointerUp();
    Vec3 at = farmer->position();
    engine.run(1, 0.02);
    EXPECT_LT(distance(farmer->position(), at), 0.01f);
}

TEST_F(FarmerTest, WalkingIntoAWallAtAnAngleSlidesAlongIt) {
    orbit->followHeading = false;
    staticBox("Wall", {0, 1.5f, 3}, {20, 3, 0.5f});
    joystick->setDrag({0.7071f, 0.7071f});
    engine.run(3, 0.02);
    EXPECT_LT(farmer->position().z, 2.75f - character->radius + 0.001f);
    // Along the wall he keeps the sideways part of his walk: 3 s at 2.5 * 0.707 m/s.
    EXPECT_NEAR(farmer->position().x, 5.3f, 0.3f);
}

TEST_F(FarmerTest, WalkingIsRelativeToTheCameraHeading) {
    orbit->followHeading = false;
    orbit->yaw = 90;  // looking along +x
    steps(1);
    joystick->setDrag({0, 1});
    engine.run(1, 0.02);
    EXPECT_NEAR(farmer->position().x, 2.5f, 0.1f);
    EXPECT_NEAR(farmer->position().z, 0, 0.02f);
    // He turns to face where he walks.
    EXPECT_GT(farmer->forward().x, 0.99f);
    joystick->setDrag({1, 0});  // camera right is -z
    engine.run(1, 0.02);
    EXPECT_NEAR(farmer->position().z, -2.5f, 0.1f);
}

TEST_F(FarmerTest, HeFallsToTheGroundAndStepsOntoLowLedgesButNotHighOnes) {
    farmer->setPosition({0, 3, 0});
    engine.run(1.5, 0.02);
    EXPECT_TRUE(character->grounded());
    EXPECT_NEAR(farmer->position().y, 0, 0.03f);

    staticBox("Kerb", {0, 0.1f, 3}, {4, 0.2f, 2});
    staticBox("Wall", {0, 0.5f, 8}, {4, 1, 2});
    joystick->setDrag({0, 1});
    engine.run(1.6, 0.02);
    EXPECT_NEAR(farmer->position().y, 0.2f, 0.03f);  // on the kerb
    engine.run(3, 0.02);
    EXPECT_LT(farmer->position().z, 7 - character->radius + 0.001f);  // stopped by the 1 m wall
    EXPECT_LT(farmer->position().y, 0.25f);
}

TEST_F(FarmerTest, AZoneSeesTheFarmerByHisTag) {
    TriggerLog* log = nullptr;
    zone("Barn", {0, 1, 4}, {4, 2, 2}, &log);
    joystick->setDrag({0, 1});
    engine.run(1.6, 0.02);
    joystick->pointerUp();
    EXPECT_THAT(log->lines, ElementsAre("enter:Farmer"));
    joystick->setDrag({0, -1});
    engine.run(3, 0.02);
    EXPECT_THAT(log->lines, ElementsAre("enter:Farmer", "exit:Farmer"));
}

TEST_F(FarmerTest, TheOrbitCameraFollowsFromBehindAndAbove) {
    orbit->distance = 5;
    orbit->height = 2.5f;
    orbit->yaw = 90;  // looking at him from his left
    character->readsInput = false;
    for (int i = 0; i < 200; ++i) {
        character->move({0, 0, 0.05f});  // walking along +z, facing it
        engine.run(0.02, 0.02);
    }
    engine.run(2, 0.02);
    Vec3 rel = camera->position() - farmer->position();
    Vec3 flat{rel.x, 0, rel.z};
    EXPECT_NEAR(flat.length(), 5, 0.1f);
    EXPECT_NEAR(rel.y, 2.5f, 0.05f);
    // It swung round behind him as he walked.
    Vec3 f = farmer->forward();
    EXPECT_LT(dot(flat.normalized(), Vec3{f.x, 0, f.z}.normalized()), -0.99f);
    EXPECT_NEAR(std::remainder(orbit->yaw, 360.f), 0, 1.f);
    Vec3 toHim = (farmer->position() + Vec3{0, orbit->lookHeight, 0} - camera->position()).normalized();
    EXPECT_GT(dot(camera->forward(), toHim), 0.999f);
}

TEST_F(FarmerTest, AWallBehindTheFarmerPullsTheCameraIn) {
    orbit->followHeading = false;
    staticBox("Barn wall", {0, 2, -3}, {10, 4, 0.5f});
    orbit->snap();
    EXPECT_GT(camera->position().z, -2.75f);
    EXPECT_LT(camera->position().z, 0.f);
}

}  // namespace
}  // namespace furrow::physicstest
