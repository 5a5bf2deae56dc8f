#pragma once
// A drivable tractor for the kit tests: a box chassis on four wheels, rear
// wheel drive, front steering, a centre-of-mass marker and meshes so that the
// desktop front can draw it.

#include <string>

#include "physics_fixture.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/kits/vehicle_input.h"
#include "platform/render/mesh.h"

namespace furrow::physicstest {

struct Tractor {
    Object* object = nullptr;
    RigidBody* body = nullptr;
    VehicleController* controller = nullptr;
};

inline Tractor makeTractor(Engine& engine, const std::string& name, Vec3 at, float yawDeg = 0) {
    Tractor t;
    Object& o = engine.createObject(name);
    o.setTag("Tractor");
    o.setPose(at, Quat::euler(0, yawDeg, 0));
    t.object = &o;
    t.body = &o.addComponent<RigidBody>();
    t.body->mass = 1200;
    t.body->angularDrag = 0.5f;
    auto& hull = o.addComponent<BoxCollider>();
    hull.size = {1.6f, 0.8f, 3.2f};
    hull.center = {0, 1.0f, 0};
    Object& look = engine.createObject("Look", &o);
    look.setLocalPosition({0, 1.0f, 0});
    auto& hullMesh = look.addComponent<Mesh>();
    hullMesh.size = {1.6f, 0.8f, 3.2f};
    hullMesh.color = {0.8f, 0.1f, 0.1f, 1};
    Object& com = engine.createObject("CenterOfMass", &o);
    com.setLocalPosition({0, 0.6f, 0});

    // Wheels are added before the controller wakes, as a scene file would have them.
    o.setActive(false);
    auto& c = o.addComponent<VehicleController>();
    const struct {
        const char* name;
        Vec3 at;
        bool front;
    } wheels[] = {{"WheelFL", {-0.85f, 0.45f, 1.2f}, true},
                  {"WheelFR", {0.85f, 0.45f, 1.2f}, true},
                  {"WheelRL", {-0.85f, 0.45f, -1.2f}, false},
                  {"WheelRR", {0.85f, 0.45f, -1.2f}, false}};
    for (auto& w : wheels) {
        Object& wo = engine.createObject(w.name, &o);
        wo.setLocalPosition(w.at);
        Object& tyre = engine.createObject("Tyre", &wo);
        tyre.setLocalRotation(Quat::euler(0, 0, 90));
        auto& m = tyre.addComponent<Mesh>();
        m.shape = MeshShape::Cylinder;
        m.size = {0.9f, 0.4f, 0.9f};
        m.color = {0.1f, 0.1f, 0.1f, 1};
        VehicleWheel wheel;
        wheel.object = &wo;
        wheel.steers = w.front;
        wheel.drives = !w.front;
        wheel.handbrake = !w.front;
        wheel.radius = 0.45f;
        c.wheels.push_back(wheel);
    }
    c.centerOfMass = &com;
    o.setActive(true);
    t.controller = &c;
    return t;
}

// Sets how the vehicles of `engine` take their input; other engines keep theirs.
inline void useInput(Engine& engine, ControllerKind kind,
                     MobileInputKind mobile = MobileInputKind::TouchButtons) {
    VehicleInputSettings& settings = VehicleInputSettings::of(engine);
    settings.controller = kind;
    settings.mobileInput = mobile;
}

}  // namespace furrow::physicstest
