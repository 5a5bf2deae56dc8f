#pragma once
// Drivable vehicles: a RigidBody chassis on raycast wheels, driven by the
// keyboard and gamepad or by the on-screen controls (VehicleInputSettings).
//
// The active vehicle is the one the controls drive. A controller becomes the
// active vehicle when it is enabled (unless becomesActiveOnEnable is off);
// VehicleKit::setActiveVehicle picks one explicitly. Disabling or destroying the
// active controller leaves no vehicle active. A disabled controller keeps its
// wheels and suspension but applies no engine force, brake or steering: the
// vehicle coasts and stops under its body's drag.
//
// Keyboard kind: Up/W or axis "Throttle" accelerate, Down/S or axis "Brake" brake
// and then reverse, Left/Right/A/D or axis "Horizontal" steer, Space is the
// handbrake. Page Up and Page Down are left to the game.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/engine/engine.h"
#include "platform/kits/vehicle_input.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class RigidBody;
class PedalControl;

namespace physics_detail {
struct VehicleRec;
}

struct VehicleWheel {
    // Placed where the wheel centre sits at rest; the kit turns and spins it to show the
    // wheel, so give it no collider and put a sideways mesh on a child of it.
    Ref<Object> object;
    bool steers = false;
    bool drives = true;
    bool handbrake = false;
    float radius = 0.4f;

    static void describe(StructFields<VehicleWheel>& f) {
        f.field("object", &VehicleWheel::object)
            .field("steers", &VehicleWheel::steers)
            .field("drives", &VehicleWheel::drives)
            .field("handbrake", &VehicleWheel::handbrake)
            .field("radius", &VehicleWheel::radius);
    }
};

// What the driver asks for in one step.
struct DriveInput {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1; brakes while rolling forwards, then reverses
    float steer = 0;     // -1 left .. 1 right
    bool handbrake = false;
};

class VehicleController : public Component {
public:
    std::vector<VehicleWheel> wheels;
    // Newton-metres shared by the driven wheels (the game sets it per level).
    float engineTorque = 3000;
    float brakeTorque = 2500;      // per wheel
    float handbrakeTorque = 5000;  // per handbrake wheel
    float idleBrakeTorque = 150;   // per wheel with neither throttle nor brake: the engine holding back
    float maxSteerAngle = 30;      // degrees
    float steerSpeed = 5;          // how quickly the wheels follow the steering input, per second
    float maxSpeed = 15;           // m/s forwards; the engine stops pushing beyond it (0: no limit)
    float maxReverseSpeed = 4;
    float reverseFactor = 0.5f;  // reverse pushes with this share of the engine torque
    bool permanentThrottle = false;
    bool becomesActiveOnEnable = true;
    // A child placed at the chassis' centre of mass; sets the body's centerOfMass at awake.
    Ref<Object> centerOfMass;
    // Suspension and grip.
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 20;
    float suspensionDamping = 2.3f;
    float suspensionCompression = 4.4f;
    float frictionSlip = 2.5f;
    float rollInfluence = 0.1f;

    // The input applied in the last step.
    DriveInput input() const { return input_; }
    // Metres per second along the chassis forward axis.
    float speed() const;
    RigidBody* body() const;
    bool isActiveVehicle() const;
    void makeActive();
    // Wheels and suspension are read when the vehicle is built; call after changing them.
    void rebuild();
    // Moves the chassis' centre of mass to a marker (a child of the vehicle) from the next step.
    void setCenterOfMass(Object* marker);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;

    static void describe(ClassBuilder<VehicleController>& c) {
        c.field("wheels", &VehicleController::wheels)
            .field("engineTorque", &VehicleController::engineTorque)
            .field("brakeTorque", &VehicleController::brakeTorque)
            .field("handbrakeTorque", &VehicleController::handbrakeTorque)
            .field("idleBrakeTorque", &VehicleController::idleBrakeTorque)
            .field("maxSteerAngle", &VehicleController::maxSteerAngle)
            .field("steerSpeed", &VehicleController::steerSpeed)
            .field("maxSpeed", &VehicleController::maxSpeed)
            .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
            .field("reverseFactor", &VehicleController::reverseFactor)
            .field("permanentThrottle", &VehicleController::permanentThrottle)
            .field("becomesActiveOnEnable", &VehicleController::becomesActiveOnEnable)
            .field("centerOfMass", &VehicleController::centerOfMass)
            .field("suspensionRestLength", &VehicleController::suspensionRestLength)
            .field("suspensionStiffness", &VehicleController::suspensionStiffness)
            .field("suspensionDamping", &VehicleController::suspensionDamping)
            .field("suspensionCompression", &VehicleController::suspensionCompression)
            .field("frictionSlip", &VehicleController::frictionSlip)
            .field("rollInfluence", &VehicleController::rollInfluence)
            .method("makeActive", &VehicleController::makeActive);
    }

private:
    DriveInput readInput() const;
    void applyInput(const DriveInput& in);
    void clearForces();

    physics_detail::VehicleRec* rec_ = nullptr;
    DriveInput input_;
    float steer_ = 0;
};

// The on-screen driving controls.
enum class DriveControl { FromName, Gas, Brake, Left, Right, Handbrake };

// Kit-wide state of one engine: the active vehicle, the held on-screen controls and
// the listeners told of every press.
class VehicleKit : public EngineService {
public:
    VehicleController* activeVehicle() const;
    void setActiveVehicle(VehicleController* vehicle);

    using PressListener = std::function<void(const std::string& controlName)>;
    // Called with the control's object name ("Gas", "Brake", ...) on every press. A
    // listener with an owner is dropped once the owner is destroyed.
    int addPressListener(PressListener listener, Component* owner = nullptr);
    void removePressListener(int id);

    // Whether any enabled on-screen control of that kind is held now.
    bool held(DriveControl control) const;

    // Control side.
    void vehicleLeft(VehicleController& vehicle);
    void reportPress(const std::string& controlName);
    void addControl(PedalControl& c);
    void removeControl(PedalControl& c);

private:
    struct Listener {
        int id;
        PressListener fn;
        Ref<Component> owner;
        bool owned;
    };
    Ref<VehicleController> active_;
    std::vector<Listener> listeners_;
    std::vector<PedalControl*> controls_;
    int nextId_ = 1;
};

VehicleKit& vehicleKitOf(Engine& engine);

}  // namespace furrow
