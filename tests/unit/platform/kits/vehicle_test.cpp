// The driving kit: throttle, brake, steering and handbrake from the keyboard,
// gamepad axes and on-screen controls; engine torque, permanent throttle,
// parking, disabling; the active vehicle; reported presses; the chase camera.

#include <gmock/gmock.h>

#include <cmath>

#include "../physics/vehicle_fixture.h"
#include "platform/input/input.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/pedal_control.h"

namespace furrow::physicstest {
namespace {

using ::testing::ElementsAre;

// Puts tractors on flat ground, feeds them simulated keys, axes and on-screen pedals, and checks
// speed, pose and the input the controller reports. A typical test chooses a controller kind,
// settles a tractor, holds something, advances time and compares. Held keys and axes act through
// every later run until they are let go or cleared, so the order of press, run and release is part
// of each test. The ground is laid in the constructor, before any tractor is made.
class VehicleTest : public PhysicsTest {
protected:
    VehicleTest() { ground(0); }

    // Starts 0.2 above the resting height and lets the suspension take the weight, so that a test
    // measures driving and not the drop. A second tractor made afterwards needs its own 150 steps.
    Tractor settled(const std::string& name = "Tractor", Vec3 at = {0, 0.2f, 0}) {
        Tractor t = makeTractor(engine, name, at);
        steps(150);  // onto its wheels
        return t;
    }
    void hold(Key k) { engine.input().pressKey(k); }
    void let(Key k) { engine.input().releaseKey(k); }
    // Frames last 0.02 s, so run(0.02) is a single frame; loops below use that to look at the
    // vehicle after each one.
    void run(double seconds) { engine.run(seconds, 0.02); }

    // The object's name matters: unless its control is set explicitly, a pedal finds out what it
    // controls from that name.
    PedalControl& pedal(const std::string& name) {
        Object& o = engine.createObject(name);
        return o.addComponent<PedalControl>();
    }
};

TEST_F(VehicleTest, TheTractorSettlesOnItsWheelsWithTheCentreOfMassFromItsMarker) {
    Tractor t = settled();
    EXPECT_EQ(t.body->centerOfMass, (Vec3{0, 0.6f, 0}));
    Vec3 at = t.object->position();
    // More steps after settling tell real rest from slow creep: the tractor may shift by less than
    // 5 mm.
    steps(25);
    EXPECT_LT(distance(t.object->position(), at), 0.005f);
    EXPECT_GT(t.object->up().y, 0.999f);
    // The wheels sit on the ground: centres one radius up.
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
        EXPECT_NEAR(t.object->find(w)->position().y, 0.45f, 0.01f) << w;
    EXPECT_EQ(physics().counts().vehicles, 1u);
}

TEST_F(VehicleTest, KeyboardThrottleReachesSpeedAndTheBrakeStopsIt) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    // A low limit lets the tractor reach it well within four seconds, so the speed check measures
    // the limit and not the acceleration.
    t.controller->maxSpeed = 8;
    hold(Key::Up);
    run(4);
    EXPECT_NEAR(t.controller->speed(), 8, 0.3f);
    EXPECT_GT(t.object->position().z, 10.f);
    EXPECT_NEAR(t.object->position().x, 0, 0.05f);
    EXPECT_EQ(t.controller->input().throttle, 1);
    // The front wheels spin as it rolls.
    EXPECT_GT(std::fabs(t.object->find("WheelRL")->localRotation().x), 0.01f);

    let(Key::Up);
    hold(Key::Down);
    double stopped = -1;
    // Looks after each frame, for at most 200 frames or 4 s, and leaves at the first slow one.
    // Slow at i = 50 gives stopped = 1.0; if it never slows, stopped stays -1 and the assertion
    // below ends the test.
    for (int i = 0; i < 200 && stopped < 0; ++i) {
        run(0.02);
        if (t.controller->speed() < 0.3f) stopped = i * 0.02;
    }
    // The brake has to be let go here, because holding it at a standstill drives the tractor
    // backwards and would spoil the rest check that follows.
    let(Key::Down);
    ASSERT_GE(stopped, 0) << "still rolling at " << t.controller->speed();
    EXPECT_LT(stopped, 2.5);
    float z = t.object->position().z;
    run(2);
    EXPECT_NEAR(t.object->position().z, z, 0.3f);
    EXPECT_LT(std::fabs(t.controller->speed()), 0.1f);
}

TEST_F(VehicleTest, HoldingTheBrakeAtAStandstillReverses) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    hold(Key::S);
    run(2);
    EXPECT_LT(t.controller->speed(), -1.f);
    EXPECT_LT(t.object->position().z, -1.f);
    // Speed is signed and maxReverseSpeed is a positive amount, hence the minus: with a limit of
    // 5, the lowest speed accepted would be -5.3.
    EXPECT_GE(t.controller->speed(), -t.controller->maxReverseSpeed - 0.3f);
}

struct SteerCase {
    const char* label;
    Key key;
    // Makes one check serve both directions: a left turn ending at x = -2 gives -2 * -1 = 2, which
    // passes the same "greater than 0.5" as a right turn.
    float sign;
};

class SteerTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerTest, SteeringTurnsTheWayAsked) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    hold(Key::W);
    hold(GetParam().key);
    run(1.5);
    EXPECT_GT(t.object->position().x * GetParam().sign, 0.5f);
    EXPECT_GT(t.object->forward().x * GetParam().sign, 0.2f);
    EXPECT_GT(t.object->forward().z, 0.f);  // less than a quarter turn so far
    EXPECT_GT(t.object->up().y, 0.95f);     // and stays on its wheels
}

// One case uses an arrow key and the other a letter, so both key sets are covered. The labels
// become test name suffixes, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, SteerTest,
                         ::testing::Values(SteerCase{"right", Key::Right, 1}, SteerCase{"left", Key::A, -1}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(VehicleTest, TheGamepadAxesDriveTheKeyboardKind) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    engine.input().setAxis("Throttle", 1);
    engine.input().setAxis("Horizontal", 0.5f);
    run(2);
    EXPECT_GT(t.controller->speed(), 4.f);
    EXPECT_GT(t.object->position().x, 0.3f);
    // An axis keeps its value until cleared; without this the throttle would go on working against
    // the brake.
    engine.input().clearAxis("Throttle");
    engine.input().clearAxis("Horizontal");
    engine.input().setAxis("Brake", 1);
    run(3);
    // Only an upper bound, so a tractor that has stopped and begun to reverse under the held brake
    // passes as well.
    EXPECT_LT(t.controller->speed(), 0.5f);
}

TEST_F(VehicleTest, TheHandbrakeHoldsTheRearWheels) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    hold(Key::Up);
    run(2);
    let(Key::Up);
    // Taken after the throttle is released but before the handbrake acts, so the loss of more than
    // 3 below is measured from the full speed.
    float v = t.controller->speed();
    hold(Key::Space);
    run(1);
    EXPECT_TRUE(t.controller->input().handbrake);
    EXPECT_LT(t.controller->speed(), v - 3);
}

TEST_F(VehicleTest, MoreEngineTorqueAcceleratesHarder) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor weak = settled("Weak", {-5, 0.2f, 0});
    Tractor strong = makeTractor(engine, "Strong", {5, 0.2f, 0});
    steps(150);
    // Only the active vehicle obeys the keyboard, so permanent throttle is what lets both tractors
    // accelerate side by side.
    weak.controller->permanentThrottle = true;
    strong.controller->permanentThrottle = true;
    weak.controller->engineTorque = 1000;
    strong.controller->engineTorque = 3000;
    run(1.5);
    // F / m = torque / radius / mass.
    EXPECT_NEAR(weak.controller->speed(), 1000 / 0.45f / 1200 * 1.5f, 0.3f);
    // With radius 0.45 and mass 1200, a torque of 1000 gives 1.85 m/s² and 2.78 m/s after 1.5 s;
    // 3000 gives 5.56 m/s² and 8.33 m/s. The faster tractor gets the wider tolerance.
    EXPECT_NEAR(strong.controller->speed(), 3000 / 0.45f / 1200 * 1.5f, 0.5f);
}

TEST_F(VehicleTest, PermanentThrottleDrivesWithNoInput) {
    Tractor t = settled();
    t.controller->permanentThrottle = true;
    run(2);
    EXPECT_GT(t.controller->speed(), 5.f);
    // Permanent throttle shows up in the reported input as a full press, although no key, axis or
    // pedal was used.
    EXPECT_EQ(t.controller->input().throttle, 1);
}

TEST_F(VehicleTest, ADisabledControllerStaysPutWhateverIsPressed) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    Vec3 at = t.object->position();
    t.controller->setEnabled(false);
    hold(Key::Up);
    hold(Key::Right);
    run(3);
    EXPECT_LT(distance(t.object->position(), at), 0.01f);
    EXPECT_EQ(t.controller->input().throttle, 0);
    // Still on its suspension, not on its belly.
    EXPECT_NEAR(t.object->find("WheelFL")->position().y, 0.45f, 0.01f);
}

TEST_F(VehicleTest, DisabledWhileDrivingItCoastsAndStopsUnderDrag) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    hold(Key::Up);
    run(2);
    let(Key::Up);
    float v0 = t.controller->speed();
    // Guards the distance check: the expected distance grows with v0, so a slow start would leave
    // little to measure.
    ASSERT_GT(v0, 8.f);
    float z0 = t.object->position().z;
    t.controller->setEnabled(false);
    t.body->drag = 5;
    run(4);
    EXPECT_LT(std::fabs(t.body->velocity().z), 0.05f);
    // Free wheels: the drag alone stops it, within what the damping allows.
    double r = std::exp(-5 * 0.02);
    // Each frame multiplies the speed by r = exp(-0.1) = 0.905, and the frame distances v0 * 0.02
    // * (r + r² + ...) add up to this closed form. For v0 = 10 it is 1.90 m, so the checks accept
    // about 1.52 to 1.94 m.
    double most = v0 * 0.02 * r / (1 - r);
    float moved = t.object->position().z - z0;
    EXPECT_LT(moved, most * 1.02);
    EXPECT_GT(moved, most * 0.8);
}

TEST_F(VehicleTest, HeavyDragHoldsItBackButLeavesItOnItsWheels) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    const float restY = t.object->position().y;
    t.body->drag = 20;
    t.controller->permanentThrottle = true;
    run(3);
    // Along the ground the drag holds it to a crawl; up and down, the suspension still carries it.
    EXPECT_NEAR(t.object->position().y, restY, 0.02f);
    EXPECT_LT(std::fabs(t.controller->speed()), 1.f);
    // The throttle is still on, so taking the drag away must set the tractor moving; this shows
    // that drag alone was holding it.
    t.body->drag = 0.01f;
    run(1);
    EXPECT_GT(t.controller->speed(), 2.f);
    EXPECT_NEAR(t.object->position().y, restY, 0.05f);
}

TEST_F(VehicleTest, AParkedKinematicTractorHoldsAndDrivesAgainWhenReleased) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    Vec3 at = t.object->position();
    t.body->isKinematic = true;
    hold(Key::Up);
    run(1);
    EXPECT_EQ(t.object->position(), at);
    // A kinematic body is taken out of the simulated vehicles, which is why the position above can
    // be compared exactly.
    EXPECT_EQ(physics().counts().vehicles, 0u);
    // The Up key is still held from before, so the tractor must pull away without a new press.
    t.body->isKinematic = false;
    run(2);
    EXPECT_GT(t.object->position().z, at.z + 2);
}

TEST_F(VehicleTest, AResetLiftingTheVehicleMovesItsBody) {
    Tractor t = settled();
    Vec3 at = t.object->position();
    t.object->setPosition(at + Vec3{0, 2, 0});
    // One step is enough to show who wins: if the body kept its old place and wrote it back, the
    // object would already be down at at.y again.
    steps(1);
    EXPECT_GT(t.object->position().y, at.y + 1.9f);
    run(3);
    EXPECT_NEAR(t.object->position().y, at.y, 0.02f);
    EXPECT_GT(t.object->up().y, 0.999f);
}

TEST_F(VehicleTest, TheLastEnabledControllerIsActiveAndOnlyItDrives) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor a = settled("Tractor", {-5, 0.2f, 0});
    Tractor b = makeTractor(engine, "ForkLifter", {5, 0.2f, 0});
    steps(150);
    VehicleKit& kit = vehicleKitOf(engine);
    // The fork lifter was made last, so its controller was enabled last and took over from the
    // tractor.
    EXPECT_EQ(kit.activeVehicle(), b.controller);
    EXPECT_TRUE(b.controller->isActiveVehicle());
    hold(Key::Up);
    run(1);
    EXPECT_LT(std::fabs(a.controller->speed()), 0.05f);
    EXPECT_GT(b.controller->speed(), 2.f);

    // Up stays held across the switch, so the newly active tractor drives off without another
    // press.
    kit.setActiveVehicle(a.controller);
    run(1);
    EXPECT_GT(a.controller->speed(), 2.f);

    a.controller->setEnabled(false);
    // Disabling the active vehicle leaves none active; the kit does not fall back to b, although b
    // is still enabled.
    EXPECT_EQ(kit.activeVehicle(), nullptr);
    // It is the change to enabled that claims the active place, so b, which was on all along, has
    // to be switched off first.
    b.controller->setEnabled(false);
    b.controller->setEnabled(true);
    EXPECT_EQ(kit.activeVehicle(), b.controller);
}

TEST_F(VehicleTest, TheKitLeavesPageUpAndPageDownToTheGame) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    hold(Key::PageUp);
    run(1);
    // The kit must not consume the key: game code still sees it held while the tractor ignores it.
    EXPECT_TRUE(engine.input().key(Key::PageUp));
    EXPECT_LT(std::fabs(t.controller->speed()), 0.05f);
    EXPECT_EQ(t.controller->input().throttle, 0);
}

TEST_F(VehicleTest, OnScreenPedalsDriveTheActiveVehicle) {
    useInput(engine, ControllerKind::Mobile, MobileInputKind::TouchButtons);
    Tractor t = settled();
    PedalControl& gas = pedal("Gas");
    PedalControl& right = pedal("Right");
    PedalControl& brake = pedal("Brake");
    gas.pointerDown();
    right.pointerDown();
    run(2);
    EXPECT_GT(t.controller->speed(), 4.f);
    EXPECT_GT(t.object->position().x, 0.5f);
    EXPECT_EQ(t.controller->input().steer, 1);
    gas.pointerUp();
    right.pointerUp();
    float v = t.controller->speed();
    brake.pointerDown();
    run(0.5);
    EXPECT_LT(t.controller->speed(), v - 2.5f);
    EXPECT_EQ(t.controller->input().brake, 1);
    // The keyboard does nothing in the mobile kind.
    brake.pointerUp();
    // Read again after the brake is released. With Up held but ignored, the tractor can only lose
    // speed, so it must end below this value.
    v = t.controller->speed();
    hold(Key::Up);
    run(1);
    EXPECT_LT(t.controller->speed(), v);
    EXPECT_EQ(t.controller->input().throttle, 0);
}

TEST_F(VehicleTest, EveryPressIsReportedByNameAndSetsTheTimeScaleToOne) {
    pedal("Gas");
    PedalControl& handbrake = pedal("Handbrake");
    std::vector<std::string> pressed;
    VehicleKit& kit = vehicleKitOf(engine);
    // The id is the only handle for taking this listener off again, and pressed must outlive it
    // because the lambda holds a reference.
    int id = kit.addPressListener([&](const std::string& name) { pressed.push_back(name); });

    engine.time().setTimeScale(0.25f);
    engine.find("Gas")->getComponent<PedalControl>()->pointerDown();
    EXPECT_EQ(engine.time().timeScale(), 1);
    engine.find("Gas")->getComponent<PedalControl>()->pointerUp();
    handbrake.pointerDown();
    EXPECT_THAT(pressed, ElementsAre("Gas", "Handbrake"));

    // A switched-off control neither drives nor reports.
    handbrake.pointerUp();
    handbrake.interactable = false;
    // A value other than 1 reveals whether the refused press still resets the time scale.
    engine.time().setTimeScale(0.5f);
    handbrake.pointerDown();
    EXPECT_FALSE(handbrake.held());
    EXPECT_EQ(engine.time().timeScale(), 0.5f);
    EXPECT_EQ(pressed.size(), 2u);

    kit.removePressListener(id);
    engine.find("Gas")->getComponent<PedalControl>()->pointerDown();
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(VehicleTest, AListenerOwnedByAComponentGoesWithIt) {
    Object& hud = engine.createObject("Hud");
    auto& owner = hud.addComponent<TriggerLog>();
    int calls = 0;
    // No id is kept here: passing the owner ties the listener to that component's life.
    vehicleKitOf(engine).addPressListener([&](const std::string&) { ++calls; }, &owner);
    PedalControl& gas = pedal("Gas");
    gas.pointerDown();
    EXPECT_EQ(calls, 1);
    engine.destroy(hud);
    steps(1);
    // The pedal is still down from the first press, so it is lifted to make the next pointerDown a
    // fresh one.
    gas.pointerUp();
    gas.pointerDown();
    EXPECT_EQ(calls, 1);
}

TEST_F(VehicleTest, AControlWithAnUnknownNameSaysSo) {
    pedal("Accelerator");
    EXPECT_TRUE(engine.log().contains("no driving control is called \"Accelerator\""));
    Object& o = engine.createObject("Pedal 2");
    auto& p = o.addComponent<PedalControl>();
    // "Pedal 2" names no driving control either, but an explicitly set control takes the place of
    // the name.
    p.control = DriveControl::Gas;
    EXPECT_EQ(p.resolvedControl(), DriveControl::Gas);
}

TEST_F(VehicleTest, TheChaseCameraFollowsTheActiveVehicleFromBehind) {
    useInput(engine, ControllerKind::Keyboard);
    Tractor t = settled();
    Object& cam = engine.createObject("Main Camera");
    auto& chase = cam.addComponent<ChaseCamera>();
    chase.distance = 8;
    chase.height = 3;
    steps(1);
    EXPECT_EQ(chase.followed(), t.object);
    hold(Key::Up);
    // Driving a curve turns the tractor away from its starting heading, so a camera that merely
    // stayed behind along world z would not pass.
    hold(Key::Right);
    run(1);
    let(Key::Right);
    let(Key::Up);
    hold(Key::Down);
    while (t.controller->speed() > 0.3f) run(0.02);
    let(Key::Down);
    run(3);  // the camera catches up with the stopped vehicle
    Vec3 rel = cam.position() - t.object->position();
    Vec3 back = -t.object->forward();
    // The set distance is measured along the ground, so height is left out: 8 back and 3 up would
    // be 8.54 in a straight line.
    Vec3 flat{rel.x, 0, rel.z};
    // Behind the vehicle, about the set distance and height (it eases, so not exactly).
    EXPECT_GT(dot(flat.normalized(), Vec3{back.x, 0, back.z}.normalized()), 0.9f);
    EXPECT_NEAR(flat.length(), 8, 0.2f);
    EXPECT_NEAR(rel.y, 3, 0.1f);
    // Looking at it.
    Vec3 toCar = (t.object->position() + Vec3{0, 1, 0} - cam.position()).normalized();
    // The aim point is 1 above the vehicle's position; a cosine of 0.99 allows about 8 degrees of
    // error.
    EXPECT_GT(dot(cam.forward(), toCar), 0.99f);
    // With no active vehicle it stays where it is.
    t.controller->setEnabled(false);
    Vec3 at = cam.position();
    run(1);
    EXPECT_EQ(cam.position(), at);
}

}  // namespace
}  // namespace furrow::physicstest
