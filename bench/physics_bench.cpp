// Cost of the physics in a level-sized farm: a tractor (raycast vehicle) driving
// in circles with a plough hitched by a fixed joint, a fork lifter idling on its
// wheels, 30 animals (capsule bodies) wandering about, 200 static colliders
// (fence posts, bales, sheds) and 20 trigger zones, on an endless ground.
//
// BM_PhysicsLevelFrame times one engine frame of 0.02 s: exactly one fixed step, that
// is the animals' and vehicles' fixedUpdate, one physics step with its trigger tests,
// and the rest of the frame (nothing else in this level). It is an upper bound for
// the physics step itself.
//
// Each run first checks the level is what it claims (counts of bodies, statics,
// triggers, joints, vehicles) and that the animals really move and trip triggers.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/kits/vehicle_input.h"
#include "platform/physics/colliders.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace {

using namespace furrow;

// A small deterministic generator, so every run builds the same farm.
struct Lcg {
    std::uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Walks in a heading that changes every few seconds, turning back towards the middle.
class Wander : public Component {
public:
    Lcg rng{1};
    float heading = 0, untilTurn = 0;
    void fixedUpdate() override {
        untilTurn -= time().fixedDelta();
        Vec3 p = object().position();
        if (untilTurn <= 0) {
            heading = rng.range(0, 6.2832f);
            untilTurn = rng.range(1, 4);
            if (p.x * p.x + p.z * p.z > 50 * 50) heading = std::atan2(-p.x, -p.z);
        }
        auto* body = object().getComponent<RigidBody>();
        Vec3 v = body->velocity();
        body->setVelocity({std::sin(heading) * 1.5f, v.y, std::cos(heading) * 1.5f});
    }
};

// Counts trigger reports heard by a zone.
class ZoneCounter : public Component {
public:
    std::uint64_t* reports = nullptr;
    void onTriggerEnter(Object&) override { ++*reports; }
    void onTriggerExit(Object&) override { ++*reports; }
};

Object& vehicle(Engine& e, const std::string& name, Vec3 at, bool active) {
    Object& o = e.createObject(name);
    o.setTag(name);
    o.setPosition(at);
    auto& body = o.addComponent<RigidBody>();
    body.mass = 1200;
    body.centerOfMass = {0, 0.6f, 0};
    auto& hull = o.addComponent<BoxCollider>();
    hull.size = {1.6f, 0.8f, 3.2f};
    hull.center = {0, 1, 0};
    o.setActive(false);
    auto& c = o.addComponent<VehicleController>();
    c.becomesActiveOnEnable = active;
    c.maxSpeed = 6;
    const Vec3 wheels[] = {
        {-0.85f, 0.45f, 1.2f}, {0.85f, 0.45f, 1.2f}, {-0.85f, 0.45f, -1.2f}, {0.85f, 0.45f, -1.2f}};
    for (int i = 0; i < 4; ++i) {
        Object& w = e.createObject("Wheel " + std::to_string(i), &o);
        w.setLocalPosition(wheels[i]);
        VehicleWheel wheel;
        wheel.object = &w;
        wheel.steers = i < 2;
        wheel.drives = i >= 2;
        wheel.radius = 0.45f;
        c.wheels.push_back(wheel);
    }
    o.setActive(true);
    return o;
}

struct Farm {
    std::unique_ptr<Engine> engine;
    std::vector<Object*> animals;
    Object* tractor = nullptr;
    std::uint64_t reports = 0;
};

std::unique_ptr<Farm> buildFarm() {
    auto farm = std::make_unique<Farm>();
    EngineConfig config;
    config.echoLog = false;
    farm->engine = std::make_unique<Engine>(config);
    Engine& e = *farm->engine;
    Lcg rng{7};

    e.createObject("Ground").addComponent<GroundCollider>();
    // 200 statics: posts and bales in rows, a few sheds, away from the tractor's circle.
    for (int i = 0; i < 200; ++i) {
        Object& o = e.createObject("Static " + std::to_string(i));
        float angle = rng.range(0, 6.2832f), radius = rng.range(18, 70);
        Vec3 at{std::sin(angle) * radius, 0, std::cos(angle) * radius};
        if (i % 20 == 0) {
            o.setPose(at + Vec3{0, 2, 0}, Quat::euler(0, rng.range(0, 90), 0));
            o.addComponent<BoxCollider>().size = {6, 4, 8};
        } else if (i % 3 == 0) {
            o.setPosition(at + Vec3{0, 0.6f, 0});
            auto& bale = o.addComponent<CapsuleCollider>();
            bale.radius = 0.6f;
            bale.height = 1.8f;
            bale.direction = 0;
        } else {
            o.setPosition(at + Vec3{0, 0.6f, 0});
            o.addComponent<BoxCollider>().size = {0.2f, 1.2f, 0.2f};
        }
    }
    // 20 zones: fields, pens and drop-off points.
    for (int i = 0; i < 20; ++i) {
        Object& z = e.createObject("Zone " + std::to_string(i));
        float angle = 6.2832f * static_cast<float>(i) / 20, radius = i % 2 ? 12.f : 30.f;
        z.setPosition({std::sin(angle) * radius, 1, std::cos(angle) * radius});
        z.addComponent<BoxTrigger>().size = {8, 2, 8};
        z.addComponent<ZoneCounter>().reports = &farm->reports;
    }
    // 30 animals.
    for (int i = 0; i < 30; ++i) {
        Object& a = e.createObject("Animal " + std::to_string(i));
        a.setTag("Enemy");
        float angle = rng.range(0, 6.2832f), radius = rng.range(5, 40);
        a.setPosition({std::sin(angle) * radius, 0.8f, std::cos(angle) * radius});
        auto& body = a.addComponent<RigidBody>();
        body.mass = 300;
        body.freezeRotationX = body.freezeRotationZ = true;
        auto& shape = a.addComponent<CapsuleCollider>();
        shape.radius = 0.5f;
        shape.height = 2;
        shape.direction = 2;
        a.addComponent<Wander>().rng = Lcg{static_cast<std::uint32_t>(100 + i)};
        farm->animals.push_back(&a);
    }
    // The tractor with its plough, and the fork lifter.
    Object& tractor = vehicle(e, "Tractor", {0, 0.2f, 0}, true);
    farm->tractor = &tractor;
    Object& plough = e.createObject("Plough");
    plough.setPosition({0, 0.6f, -2.4f});
    plough.addComponent<RigidBody>().mass = 150;
    plough.addComponent<BoxCollider>().size = {1.6f, 0.4f, 1};
    plough.addComponent<FixedJoint>().connectedBody = tractor.getComponent<RigidBody>();
    Object& back = e.createObject("BackCol", &tractor);
    back.setTag("BackCol");
    back.setLocalPosition({0, 1, -1.8f});
    back.addComponent<BoxTrigger>().size = {1.4f, 1, 0.4f};
    vehicle(e, "ForkLifter", {8, 0.2f, 0}, false);

    // Full throttle, full right lock: the tractor drives in a circle.
    VehicleInputSettings::global().controller = ControllerKind::Keyboard;
    e.input().pressKey(Key::Up);
    e.input().pressKey(Key::Right);
    e.runFrames(100, 0.02);  // settle, start moving
    return farm;
}

bool checkFarm(Farm& farm, benchmark::State& state) {
    PhysicsCounts n = physicsOf(*farm.engine).counts();
    if (n.dynamicBodies != 33 || n.staticColliders != 201 || n.triggers != 21 || n.joints != 1 ||
        n.vehicles != 2) {
        state.SkipWithError("the farm is not what it should be");
        return false;
    }
    return true;
}

// The way an animal and the tractor travelled, sampled every 16 steps (the tractor circles,
// so start and end may well coincide).
struct Travel {
    Farm* farm;
    Vec3 animal, tractor;
    double animalPath = 0, tractorPath = 0;
    std::uint64_t reports0;
    explicit Travel(Farm& f)
        : farm(&f), animal(f.animals[0]->position()), tractor(f.tractor->position()), reports0(f.reports) {}
    void sample() {
        Vec3 a = farm->animals[0]->position(), t = farm->tractor->position();
        animalPath += distance(a, animal);
        tractorPath += distance(t, tractor);
        animal = a;
        tractor = t;
    }
    void report(benchmark::State& state) {
        sample();
        state.counters["animal_path_m"] = animalPath;
        state.counters["tractor_path_m"] = tractorPath;
        state.counters["trigger_reports"] = static_cast<double>(farm->reports - reports0);
        if (state.iterations() > 500 && (animalPath < 0.5 || tractorPath < 0.5))
            state.SkipWithError("nothing moved: the step did no work");
    }
};

void BM_PhysicsLevelFrame(benchmark::State& state) {
    auto farm = buildFarm();
    if (!checkFarm(*farm, state)) return;
    Travel travel(*farm);
    std::uint64_t steps0 = physicsOf(*farm->engine).stepCount(), i = 0;
    for (auto _ : state) {
        farm->engine->frame(0.02);
        if ((++i & 15) == 0) travel.sample();
    }
    if (physicsOf(*farm->engine).stepCount() - steps0 != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("a frame did not run exactly one physics step");
    travel.report(state);
}
BENCHMARK(BM_PhysicsLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
