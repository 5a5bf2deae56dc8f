// Bodies, colliders and triggers made from a scene file by name, with their fields.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "physics_fixture.h"
#include "platform/kits/character_controller.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/joystick.h"
#include "platform/kits/pedal_control.h"
#include "platform/kits/rope.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/fixed_joint.h"
#include "platform/scene/scene_build.h"

namespace furrow::physicstest {
namespace {

namespace fs = std::filesystem;

// Writes two scene files into a temporary folder, has an engine build one of them per test,
// compares the loaded fields with the text, then runs frames to see the components act together.
// Both tests keep the same order: parse, step, finish, place, and only then look objects up by
// name. References in the JSON, whether a plain name such as Tractor or a path beginning with ./,
// are checked after the build as pointers to live objects or components. The final check in both
// is that the engine logged no errors during the run.
const char* kKits = R"({"objects": [
  {"name": "Ground", "components": [{"type": "GroundCollider"}]},
  {"name": "Tractor", "tag": "Tractor", "position": [0, 0.2, 0], "components": [
    {"type": "RigidBody", "fields": {"mass": 1200}},
    {"type": "BoxCollider", "fields": {"size": [1.6, 0.8, 3.2], "center": [0, 1, 0]}},
    {"type": "VehicleController", "fields": {"engineTorque": 2000, "maxSpeed": 5, "permanentThrottle": true,
      "centerOfMass": "./CenterOfMass",
      "wheels": [{"object": "./FL", "steers": true, "drives": false, "radius": 0.45},
                 {"object": "./FR", "steers": true, "drives": false, "radius": 0.45},
                 {"object": "./RL", "handbrake": true, "radius": 0.45},
                 {"object": "./RR", "handbrake": true, "radius": 0.45}]}}],
    "children": [{"name": "CenterOfMass", "position": [0, 0.5, 0]},
                 {"name": "FL", "position": [-0.85, 0.45, 1.2]}, {"name": "FR", "position": [0.85, 0.45, 1.2]},
                 {"name": "RL", "position": [-0.85, 0.45, -1.2]}, {"name": "RR", "position": [0.85, 0.45, -1.2]}]},
  {"name": "Main Camera", "components": [{"type": "ChaseCamera", "fields": {"distance": 6, "height": 2}}]},
  {"name": "Canvas", "children": [
    {"name": "Gas", "components": [{"type": "PedalControl"}]},
    {"name": "Joystick", "components": [{"type": "Joystick", "fields": {"deadZone": 0.2}}]}]},
  {"name": "Farmer", "tag": "Farmer", "position": [10, 0, 0], "components": [
    {"type": "CharacterController", "fields": {"walkSpeed": 3, "view": "Main Camera"}}]},
  {"name": "Post", "position": [-10, 3, 0], "components": [
    {"type": "RigidBody", "fields": {"isKinematic": true}}, {"type": "SphereCollider", "fields": {"radius": 0.2}},
    {"type": "Rope", "fields": {"linkCount": 5, "endBody": "Tractor", "endAnchor": [0, 1, -1.6]}}]}
]})";

// Start heights and sizes decide where things rest. The tractor's box is 1 high with its centre at
// 0.5, so its underside is at the object's origin and it settles at y 0. The cow's capsule has
// direction 2 and lies on its side, so it rests at its radius, 0.4, and not at half its height.
const char* kYard = R"({"objects": [
  {"name": "Ground", "components": [{"type": "GroundCollider", "fields": {"friction": 0.8}}]},
  {"name": "Tractor", "tag": "Tractor", "position": [0, 2, 0], "components": [
    {"type": "RigidBody", "fields": {"mass": 1200, "drag": 5, "angularDrag": 0.2, "isKinematic": false,
      "useGravity": true, "freezeRotationX": true, "freezeRotationY": false, "freezeRotationZ": true,
      "centerOfMass": [0, 0.3, 0]}},
    {"type": "BoxCollider", "fields": {"size": [1.5, 1, 3], "center": [0, 0.5, 0]}}]},
  {"name": "Field", "tag": "Field", "components": [
    {"type": "BoxTrigger", "fields": {"size": [10, 4, 10], "center": [0, 2, 0]}}]},
  {"name": "Ball", "position": [5, 3, 0], "components": [
    {"type": "RigidBody", "fields": {"mass": 2}}, {"type": "SphereCollider", "fields": {"radius": 0.3}}]},
  {"name": "Cow", "tag": "Enemy", "position": [-5, 3, 0], "components": [
    {"type": "RigidBody"},
    {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.6, "direction": 2}}]},
  {"name": "Plough", "position": [0, 2.5, -3], "components": [
    {"type": "RigidBody", "fields": {"mass": 100}}, {"type": "BoxCollider"},
    {"type": "FixedJoint", "fields": {"connectedBody": "Tractor", "breakForce": 0}}]}
]})";

class SceneComponentsTest : public PhysicsTest {
protected:
    // Runs while sceneEngine is being initialised, so it may use only members declared before that
    // one.
    EngineConfig contentConfig() const {
        EngineConfig c = quietConfig();
        c.contentDir = content_.path();
        return c;
    }
    const fs::path& dir() const { return content_.path(); }

    // Both members exist by the time this body runs, so the files appear in a folder the engine
    // already points to. Each ofstream is a temporary that closes, and so flushes, at the end of
    // its statement.
    SceneComponentsTest() {
        std::ofstream(dir() / "yard.json") << kYard;
        std::ofstream(dir() / "kits.json") << kKits;
    }

    // Must stay declared before sceneEngine: members are built in this order and destroyed in
    // reverse, so the folder object is there before the engine needs its path and outlives the
    // engine.
    testing::TempFolder content_{"furrow-physics-scene-"};
    Engine sceneEngine{contentConfig()};
};

TEST_F(SceneComponentsTest, TheComponentsComeFromTheFileWithTheirFieldsAndSimulate) {
    SceneBuild build(sceneEngine, "yard.json");
    ASSERT_TRUE(build.parse()) << build.errorText();
    // Nothing loops here, so the build has to be complete after this single call.
    ASSERT_TRUE(build.step(100));
    ASSERT_TRUE(build.finish()) << build.errorText();
    build.place();

    Object* tractor = sceneEngine.find("Tractor");
    ASSERT_NE(tractor, nullptr);
    auto* body = tractor->getComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass, 1200);
    EXPECT_EQ(body->drag, 5);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.2f);
    EXPECT_TRUE(body->freezeRotationX);
    EXPECT_FALSE(body->freezeRotationY);
    EXPECT_EQ(body->centerOfMass, (Vec3{0, 0.3f, 0}));
    EXPECT_EQ(tractor->getComponent<BoxCollider>()->size, (Vec3{1.5f, 1, 3}));
    auto* trigger = sceneEngine.find("Field")->getComponent<BoxTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_EQ(trigger->center, (Vec3{0, 2, 0}));
    EXPECT_EQ(sceneEngine.find("Cow")->getComponent<CapsuleCollider>()->direction, 2);
    // The file gives only the name Tractor; the joint must end up with that object's RigidBody,
    // not just the object.
    EXPECT_EQ(sceneEngine.find("Plough")->getComponent<FixedJoint>()->connectedBody.get(), body);

    // 150 frames of 0.02 s make 3 s, in which bodies dropped from 2 to 3 m have to come to rest.
    sceneEngine.runFrames(150, 0.02);
    PhysicsCounts n = physicsOf(sceneEngine).counts();
    // Tractor, Ball, Cow and Plough each carry a RigidBody; Ground has a collider without one and
    // is the single static.
    EXPECT_EQ(n.dynamicBodies, 4u);
    EXPECT_EQ(n.staticColliders, 1u);
    EXPECT_EQ(n.triggers, 1u);
    EXPECT_EQ(n.joints, 1u);
    // Resting on the ground: the tractor's box bottom, the ball's and the lying cow's radius.
    EXPECT_NEAR(tractor->position().y, 0, 0.03f);
    EXPECT_NEAR(sceneEngine.find("Ball")->position().y, 0.3f, 0.02f);
    EXPECT_NEAR(sceneEngine.find("Cow")->position().y, 0.4f, 0.02f);
    // The plough starts at 2.5 and the tractor at 2; the joint keeps that 0.5 between them as they
    // land.
    EXPECT_NEAR(sceneEngine.find("Plough")->position().y, 0.5f, 0.03f);
    EXPECT_EQ(errorCountOf(sceneEngine), 0u);
}

TEST_F(SceneComponentsTest, TheKitsComeFromTheFileAndWorkTogether) {
    SceneBuild build(sceneEngine, "kits.json");
    ASSERT_TRUE(build.parse()) << build.errorText();
    ASSERT_TRUE(build.step(100));
    ASSERT_TRUE(build.finish()) << build.errorText();
    build.place();
    Object* tractor = sceneEngine.find("Tractor");
    auto* vehicle = tractor->getComponent<VehicleController>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->wheels.size(), 4u);
    // The path ./FL is resolved from the object holding the controller, so it means the tractor's
    // own child.
    EXPECT_EQ(vehicle->wheels[0].object.get(), sceneEngine.find("Tractor/FL"));
    // The list keeps the file's order, which makes index 3 the RR wheel.
    EXPECT_TRUE(vehicle->wheels[3].handbrake);
    EXPECT_EQ(vehicle->engineTorque, 2000);
    // The scene sets no field on this PedalControl, so it has to arrive at Gas without being told.
    EXPECT_EQ(sceneEngine.find("Canvas/Gas")->getComponent<PedalControl>()->resolvedControl(),
              DriveControl::Gas);
    EXPECT_FLOAT_EQ(sceneEngine.find("Canvas/Joystick")->getComponent<Joystick>()->deadZone, 0.2f);
    auto* farmer = sceneEngine.find("Farmer")->getComponent<CharacterController>();
    EXPECT_EQ(farmer->walkSpeed, 3);
    EXPECT_EQ(farmer->view.get(), sceneEngine.find("Main Camera"));

    sceneEngine.runFrames(250, 0.02);
    // The RigidBody has no centre of mass in this scene; the value is the local position of the
    // CenterOfMass child named in the controller's fields.
    EXPECT_EQ(tractor->getComponent<RigidBody>()->centerOfMass, (Vec3{0, 0.5f, 0}));
    EXPECT_NEAR(vehicle->speed(), 5, 0.3f);  // permanent throttle up to its top speed
    Vec3 cam = sceneEngine.find("Main Camera")->position();
    // No target is given to the camera in the file, yet it must settle its height of 2 above the
    // tractor and, as the tractor drives towards +z, behind it at a smaller z.
    EXPECT_NEAR(cam.y - tractor->position().y, 2, 0.2f);
    EXPECT_LT(cam.z, tractor->position().z);
    EXPECT_EQ(sceneEngine.find("Post")->getComponent<Rope>()->links(), 5u);
    EXPECT_TRUE(farmer->grounded());
    EXPECT_EQ(errorCountOf(sceneEngine), 0u);
}

}  // namespace
}  // namespace furrow::physicstest
