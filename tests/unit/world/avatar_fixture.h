/*
 * Assembles in code the objects a PlayerManager works on, so that derived tests can drive it
 * without loading a scene. build() makes the parts, wires them into the manager while its object
 * is inactive, and activates it at the end, so the manager wakes with its references set. Tests
 * then reach the parts through the fixture's pointers, or through current() for the tractor the
 * manager has chosen. The pointers are null until build() has run and own nothing, as the objects
 * are created through the engine.
 */
#pragma once
// A player manager over a tiny rig: a farmer, two cameras, two control sets, a
// minimap marker and three tractors, each with a body, a vehicle controller and
// a tool set (eight tools, seven loads on the cart and the trolley, a seated
// driver, a detection zone and a load zone).

#include <string>
#include <vector>

#include "../gameplay/game_fixture.h"
#include "platform/core/object.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/rigid_body.h"
#include "world/player_manager.h"
#include "world/tools_handler.h"

namespace furrow::testing {

// Plain pointers to the parts of one tractor. Copying the struct copies the pointers, so both
// copies refer to the same objects.
struct RigTractor {
    Object* object = nullptr;
    RigidBody* body = nullptr;
    VehicleController* controller = nullptr;
    ToolsHandler* tools = nullptr;
    Object* driver = nullptr;
    Object* zone = nullptr;
    Object* loadZone = nullptr;
};

class AvatarFixture : public GameFixture {
protected:
    // The active flag is set before the caller adds components, so an object made inactive can be
    // fully wired before it is first activated.
    Object& make(const std::string& name, Object* parent = nullptr, bool active = true) {
        Object& o = engine().createObject(name, parent);
        o.setActive(active);
        return o;
    }

    RigTractor makeTractor(const std::string& name) {
        RigTractor t;
        Object& o = make(name, nullptr, false);
        t.object = &o;
        t.body = &o.addComponent<RigidBody>();
        // There is no ground in this rig, so a tractor under gravity would sink as the clock runs.
        t.body->useGravity = false;
        t.controller = &o.addComponent<VehicleController>();
        t.tools = &o.addComponent<ToolsHandler>();
        // The driver's own flag stays on, so it appears together with the tractor, while the two
        // zones remain off until something switches them on.
        t.driver = &make("FarmerDriving", &o);
        t.zone = &make("FarmerDetectionTrigger", &o, false);
        t.loadZone = &make("TrollyLoadTrigger", &o, false);
        t.tools->farmerDriving = t.driver;
        t.tools->farmerDetectionTrigger = t.zone;
        t.tools->trollyLoadTrigger = t.loadZone;
        Object& tools = make("Tools", &o);
        // Tools and loads are appended in the order of their numbers, so the number in a name is
        // also the index in its list.
        for (int i = 0; i < 8; ++i)
            t.tools->tractorTools.push_back(&make("Tool " + std::to_string(i), &tools, false));
        for (int i = 0; i < 7; ++i) {
            t.tools->cartItemLoaded.push_back(&make("Cart Load " + std::to_string(i), &o, false));
            t.tools->trollyItemLoaded.push_back(&make("Trolly Load " + std::to_string(i), &o, false));
        }
        return t;
    }

    // Builds the rig; the manager wakes (and picks its tractor) last, as in a loaded scene.
    void build(int tractors = 3) {
        farmer = &make("Farmer", nullptr, false);
        tpCam = &make("TPCam", nullptr, false);
        Object& chase = make("TractorCam", nullptr, false);
        chaseCam = &chase.addComponent<ChaseCamera>();
        tpControls = &make("TPControls", nullptr, false);
        tractorControls = &make("TractorControls", nullptr, false);
        marker = &make("Marker");
        marker->setPosition({5, 7, 9});
        for (int i = 0; i < tractors; ++i) rig.push_back(makeTractor("Tractor " + std::to_string(i)));

        Object& pmObject = make("PlayerManager", nullptr, false);
        pm = &pmObject.addComponent<PlayerManager>();
        pm->tpCharacter = farmer;
        for (auto& t : rig) pm->allTractors.push_back(t.object);
        pm->miniMapPlayerIndicator = marker;
        pm->tpCam = tpCam;
        pm->tractorCam = chaseCam;
        pm->tpControls = tpControls;
        pm->tractorControls = tractorControls;
        pmObject.setActive(true);
    }

    // An empty object that serves as a place to stand: a position plus a turn about the vertical
    // axis, in degrees.
    Object& pose(const std::string& name, Vec3 at, float yawDeg) {
        Object& p = make(name);
        p.setPose(at, Quat::euler(0, yawDeg, 0));
        return p;
    }

    // Matches the manager's current tractor by identity and falls back to the first one when
    // nothing matches. The rig must hold at least one tractor, since front() on an empty vector is
    // undefined.
    const RigTractor& current() const {
        for (auto& t : rig)
            if (t.object == pm->currentTractor.get()) return t;
        return rig.front();
    }

    Object* farmer = nullptr;
    Object* tpCam = nullptr;
    ChaseCamera* chaseCam = nullptr;
    Object* tpControls = nullptr;
    Object* tractorControls = nullptr;
    Object* marker = nullptr;
    std::vector<RigTractor> rig;
    PlayerManager* pm = nullptr;
};

}  // namespace furrow::testing
