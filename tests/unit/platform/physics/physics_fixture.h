#pragma once
// Shared by the physics and kit tests: a quiet engine on the virtual clock, a
// few builders for bodies and colliders, and a component that writes down the
// trigger reports it hears.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "../../support/temp_folder.h"
#include "platform/engine/engine.h"
#include "platform/kits/kit_classes.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_classes.h"
#include "platform/physics/rigid_body.h"

namespace furrow::physicstest {

// Writes "enter:Tag" / "exit:Tag" for every trigger report it hears.
class TriggerLog : public Component {
public:
    std::vector<std::string> lines;
    void onTriggerEnter(Object& other) override { lines.push_back("enter:" + other.tag()); }
    void onTriggerExit(Object& other) override { lines.push_back("exit:" + other.tag()); }
    void clear() { lines.clear(); }
};

// Parameter cases print as their label (in the unnamed namespace the test files use).
namespace {
template <class T>
requires requires(const T& t) {
    t.label;
}
void PrintTo(const T& t, std::ostream* os) {
    *os << t.label;
}
}  // namespace

inline std::size_t errorCountOf(Engine& e) {
    std::size_t n = 0;
    for (const auto& l : e.log().lines())
        if (l.level == LogLevel::Error) ++n;
    return n;
}

class PhysicsTest : public ::testing::Test {
protected:
    EngineConfig quietConfig() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }

    PhysicsTest() {
        registerPhysicsClasses();
        registerKitClasses();
    }

    testing::TempFolder data_{"furrow-physics-"};
    Engine engine{quietConfig()};

    Physics& physics() { return physicsOf(engine); }

    Object& ground(float y = 0) {
        Object& g = engine.createObject("Ground");
        g.setTag("Ground");
        g.setPosition({0, y, 0});
        g.addComponent<GroundCollider>();
        return g;
    }

    Object& staticBox(const std::string& name, Vec3 pos, Vec3 size) {
        Object& o = engine.createObject(name);
        o.setPosition(pos);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }

    // A box body; its RigidBody is returned through `body` when asked.
    Object& boxBody(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}, float mass = 1,
                    RigidBody** body = nullptr) {
        Object& o = engine.createObject(name);
        o.setTag(name);
        o.setPosition(pos);
        auto& b = o.addComponent<RigidBody>();
        b.mass = mass;
        o.addComponent<BoxCollider>().size = size;
        if (body) *body = &b;
        return o;
    }

    Object& zone(const std::string& name, Vec3 pos, Vec3 size, TriggerLog** log = nullptr) {
        Object& o = engine.createObject(name);
        o.setTag(name);
        o.setPosition(pos);
        o.addComponent<BoxTrigger>().size = size;
        auto& l = o.addComponent<TriggerLog>();
        if (log) *log = &l;
        return o;
    }

    // Fixed steps of 0.02 s, one per frame.
    void steps(int n) { engine.runFrames(n, 0.02); }
};

}  // namespace furrow::physicstest
