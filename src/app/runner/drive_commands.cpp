/*
 * Implements the script commands drive-to and walk-to, which block until the target is reached,
 * control is lost or time runs out. Both share run(), which reads the arguments and hands over to
 * driveTo() or walkTo(). Those loops measure the way to the target, set the Horizontal and
 * Vertical axes and then run one engine frame, so the game moves only through input. The axes keep
 * their last value, so each way out of a loop sets them back to zero.
 */
#include "app/runner/drive_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/runner/script_commands.h"
#include "platform/app/app.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/kits/character_controller.h"
#include "platform/kits/orbit_camera.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/rigid_body.h"

namespace furrow {

namespace {

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// Right of a flat heading, as the walking controller and the steering read it.
Vec3 rightOf(Vec3 f) {
    return {f.z, 0, -f.x};
}

// The kit's active vehicle comes first; without a usable one, the first enabled controller found
// in an active object is taken.
VehicleController* drivenVehicle(Engine& engine) {
    if (VehicleController* v = vehicleKitOf(engine).activeVehicle(); v && v->activeAndEnabled()) return v;
    for (VehicleController* v : engine.findAll<VehicleController>())
        if (v->activeAndEnabled()) return v;
    return nullptr;
}

// A kinematic body means something else is holding the vehicle. A vehicle without a body still
// counts as drivable.
bool drivable(VehicleController* v) {
    if (!v || !v->activeAndEnabled()) return false;
    RigidBody* b = v->body();
    return !b || !b->isKinematic;
}

// maxSeconds keeps its 60 when the script gives none; radius is always replaced in readArgs, by
// the script's number or the command's default.
struct Args {
    Object* target = nullptr;
    double maxSeconds = 60;
    double radius = 0;
};

// The table has read the numbers; here the path must name an object and both must be positive.
bool readArgs(ScriptContext& c, const ScriptArgs& args, double defaultRadius, Args& a) {
    a.target = c.find(args[0].text);
    if (!a.target) return false;
    a.maxSeconds = numberOr(args[1], a.maxSeconds);
    a.radius = numberOr(args[2], defaultRadius);
    if (a.maxSeconds <= 0)
        return c.fail("expected a positive number of seconds, got " + inQuotes(args[1].text));
    if (a.radius <= 0) return c.fail("expected a positive distance, got " + inQuotes(args[2].text));
    return true;
}

std::string metres(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", d);
    return buf;
}

// Gas, brake and steering as a thumb works them: full or nothing, like the pedals.
bool driveTo(Engine& engine, const Args& a, double frameStep, std::string& why) {
    Input& in = engine.input();
    auto letGo = [&] {
        in.setAxis("Horizontal", 0);
        in.setAxis("Vertical", 0);
    };
    VehicleController* v = drivenVehicle(engine);
    if (!drivable(v)) {
        why = "no tractor is being driven";
        return false;
    }
    // Held through a Ref and fetched again each turn, since a frame may remove the vehicle;
    // drivable() then sees null.
    Ref<VehicleController> vehicle = v;
    // The limit counts game time, not real time.
    double until = engine.time().gameTime() + a.maxSeconds;
    while (engine.time().gameTime() < until && !engine.app().quitRequested()) {
        VehicleController* c = vehicle.get();
        // A zone that takes the tractor over (parks it, switches its controller off) ends the drive.
        if (!drivable(c)) {
            letGo();
            return true;
        }
        Vec3 pos = c->object().position();
        Vec3 to = flat(a.target->position() - pos);
        float dist = to.length();
        if (dist <= a.radius) {
            letGo();
            return true;
        }
        Vec3 f = flat(c->object().forward());
        f = f.length() > 1e-4f ? f.normalized() : Vec3::forward();
        // The floor on the distance prevents a division by zero when the script asks for a very
        // small radius.
        Vec3 d = to * (1 / std::max(dist, 1e-4f));
        float side = dot(d, rightOf(f)), ahead = dot(d, f);
        // Degrees, positive to the right. A target equally far right and ahead gives 45, so the
        // steering goes full right; within 4 degrees it stays centred, which avoids constant
        // flicking from side to side.
        float angle = std::atan2(side, ahead) * 57.2958f;
        in.setAxis("Horizontal", std::fabs(angle) < 4 ? 0.f : (angle > 0 ? 1.f : -1.f));
        // Slow for sharp turns and for the last metres.
        float wanted = std::clamp(dist * 0.6f, 3.f, 9.f);
        // At 20 m the wanted speed is 12 cut to 9, at 10 m it is 6, and at 2 m it is 1.2 raised to
        // 3. An angle over 35 degrees caps it at 4.
        if (std::fabs(angle) > 35) wanted = std::min(wanted, 4.f);
        float speed = c->speed();
        // With 6 wanted, the gas is on below 6, the brake above 7.5, and in between the tractor
        // rolls.
        in.setAxis("Vertical", speed > wanted + 1.5f ? -1.f : (speed < wanted ? 1.f : 0.f));
        engine.frame(frameStep);
    }
    letGo();
    VehicleController* c = vehicle.get();
    why = "the tractor did not reach \"" + a.target->path() + "\" within " + metres(a.maxSeconds) +
          " s of game time" +
          (c ? " (" + metres(distance(flat(c->object().position()), flat(a.target->position()))) + " m away)"
             : "");
    // A quit request also ends the loop here and counts as not arriving.
    return false;
}

bool walkTo(Engine& engine, const Args& a, double frameStep, std::string& why) {
    Input& in = engine.input();
    auto letGo = [&] {
        in.setAxis("Horizontal", 0);
        in.setAxis("Vertical", 0);
    };
    CharacterController* walker = engine.findFirst<CharacterController>();
    if (!walker) {
        why = "nobody is walking: no active farmer";
        return false;
    }
    Ref<CharacterController> farmer = walker;
    double until = engine.time().gameTime() + a.maxSeconds;
    while (engine.time().gameTime() < until && !engine.app().quitRequested()) {
        CharacterController* w = farmer.get();
        // A farmer who is gone or inactive ends the walk as a success, like a tractor taken over
        // in driveTo().
        if (!w || !w->object().activeInHierarchy()) {
            letGo();
            return true;
        }
        Vec3 to = flat(a.target->position() - w->object().position());
        float dist = to.length();
        if (dist <= a.radius) {
            letGo();
            return true;
        }
        // The stick is read relative to the camera's heading.
        Vec3 f = Vec3::forward();
        if (const Object* cam = w->view.get()) {
            if (const OrbitCamera* orbit = cam->getComponent<OrbitCamera>())
                f = orbit->heading();
            else
                f = flat(cam->forward());
        }
        f = flat(f);
        f = f.length() > 1e-4f ? f.normalized() : Vec3::forward();
        // Here dist is above the radius, which readArgs keeps positive, so the division is sound.
        Vec3 d = to * (1 / dist);
        // Unlike the driving axes these are proportional: a target 45 degrees to the right gives
        // about 0.71 on both.
        in.setAxis("Vertical", dot(d, f));
        in.setAxis("Horizontal", dot(d, rightOf(f)));
        engine.frame(frameStep);
    }
    letGo();
    why = "the farmer did not reach \"" + a.target->path() + "\" within " + metres(a.maxSeconds) +
          " s of game time";
    return false;
}

bool run(ScriptContext& c, const ScriptArgs& args, bool drive) {
    Args a;
    if (!readArgs(c, args, drive ? 2.0 : 1.0, a)) return false;
    return drive ? driveTo(c.engine, a, c.frameStep, c.why) : walkTo(c.engine, a, c.frameStep, c.why);
}

}  // namespace

// A bare path means 60 s and a radius of 2 for driving or 1 for walking. The radius comes last, so
// a script that sets it must give the seconds too.
std::vector<ScriptCommand> scriptDriveCommands() {
    using P = ParamKind;
    std::vector<ParamSpec> params{{"PATH"}, {"MAX_SECONDS", P::Number, true}, {"RADIUS", P::Number, true}};
    return {
        {"drive-to", params, [](ScriptContext& c, const ScriptArgs& a) { return run(c, a, true); }},
        {"walk-to", params, [](ScriptContext& c, const ScriptArgs& a) { return run(c, a, false); }},
    };
}

}  // namespace furrow
