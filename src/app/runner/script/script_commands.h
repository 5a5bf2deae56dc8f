#pragma once
// The commands of scenario scripts. Each command is one row of the table: its
// name, its parameters (read and checked when the script is read) and the
// handler that runs it. docs/scripting.md lists them.

#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner/script/script_args.h"

namespace furrow {

class Engine;
class Object;

enum class ParamKind : std::uint8_t {
    Text,    // a word as written (a path, a key, a text)
    Number,  // a finite number
    Whole,   // a whole number that fits in 32 bits
    Value,   // a value as in content files (JSON or a plain text)
};

// The values a number or whole-number parameter takes, both ends included unless
// `aboveLeast` says the least is excluded. A script outside them is refused when read.
struct ParamRange {
    double least = 0;
    double most = 0;
    bool aboveLeast = false;
    constexpr ParamRange() = default;
    constexpr ParamRange(double l, double m, bool above = false) : least(l), most(m), aboveLeast(above) {}
    bool contains(double v) const { return (aboveLeast ? v > least : v >= least) && v <= most; }
    // "from 0 to 3600", "above 0 and at most 3600"
    std::string describe() const;
};

struct ParamSpec {
    const char* name;
    ParamKind kind = ParamKind::Text;
    bool optional = false;  // optional parameters come last
    ParamRange range;       // for Number and Whole

    ParamSpec(const char* n, ParamKind k = ParamKind::Text, bool opt = false, ParamRange r = {})
        : name(n), kind(k), optional(opt), range(r) {}
};

// Ranges shared by the commands. Longest wait of one command: an hour of game or real
// time, or an hour of frames at 60 a second.
constexpr double kMaxScriptSeconds = 3600;
constexpr int kMaxScriptWaitFrames = 216000;
// Farthest from the origin a script places or checks an object, in metres.
constexpr double kMaxScriptDistance = 100000;
// Largest tolerance of a check, and largest magnitude of a slider's value.
constexpr double kMaxScriptMagnitude = 1e6;

constexpr ParamRange kSecondsRange{0, kMaxScriptSeconds};
constexpr ParamRange kFramesRange{0, kMaxScriptWaitFrames};
constexpr ParamRange kDistanceRange{-kMaxScriptDistance, kMaxScriptDistance};
constexpr ParamRange kMagnitudeRange{-kMaxScriptMagnitude, kMaxScriptMagnitude};
constexpr ParamRange kToleranceRange{0, kMaxScriptMagnitude};
constexpr ParamRange kCountRange{0, std::numeric_limits<int>::max()};
constexpr ParamRange kAnyIntRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
// What a 32-bit float holds: a stored float is one.
constexpr ParamRange kAnyFloatRange{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};

using ScriptArgs = std::vector<ScriptArg>;

// What a running command works with, and where it says why it failed.
struct ScriptContext {
    Engine& engine;
    std::ostream& out;
    double frameStep;
    int maxWaitFrames;
    std::string why;

    bool fail(std::string message) {
        why = std::move(message);
        return false;
    }
    // The object at `path`, or nullptr after failing with where it was looked for.
    Object* find(const std::string& path);
    // The component C of the object at `path`, or nullptr after failing.
    template <class C>
    C* component(const std::string& path, const char* what);
    // Runs frames until `done` holds (or the game quits); fails after maxWaitFrames.
    bool waitFrames(const std::function<bool()>& done, const std::string& what);
    // Runs frames until `done` holds (or the game quits); false once `seconds` of real time have passed.
    bool waitReal(const std::function<bool()>& done, double seconds);
};

struct ScriptCommand {
    const char* name;
    std::vector<ParamSpec> params;
    bool (*run)(ScriptContext& ctx, const ScriptArgs& args);
    // Further checks when the script is read (a key name, an operation and its argument).
    bool (*check)(ScriptArgs& args, std::string& why) = nullptr;

    // "expect-position PATH X Y Z [TOLERANCE]"
    std::string usage() const;
};

// The command named so, or nullptr.
const ScriptCommand* findScriptCommand(std::string_view name);
const std::vector<ScriptCommand>& scriptCommands();

// Reads the arguments of one line (words after the command) against the command's
// parameters; fails with "expected \"usage\"" or the argument's fault.
bool readScriptArgs(const ScriptCommand& command, const std::vector<std::string>& words, ScriptArgs& out,
                    std::string& why);

// The rows, by the file that holds their handlers.
std::vector<ScriptCommand> scriptActionCommands();  // script_actions.cpp
std::vector<ScriptCommand> scriptCheckCommands();   // script_checks.cpp
std::vector<ScriptCommand> scriptSoundCommands();   // script_sound.cpp
std::vector<ScriptCommand> scriptAdCommands();      // script_ads.cpp

// The loaded data asset named by the first argument and its field named by the second.
bool scriptAssetField(ScriptContext& c, const ScriptArgs& a, Asset*& asset, const FieldInfo*& field);

std::string inQuotes(const std::string& s);
// An optional number argument, or its default.
inline double numberOr(const ScriptArg& a, double fallback) {
    return a.given ? a.number : fallback;
}
std::string shortNumber(double v);

}  // namespace furrow

#include "platform/core/object.h"

template <class C>
C* furrow::ScriptContext::component(const std::string& path, const char* what) {
    Object* o = find(path);
    if (!o) return nullptr;
    C* c = o->getComponent<C>();
    if (!c) fail("object " + inQuotes(path) + " has no " + what);
    return c;
}
