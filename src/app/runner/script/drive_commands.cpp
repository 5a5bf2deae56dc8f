/*
 * Steers the driven tractor or the walking farmer towards a named object until it is within a
 * radius or a limit runs out. Both commands take one path: the arguments are checked into an Args,
 * then a loop steers, compares the distance and only then runs a frame. Every way out of a loop
 * lets go of the controls first, so no axis stays pushed for the next script line.
 */
#include "app/runner/script/drive_commands.h"

#include <cstdio>

#include "app/runner/script/script_commands.h"
#include "app/runner/script/steering.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/kits/character_controller.h"
#include "platform/kits/vehicle_controller.h"

namespace furrow {

namespace {

// The values here are what an omitted argument falls back to, except the radius, whose default
// readArgs takes from the caller.
struct Args {
    Object* target = nullptr;
    double maxSeconds = 60;
    double radius = 0;
    // Frames before giving up whatever the game time: at time scale 0 it never moves.
    int maxFrames = 0;
};

// The table has read the numbers; here the path must name an object and both must be positive.
bool readArgs(ScriptContext& c, const ScriptArgs& args, double defaultRadius, Args& a) {
    a.target = c.find(args[0].text);
    if (!a.target) return false;
    a.maxSeconds = numberOr(args[1], a.maxSeconds);
    a.radius = numberOr(args[2], defaultRadius);
    a.maxFrames = c.maxWaitFrames;
    // With zero seconds the loops would end before steering even once.
    if (a.maxSeconds <= 0)
        return c.fail("expected a positive number of seconds, got " + inQuotes(args[1].text));
    if (a.radius <= 0) return c.fail("expected a positive distance, got " + inQuotes(args[2].text));
    return true;
}

// One decimal, so 12 gives "12.0"; the messages use it for seconds as well as for distances.
std::string metres(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", d);
    return buf;
}

// "12.0 s of game time", or the frames when they ran out first.
std::string within(const Args& a, int frames) {
    // The frame count is tested first, because reaching it means that game time ran too slowly for
    // the seconds to be the real limit.
    if (frames >= a.maxFrames)
        return std::to_string(frames) + " frames (game time did not reach " + metres(a.maxSeconds) + " s)";
    return metres(a.maxSeconds) + " s of game time";
}

bool driveTo(Engine& engine, const Args& a, double frameStep, std::string& why) {
    VehicleController* v = drivenVehicle(engine);
    if (!drivable(v)) {
        why = "no tractor is being driven";
        return false;
    }
    // A frame can remove the controller, so the loop keeps a Ref and asks it again each time
    // instead of reusing the plain pointer.
    Ref<VehicleController> vehicle = v;
    Steering steer(engine);
    // The deadline is in game time: at time scale 0.5, ten seconds of it take about twice as many
    // frames as at 1.
    double until = engine.time().gameTime() + a.maxSeconds;
    int frames = 0;
    for (; engine.time().gameTime() < until && frames < a.maxFrames && !engine.app().quitRequested();
         ++frames) {
        VehicleController* c = vehicle.get();
        // A zone that takes the tractor over (parks it, switches its controller off) ends the drive.
        if (!drivable(c)) {
            steer.letGo();
            return true;
        }
        // The distance is checked before the frame runs, so a tractor already within the radius
        // succeeds without any frame passing.
        if (steer.drive(*c, a.target->position()) <= a.radius) {
            steer.letGo();
            return true;
        }
        engine.frame(frameStep);
    }
    steer.letGo();
    VehicleController* c = vehicle.get();
    // The remaining distance is added only while the controller still exists, since it is measured
    // from the controller's object.
    why = "the tractor did not reach \"" + a.target->path() + "\" within " + within(a, frames) +
          (c ? " (" + metres(groundDistance(c->object().position(), a.target->position())) + " m away)" : "");
    return false;
}

bool walkTo(Engine& engine, const Args& a, double frameStep, std::string& why) {
    CharacterController* walker = engine.findFirst<CharacterController>();
    if (!walker) {
        why = "nobody is walking: no active farmer";
        return false;
    }
    Ref<CharacterController> farmer = walker;
    Steering steer(engine);
    double until = engine.time().gameTime() + a.maxSeconds;
    int frames = 0;
    for (; engine.time().gameTime() < until && frames < a.maxFrames && !engine.app().quitRequested();
         ++frames) {
        CharacterController* w = farmer.get();
        // A farmer who is gone or switched off ends the walk as a success, just as a tractor taken
        // over ends the drive.
        if (!w || !w->object().activeInHierarchy()) {
            steer.letGo();
            return true;
        }
        if (steer.walk(*w, a.target->position()) <= a.radius) {
            steer.letGo();
            return true;
        }
        engine.frame(frameStep);
    }
    steer.letGo();
    why = "the farmer did not reach \"" + a.target->path() + "\" within " + within(a, frames);
    return false;
}

bool run(ScriptContext& c, const ScriptArgs& args, bool drive) {
    Args a;
    // The default radius is 2.0 for driving and 1.0 for walking.
    if (!readArgs(c, args, drive ? 2.0 : 1.0, a)) return false;
    return drive ? driveTo(c.engine, a, c.frameStep, c.why) : walkTo(c.engine, a, c.frameStep, c.why);
}

}  // namespace

std::vector<ScriptCommand> scriptDriveCommands() {
    using P = ParamKind;
    // Both rows copy this list, and readArgs reads it by position, so a change in its order must
    // be made there too.
    std::vector<ParamSpec> params{{"PATH"},
                                  {"MAX_SECONDS", P::Number, true, {0, kMaxScriptSeconds, true}},
                                  {"RADIUS", P::Number, true, {0, kMaxScriptDistance, true}}};
    return {
        {"drive-to", params, [](ScriptContext& c, const ScriptArgs& a) { return run(c, a, true); }},
        {"walk-to", params, [](ScriptContext& c, const ScriptArgs& a) { return run(c, a, false); }},
    };
}

}  // namespace furrow
