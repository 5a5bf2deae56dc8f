/*
 * Joins the rows of the separate command lists into one table, finds a row by name, and checks the
 * words of a script line against that row's parameters before its handler runs. The ScriptContext
 * helpers serve handlers at run time: they look up objects and advance the engine frame by frame.
 * Reading reports a fault through the caller's string, while running leaves it in the context
 * through fail.
 */
#include "app/runner/script/script_commands.h"

#include "app/runner/script/drive_commands.h"

#include <cmath>
#include <map>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/scene/scenes.h"

namespace furrow {

std::string inQuotes(const std::string& s) {
    return "\"" + messageValue(s) + "\"";
}

std::string shortNumber(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

Object* ScriptContext::find(const std::string& path) {
    Object* o = engine.find(path);
    if (!o)
        fail("no object at path " + inQuotes(path) + " in scene " + inQuotes(engine.scenes().activeName()));
    return o;
}

// The condition is tested before each frame and once more after the last, so a limit of 3 frames
// gives it up to 4 tests. A quit also returns true, so true does not prove that the condition
// holds.
bool ScriptContext::waitFrames(const std::function<bool()>& done, const std::string& what) {
    for (int n = 0; n < maxWaitFrames; ++n) {
        if (done() || engine.app().quitRequested()) return true;
        engine.frame(frameStep);
    }
    if (done()) return true;
    return fail(what + " did not happen within " + std::to_string(maxWaitFrames) + " frames");
}

// Unlike waitFrames, running out of time sets no message, so the caller has to supply one. The
// condition is tested before the clock, so it gets one test even with zero seconds.
bool ScriptContext::waitReal(const std::function<bool()>& done, double seconds) {
    double until = engine.time().realTime() + seconds;
    for (;;) {
        if (done() || engine.app().quitRequested()) return true;
        if (engine.time().realTime() >= until) return false;
        engine.frame(frameStep);
    }
}

namespace {
// Whole ends as written ("2147483647"), others as short numbers.
std::string end(double v) {
    // The size limit keeps the cast within long long. Without this branch 2147483647 would print
    // as 2.14748e+09, since a stream shows six significant digits by default.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return shortNumber(v);
}
}  // namespace

std::string ParamRange::describe() const {
    if (aboveLeast) return "above " + end(least) + " and at most " + end(most);
    return "from " + end(least) + " to " + end(most);
}

std::string ScriptCommand::usage() const {
    std::string text = name;
    for (const ParamSpec& p : params)
        text += p.optional ? " [" + std::string(p.name) + "]" : " " + std::string(p.name);
    return text;
}

const std::vector<ScriptCommand>& scriptCommands() {
    static const std::vector<ScriptCommand> table = [] {
        std::vector<ScriptCommand> all;
        // The elements of the braced list are const, so each part is taken by value to let its
        // rows be moved out.
        for (auto part : {scriptActionCommands(), scriptCheckCommands(), scriptSoundCommands(),
                          scriptDriveCommands(), scriptAdCommands()})
            for (auto& c : part) all.push_back(std::move(c));
        return all;
    }();
    return table;
}

const ScriptCommand* findScriptCommand(std::string_view name) {
    static const std::map<std::string, const ScriptCommand*, std::less<>> byName = [] {
        std::map<std::string, const ScriptCommand*, std::less<>> m;
        // Points into the static table, which must therefore stay unchanged. If two rows share a
        // name, emplace keeps the first.
        for (const ScriptCommand& c : scriptCommands()) m.emplace(c.name, &c);
        return m;
    }();
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

bool readScriptArgs(const ScriptCommand& command, const std::vector<std::string>& words, ScriptArgs& out,
                    std::string& why) {
    std::size_t required = 0;
    for (const ParamSpec& p : command.params)
        if (!p.optional) ++required;
    if (words.size() < required || words.size() > command.params.size()) {
        why = "expected " + inQuotes(command.usage());
        return false;
    }
    // One slot per parameter, even for those left out, so a handler can index an optional argument
    // and test its given flag.
    out.assign(command.params.size(), ScriptArg{});
    for (std::size_t i = 0; i < words.size(); ++i) {
        const ParamSpec& p = command.params[i];
        ScriptArg& a = out[i];
        a.text = words[i];
        a.given = true;
        std::string fault;
        bool ok = true;
        switch (p.kind) {
            case ParamKind::Text:
                break;
            case ParamKind::Number:
                ok = readScriptNumber(a.text, a.number, fault);
                break;
            case ParamKind::Whole:
                ok = readScriptWhole(a.text, a.whole, fault);
                break;
            case ParamKind::Value:
                ok = readScriptValue(a.text, a.value, fault);
                break;
        }
        double read = p.kind == ParamKind::Whole ? a.whole : a.number;
        if (ok && (p.kind == ParamKind::Number || p.kind == ParamKind::Whole) && !p.range.contains(read)) {
            ok = false;
            fault = std::string("expected ") +
                    (p.kind == ParamKind::Whole ? "a whole number " : "a number ") + p.range.describe() +
                    ", got " + inQuotes(a.text);
        }
        if (!ok) {
            why = command.usage() + ": " + p.name + ": " + fault;
            return false;
        }
    }
    // Runs last, so it sees arguments that are already parsed and within range, and it may alter
    // them.
    if (command.check && !command.check(out, why)) return false;
    return true;
}

}  // namespace furrow
