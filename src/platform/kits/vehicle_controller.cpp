/*
 * Turns driver input into engine force, brake impulse and steering angle for each wheel, once per
 * fixed step. fixedUpdate reads the controls only for the engine's active vehicle, and applyInput
 * writes the results into the record that awake got from the physics world. That record is null
 * before awake and after onDestroy, so the methods that write to it check it first. One VehicleKit
 * per engine, created on first use, remembers the active vehicle, the on-screen controls and the
 * press listeners.
 */
#include "platform/kits/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/input/input.h"
#include "platform/kits/pedal_control.h"
#include "platform/physics/world.h"

namespace furrow {

// ---- VehicleKit ----

VehicleKit& vehicleKitOf(Engine& engine) {
    if (VehicleKit* k = engine.service<VehicleKit>()) return *k;
    return engine.addService(std::make_unique<VehicleKit>());
}

// A disabled vehicle may be stored by setActiveVehicle; it counts as none until it is enabled.
VehicleController* VehicleKit::activeVehicle() const {
    VehicleController* v = active_.get();
    return v && v->activeAndEnabled() ? v : nullptr;
}

void VehicleKit::setActiveVehicle(VehicleController* vehicle) {
    active_ = vehicle;
}

// Compares first, so that disabling some other vehicle does not take the controls from the active
// one.
void VehicleKit::vehicleLeft(VehicleController& vehicle) {
    if (active_.get() == &vehicle) active_.reset();
}

int VehicleKit::addPressListener(PressListener listener, Component* owner) {
    int id = nextId_++;
    // The owned flag tells a listener whose owner has since been destroyed from one that never had
    // an owner; both have an empty reference.
    listeners_.push_back({id, std::move(listener), owner, owner != nullptr});
    return id;
}

void VehicleKit::removePressListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void VehicleKit::reportPress(const std::string& controlName) {
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    // A copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    // The owner is tested again because an earlier listener in this pass may have destroyed it.
    // Listeners added during the pass first hear the next press, and one removed during it is
    // still called from the copy.
    for (auto& l : listeners)
        if (!l.owned || l.owner) l.fn(controlName);
}

bool VehicleKit::held(DriveControl control) const {
    for (PedalControl* c : controls_)
        if (c->held() && c->resolvedControl() == control) return true;
    return false;
}

// Adding a control twice has no effect. The list holds plain pointers, so a control must be
// removed before it is destroyed.
void VehicleKit::addControl(PedalControl& c) {
    if (std::find(controls_.begin(), controls_.end(), &c) == controls_.end()) controls_.push_back(&c);
}

void VehicleKit::removeControl(PedalControl& c) {
    std::erase(controls_, &c);
}

// ---- VehicleController ----

namespace {
constexpr float kRadPerDeg = std::numbers::pi_v<float> / 180.f;

physics_detail::VehicleLayout layoutOf(const VehicleController& v) {
    physics_detail::VehicleLayout s;
    for (const VehicleWheel& w : v.wheels)
        s.wheels.push_back({w.object, w.steers, std::max(w.radius, 0.01f)});
    s.restLength = v.suspensionRestLength;
    s.stiffness = v.suspensionStiffness;
    s.damping = v.suspensionDamping;
    s.compression = v.suspensionCompression;
    s.frictionSlip = v.frictionSlip;
    s.rollInfluence = v.rollInfluence;
    return s;
}
}  // namespace

RigidBody* VehicleController::body() const {
    return object().getComponent<RigidBody>();
}

float VehicleController::speed() const {
    RigidBody* b = body();
    return b ? b->forwardSpeed() : 0.f;
}

bool VehicleController::isActiveVehicle() const {
    return vehicleKitOf(engine()).activeVehicle() == this;
}

void VehicleController::makeActive() {
    vehicleKitOf(engine()).setActiveVehicle(this);
}

// Only refreshes the layout and flags the record. Before awake there is no record and nothing to
// do, as awake passes the current layout itself.
void VehicleController::rebuild() {
    if (!rec_) return;
    rec_->layout = layoutOf(*this);
    rec_->rebuild = true;
}

void VehicleController::setCenterOfMass(Object* marker) {
    centerOfMass = marker;
    RigidBody* b = body();
    if (!b || !marker) return;
    const Object& o = object();
    // Undoes the chassis rotation to get the marker's offset in the body's own axes: an unrotated
    // vehicle at (10, 1, 0) with its marker at (10, 0.5, 0) gives (0, -0.5, 0).
    b->centerOfMass = o.rotation().inverse() * (marker->position() - o.position());
}

void VehicleController::awake() {
    RigidBody* b = body();
    if (!b) log().error(describeForLog() + ": no RigidBody on the vehicle's object; it cannot drive");
    if (b && centerOfMass) setCenterOfMass(centerOfMass.get());
    if (wheels.empty()) log().error(describeForLog() + ": the vehicle has no wheels");
    rec_ = physicsOf(engine()).world().addVehicle(*this, layoutOf(*this));
}

void VehicleController::onEnable() {
    if (becomesActiveOnEnable) makeActive();
}

// The record keeps its last values and fixedUpdate no longer overwrites them, so they are zeroed
// here; otherwise the vehicle would drive on.
void VehicleController::onDisable() {
    clearForces();
    input_ = {};
    steer_ = 0;
    if (VehicleKit* kit = engine().service<VehicleKit>()) kit->vehicleLeft(*this);
}

void VehicleController::onDestroy() {
    if (Physics* p = engine().service<Physics>()) p->world().removeVehicle(rec_);
    rec_ = nullptr;
}

void VehicleController::clearForces() {
    if (!rec_) return;
    std::fill(rec_->engineForce.begin(), rec_->engineForce.end(), 0.f);
    std::fill(rec_->brakeImpulse.begin(), rec_->brakeImpulse.end(), 0.f);
    std::fill(rec_->steerRadians.begin(), rec_->steerRadians.end(), 0.f);
}

DriveInput VehicleController::readInput() const {
    DriveInput in;
    const VehicleInputSettings& settings = VehicleInputSettings::of(engine());
    Input& keys = engine().input();
    if (settings.controller == ControllerKind::Keyboard) {
        float v = keys.axis("Vertical");
        in.throttle = std::max(v, keys.axis("Throttle"));
        // One axis serves both pedals: Vertical at -0.6 with the other axes idle gives brake 0.6
        // and throttle 0.
        in.brake = std::max(-v, keys.axis("Brake"));
        in.steer = keys.axis("Horizontal");
        in.handbrake = keys.key(Key::Space);
    } else {
        const VehicleKit& kit = vehicleKitOf(engine());
        in.throttle = kit.held(DriveControl::Gas) ? 1.f : 0.f;
        in.brake = kit.held(DriveControl::Brake) ? 1.f : 0.f;
        in.handbrake = kit.held(DriveControl::Handbrake);
        switch (settings.mobileInput) {
            case MobileInputKind::TouchButtons:
                // Left and right held together cancel to 0.
                in.steer =
                    (kit.held(DriveControl::Right) ? 1.f : 0.f) - (kit.held(DriveControl::Left) ? 1.f : 0.f);
                break;
            case MobileInputKind::Joystick:
                in.steer = keys.axis("Horizontal");
                break;
            case MobileInputKind::Tilt:
                in.steer = keys.axis("Tilt");
                break;
        }
    }
    in.throttle = std::clamp(in.throttle, 0.f, 1.f);
    in.brake = std::clamp(in.brake, 0.f, 1.f);
    in.steer = std::clamp(in.steer, -1.f, 1.f);
    return in;
}

void VehicleController::fixedUpdate() {
    DriveInput in = isActiveVehicle() ? readInput() : DriveInput{};
    // Applies to inactive vehicles too, which otherwise get neutral input and so the idle brake.
    if (permanentThrottle) in.throttle = 1;
    input_ = in;
    applyInput(in);
}

void VehicleController::applyInput(const DriveInput& in) {
    if (!rec_) return;
    // The world builds the wheels when it first steps; until then there is nothing to drive.
    if (rec_->engineForce.size() != wheels.size()) physicsOf(engine()).world().ensureBuilt();
    // Covers wheels added or removed since the vehicle was built, when the two sizes differ.
    std::size_t n = std::min(rec_->engineForce.size(), wheels.size());
    float fwd = speed();
    float torque = 0, brake = 0;
    if (in.throttle > 0) torque += in.throttle * engineTorque;
    if (in.brake > 0) {
        // With the defaults, full brake at 3 m/s brakes each wheel with 2500, while at 0.2 m/s it
        // gives a torque of -0.5 * 3000 = -1500, which is reverse.
        if (fwd > 0.5f)
            brake = in.brake;
        else
            torque -= in.brake * reverseFactor * engineTorque;
    }
    if (torque > 0 && maxSpeed > 0 && fwd >= maxSpeed) torque = 0;
    if (torque < 0 && maxReverseSpeed > 0 && -fwd >= maxReverseSpeed) torque = 0;
    float dt = time().fixedDelta();
    // Closes a share of the remaining gap each step: at steerSpeed 5 and a 0.02 s step, full right
    // goes 0, 0.1, 0.19. The cap at 1 prevents overshoot on long steps.
    steer_ += (in.steer - steer_) * std::min(1.f, steerSpeed * dt);

    int driven = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (wheels[i].drives) ++driven;
    for (std::size_t i = 0; i < n; ++i) {
        const VehicleWheel& w = wheels[i];
        float r = std::max(w.radius, 0.01f);
        // Torque over radius is force: 3000 shared by two driven wheels of radius 0.4 gives 3750
        // each.
        rec_->engineForce[i] = w.drives && driven ? torque / static_cast<float>(driven) / r : 0.f;
        float b = brake * brakeTorque;
        if (in.throttle <= 0 && in.brake <= 0) b = idleBrakeTorque;
        if (in.handbrake && w.handbrake) b = std::max(b, handbrakeTorque);
        // Force times step length makes an impulse: 2500 / 0.4 * 0.02 = 125.
        rec_->brakeImpulse[i] = b / r * dt;
        if (b > 0 && rec_->engineForce[i] > 0) rec_->engineForce[i] = 0;
        rec_->steerRadians[i] = w.steers ? steer_ * maxSteerAngle * kRadPerDeg : 0.f;
    }
}

}  // namespace furrow
