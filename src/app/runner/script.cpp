/*
 * Runs text scenarios against a live engine, one command per line, and stops at the first command
 * that fails. Text is first parsed whole into numbered lines of words, checked against one command
 * table, so a misspelt command or a wrong argument count is reported before the game is touched.
 * The lines then run in order on the shared engine, where the waiting commands are what advance
 * frames here, by a fixed step. A command reports failure by returning false with a reason, which
 * the runner joins to the file name, line number and line text.
 */
#include "app/runner/script.h"

#include "app/runner/drive_commands.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/pointer.h"
#include "platform/scene/assets.h"
#include "platform/scene/class_registry.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace furrow {

namespace {

// Argument counts leave out the command word itself. The usage text is kept as a bare pointer, so
// it must live as long as the table, as string literals do.
struct CommandInfo {
    int minArgs, maxArgs;
    const char* usage;
};

// The table is what parseScript accepts; the work is done in execute or by the drive commands. A
// new command needs a row here, or an entry in driveCommands(), as well as code that runs it.
const std::map<std::string, CommandInfo>& commands() {
    static std::map<std::string, CommandInfo> table{
        {"load", {1, 1, "load SCENE"}},
        {"wait", {1, 1, "wait SECONDS"}},
        {"wait-real", {1, 1, "wait-real SECONDS"}},
        {"wait-frames", {1, 1, "wait-frames N"}},
        {"wait-until-active", {1, 2, "wait-until-active PATH [MAX_SECONDS]"}},
        {"wait-until-scene", {1, 2, "wait-until-scene SCENE [MAX_SECONDS]"}},
        {"press", {1, 1, "press PATH"}},
        {"hold", {1, 1, "hold PATH"}},
        {"release", {1, 1, "release PATH"}},
        {"key-down", {1, 1, "key-down KEY"}},
        {"key-up", {1, 1, "key-up KEY"}},
        {"axis", {2, 2, "axis NAME VALUE"}},
        {"place", {4, 4, "place PATH X Y Z"}},
        {"activate", {1, 1, "activate PATH"}},
        {"deactivate", {1, 1, "deactivate PATH"}},
        {"call", {2, 3, "call PATH Class.operation [ARG]"}},
        {"timescale", {1, 1, "timescale VALUE"}},
        {"set-int", {2, 2, "set-int KEY VALUE"}},
        {"set-float", {2, 2, "set-float KEY VALUE"}},
        {"set-text", {2, 2, "set-text KEY TEXT"}},
        {"set-field", {3, 3, "set-field ASSET FIELD VALUE"}},
        {"expect-int", {2, 2, "expect-int KEY VALUE"}},
        {"expect-float", {2, 3, "expect-float KEY VALUE [TOLERANCE]"}},
        {"expect-stored-text", {2, 2, "expect-stored-text KEY TEXT"}},
        {"expect-key", {1, 1, "expect-key KEY"}},
        {"expect-no-key", {1, 1, "expect-no-key KEY"}},
        {"expect-field", {3, 3, "expect-field ASSET FIELD VALUE"}},
        {"expect-active", {1, 1, "expect-active PATH"}},
        {"expect-inactive", {1, 1, "expect-inactive PATH"}},
        {"expect-text", {2, 2, "expect-text PATH TEXT"}},
        {"expect-timescale", {1, 1, "expect-timescale VALUE"}},
        {"expect-scene", {1, 1, "expect-scene SCENE"}},
        {"expect-position", {4, 5, "expect-position PATH X Y Z [TOLERANCE]"}},
        {"expect-log", {1, 1, "expect-log TEXT"}},
        {"expect-no-log", {1, 1, "expect-no-log TEXT"}},
        {"slide", {2, 2, "slide PATH VALUE"}},
        {"type", {2, 2, "type PATH TEXT"}},
        {"expect-value", {2, 3, "expect-value PATH VALUE [TOLERANCE]"}},
        {"expect-on", {1, 1, "expect-on PATH"}},
        {"expect-off", {1, 1, "expect-off PATH"}},
        {"expect-interactable", {1, 1, "expect-interactable PATH"}},
        {"expect-not-interactable", {1, 1, "expect-not-interactable PATH"}},
        {"expect-fill", {2, 3, "expect-fill PATH VALUE [TOLERANCE]"}},
        {"expect-scale", {4, 5, "expect-scale PATH X Y Z [TOLERANCE]"}},
        {"print-log", {0, 0, "print-log"}},
        {"print", {1, 1, "print TEXT"}},
    };
    // The static initialiser merges the drive commands exactly once, on the first call. emplace
    // leaves an existing row alone, so on a shared name the argument limits above win, although
    // execute offers the line to the drive commands first.
    static const bool withDrive = [] {
        for (const DriveCommandInfo& d : driveCommands())
            table.emplace(d.name, CommandInfo{d.minArgs, d.maxArgs, d.usage});
        return true;
    }();
    (void)withDrive;
    return table;
}

// Splits on white space, with double quotes around words that hold spaces. A quote counts only at
// the start of a word: say "a b" gives two words, while x"a b" gives x"a and b". Returns false
// only for an unclosed quote.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // A # starts a comment only where a word would start, so a#b stays one word and a quoted
        // "#1" is kept as text.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    char n = line[i++];
                    word += n == 'n' ? '\n' : n;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        // Pushed even when empty, so "" is a real argument: set-text KEY "" passes the count check
        // and stores an empty text.
        words.push_back(word);
    }
    return true;
}

// Accepts the word only if strtod consumes all of it: 1.5 passes, while 1.5s and an empty word
// fail. The finite check also refuses inf, nan and overflowing input such as 1e999. The output is
// written even on failure, so callers must look at the result first.
bool toDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && std::isfinite(out);
}

// Base 10 and whole word only, so 010 is 10 while 3.0 and 0x10 are refused. The range is compared
// on the long before narrowing, and the output is left untouched on failure.
bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

std::string number(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// A value written in a script as JSON when it parses as JSON, else as a plain text.
Json scriptValue(const std::string& s) {
    // The false argument turns parse exceptions off and gives a discarded value instead. Quotes in
    // the script are already stripped by splitWords, so 5 and "5" both become the number 5; the
    // JSON string needs "\"5\"".
    Json j = Json::parse(s, nullptr, false);
    if (j.is_discarded()) return Json(s);
    return j;
}

// Takes the first component, in component order, that also implements PointerTarget. When an
// object has several, the later ones get no pointer events from a script.
PointerTarget* pointerTargetOf(Object& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (auto* p = dynamic_cast<PointerTarget*>(o.component(i))) return p;
    return nullptr;
}

}  // namespace

// Stops at the first bad line; the output then holds only the lines before it, so callers must not
// run it after a failure. The checks made here are what let execute index its words without
// testing the count, except for optional arguments.
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptLine>& out,
                 std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++number;
        // getline leaves the carriage return of a file with Windows line endings. It is removed so
        // that it does not end up in the line text quoted in error messages.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ScriptLine line{number, raw, {}};
        std::string why;
        if (!splitWords(raw, line.words, why)) {
            error = file + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        if (line.words.empty()) continue;
        auto it = commands().find(line.words[0]);
        if (it == commands().end()) {
            error = file + ":" + std::to_string(number) + ": unknown command " + inQuotes(line.words[0]);
            return false;
        }
        int args = static_cast<int>(line.words.size()) - 1;
        if (args < it->second.minArgs || args > it->second.maxArgs) {
            error = file + ":" + std::to_string(number) + ": expected \"" + it->second.usage + "\"";
            return false;
        }
        out.push_back(std::move(line));
    }
    return true;
}

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, double frameStep)
    : engine_(engine), out_(out), frameStep_(frameStep) {}

// The path doubles as the label in front of error messages. An unreadable file is a failed result
// with no commands run, not an exception.
ScriptResult ScriptRunner::runFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return {false, file.string() + ": cannot be read", 0};
    std::stringstream text;
    text << in.rdbuf();
    return runText(text.str(), file.string());
}

ScriptResult ScriptRunner::runText(const std::string& text, const std::string& label) {
    std::vector<ScriptLine> lines;
    std::string error;
    if (!parseScript(text, label, lines, error)) return {false, error, 0};
    return run(lines, label);
}

// Expects lines that have passed parseScript, since execute trusts their argument counts. State
// changed by earlier commands stays in the engine when a later one fails; nothing is rolled back.
ScriptResult ScriptRunner::run(const std::vector<ScriptLine>& lines, const std::string& file) {
    ScriptResult result;
    for (const ScriptLine& line : lines) {
        std::string why;
        bool ok = false;
        // An exception from engine code becomes an ordinary script failure, so it is reported with
        // the line that caused it instead of leaving the runner.
        try {
            ok = execute(line, why);
        } catch (const std::exception& e) {
            why = std::string("failed: ") + e.what();
        }
        if (!ok) {
            result.ok = false;
            std::string trimmed = line.text;
            trimmed.erase(0, trimmed.find_first_not_of(" \t"));
            result.message = file + ":" + std::to_string(line.number) + ": " + trimmed + "\n    " + why;
            return result;
        }
        ++result.commandsRun;
        // Looked at after each command, so the one during which the game asked to quit still
        // counts as run. The remaining lines are skipped without making the result a failure.
        if (engine_.app().quitRequested()) break;
    }
    return result;
}

// Tries the drive commands first, then compares the name with each branch in turn. Each branch
// returns by itself, and the helper lambdas fill in the reason when they fail, so a branch can
// simply return false after them.
bool ScriptRunner::execute(const ScriptLine& line, std::string& why) {
    const std::vector<std::string>& w = line.words;
    const std::string& cmd = w[0];
    bool driveCommand = false;
    // driveCommand tells whether the name belonged to the drive commands, and driveOk whether it
    // succeeded. Both are needed: a drive command that fails must not fall through to the branches
    // below.
    bool driveOk = runDriveCommand(engine_, w, frameStep_, driveCommand, why);
    if (driveCommand) return driveOk;

    auto needDouble = [&](std::size_t i, double& v) {
        if (toDouble(w[i], v)) return true;
        why = "expected a number, got " + inQuotes(w[i]);
        return false;
    };
    auto needInt = [&](std::size_t i, int& v) {
        if (toInt(w[i], v)) return true;
        why = "expected a whole number, got " + inQuotes(w[i]);
        return false;
    };
    auto findObject = [&](const std::string& path) -> Object* {
        Object* o = engine_.find(path);
        if (!o)
            why = "no object at path " + inQuotes(path) + " in scene " +
                  inQuotes(engine_.scenes().activeName());
        return o;
    };
    // Tests the condition before each frame, so one that already holds costs no frame, and once
    // more after the last frame so that its effect counts. A quit request ends the wait as a
    // success, which lets run stop normally. The frame cap keeps a condition that cannot come true
    // from hanging the script.
    auto waitFrames = [&](const std::function<bool()>& done, const std::string& what) {
        for (int n = 0; n < maxWaitFrames; ++n) {
            if (done()) return true;
            if (engine_.app().quitRequested()) return true;
            engine_.frame(frameStep_);
        }
        if (done()) return true;
        why = what + " did not happen within " + std::to_string(maxWaitFrames) + " frames";
        return false;
    };
    auto assetField = [&](const std::string& assetName, const std::string& fieldName, Asset*& asset,
                          const FieldInfo*& field) {
        asset = engine_.assets().loadAny(assetName);
        if (!asset) {
            why = "no asset named " + inQuotes(assetName);
            return false;
        }
        // typeid on the dereferenced pointer gives the asset's actual class, not the Asset base,
        // and that is the class whose fields must be searched.
        const ComponentClass* cls = ClassRegistry::global().find(std::type_index(typeid(*asset)));
        field = cls ? cls->field(fieldName) : nullptr;
        if (!field) {
            why = "asset " + inQuotes(assetName) + " has no field " + inQuotes(fieldName);
            return false;
        }
        return true;
    };

    if (cmd == "load") {
        const SceneEntry* e = engine_.scenes().lookup(w[1]);
        if (!e) {
            why = "no scene " + inQuotes(w[1]) + " in the scene list";
            return false;
        }
        if (!engine_.scenes().loadNow(*e)) {
            why = "the scene was refused:\n" + engine_.scenes().lastRefusal();
            return false;
        }
        return true;
    }
    if (cmd == "wait") {
        double s;
        if (!needDouble(1, s)) return false;
        // The end time is fixed before the first frame. The 1e-9 slack below absorbs rounding:
        // sixty steps of 1/60 can add up to slightly less than 1, which would otherwise cost an
        // extra frame. Zero or a negative time returns at once.
        double until = engine_.time().gameTime() + s;
        // The message is built before waiting, so it shows the time scale at the start. It is
        // included because game time depends on the scale, and a wait can run into the frame cap
        // when the scale is very low.
        return waitFrames(
            [&] { return engine_.time().gameTime() + 1e-9 >= until; },
            "waiting " + w[1] + " s of game time (time scale " + number(engine_.time().timeScale()) + ")");
    }
    if (cmd == "wait-real") {
        double s;
        if (!needDouble(1, s)) return false;
        double until = engine_.time().realTime() + s;
        return waitFrames([&] { return engine_.time().realTime() + 1e-9 >= until; },
                          "waiting " + w[1] + " real s");
    }
    if (cmd == "wait-frames") {
        int n;
        if (!needInt(1, n)) return false;
        // Zero or a negative count runs no frame and still succeeds.
        for (int i = 0; i < n && !engine_.app().quitRequested(); ++i) engine_.frame(frameStep_);
        return true;
    }
    if (cmd == "wait-until-active" || cmd == "wait-until-scene") {
        // Limits the wait in real seconds, so a paused or slowed game does not stretch it. This
        // wait has its own loop and is not bound by maxWaitFrames.
        double limit = 60;
        if (w.size() > 2 && !needDouble(2, limit)) return false;
        double until = engine_.time().realTime() + limit;
        bool isScene = cmd == "wait-until-scene";
        // Looks the object or scene up afresh on each pass, because the object may not exist yet
        // or may be replaced by a scene change. A missing one counts as not reached, not as an
        // error.
        auto reached = [&] {
            if (isScene) {
                const SceneEntry* e = engine_.scenes().lookup(w[1]);
                return e && engine_.scenes().activeIndex() == e->index;
            }
            Object* o = engine_.find(w[1]);
            return o && o->activeInHierarchy();
        };
        for (;;) {
            // The condition is tested before the limit, so a limit of 0 still gives one test
            // without running a frame.
            if (reached()) return true;
            if (engine_.time().realTime() >= until) break;
            engine_.frame(frameStep_);
        }
        why = (isScene ? "scene " : "object ") + inQuotes(w[1]) + " did not become " +
              (isScene ? "the active scene" : "active") + " within " + w.back() + " real s (scene now " +
              inQuotes(engine_.scenes().activeName()) + ")";
        return false;
    }
    if (cmd == "press" || cmd == "hold" || cmd == "release") {
        Object* o = findObject(w[1]);
        if (!o) return false;
        // A release is allowed on an inactive object, so a control that was hidden while held can
        // still get its pointerUp.
        if (cmd != "release" && !o->activeInHierarchy()) {
            why = "object " + inQuotes(w[1]) + " is inactive: a player cannot touch it";
            return false;
        }
        PointerTarget* target = pointerTargetOf(*o);
        if (!target) {
            why = "object " + inQuotes(w[1]) + " has no control that reacts to touch";
            return false;
        }
        // A press sends down, up and click in that order with no frame between them. To keep a
        // control down over several frames, use hold, a wait, then release; that pair sends no
        // click.
        if (cmd == "press") {
            target->pointerDown();
            target->pointerUp();
            target->pointerClick();
        } else if (cmd == "hold") {
            target->pointerDown();
        } else {
            target->pointerUp();
        }
        return true;
    }
    if (cmd == "key-down" || cmd == "key-up") {
        Key k = keyFromName(w[1]);
        if (k == Key::None) {
            why = "unknown key " + inQuotes(w[1]);
            return false;
        }
        if (cmd == "key-down")
            engine_.input().pressKey(k);
        else
            engine_.input().releaseKey(k);
        return true;
    }
    if (cmd == "axis") {
        double v;
        if (!needDouble(2, v)) return false;
        engine_.input().setAxis(w[1], static_cast<float>(v));
        return true;
    }
    if (cmd == "place") {
        Object* o = findObject(w[1]);
        double x, y, z;
        // The object test comes first and all three numbers must parse before anything moves, so a
        // bad coordinate leaves the object where it was.
        if (!o || !needDouble(2, x) || !needDouble(3, y) || !needDouble(4, z)) return false;
        o->setPosition({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
        return true;
    }
    if (cmd == "activate" || cmd == "deactivate") {
        Object* o = findObject(w[1]);
        if (!o) return false;
        o->setActive(cmd == "activate");
        return true;
    }
    if (cmd == "call") {
        Object* o = findObject(w[1]);
        if (!o) return false;
        // Splits at the first dot: Door.open gives class Door and operation open.
        auto dot = w[2].find('.');
        if (dot == std::string::npos) {
            why = "write the operation as Class.operation";
            return false;
        }
        std::string cls = w[2].substr(0, dot), op = w[2].substr(dot + 1);
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component* c = o->component(i);
            // Only the first component of the named class is considered. If it lacks the
            // operation, the search ends and the command fails, even when a later component has
            // the same class name.
            if (!c->componentClass() || c->componentClass()->name != cls) continue;
            const MethodInfo* m = c->componentClass()->method(op);
            if (!m) break;
            ArgValue arg;
            Json v = w.size() > 3 ? scriptValue(w[3]) : Json();
            // The operation's declared argument kind decides the conversion. A value of the wrong
            // JSON type falls back instead of failing: 1 for a Bool gives false, and 2.5 for an
            // Int gives 0.
            switch (m->arg) {
                case ArgKind::None:
                    break;
                case ArgKind::Bool:
                    arg = v.is_boolean() && v.get<bool>();
                    break;
                case ArgKind::Int:
                    arg = v.is_number_integer() ? v.get<int>() : 0;
                    break;
                case ArgKind::Float:
                    arg = v.is_number() ? v.get<float>() : 0.f;
                    break;
                case ArgKind::Text:
                    // A word that parsed as something other than a string is turned back into
                    // text, so 42 arrives as "42".
                    arg = v.is_string() ? v.get<std::string>() : v.dump();
                    break;
                case ArgKind::ObjectRef:
                    // Uses the raw word as an object path, not its JSON form. A path that finds
                    // nothing gives an empty reference, and the operation is still called.
                    arg = Ref<Object>(w.size() > 3 ? engine_.find(w[3]) : nullptr);
                    break;
            }
            m->call(*c, arg);
            return true;
        }
        why = "object " + inQuotes(w[1]) + " has no " + cls + " with an operation " + inQuotes(op);
        return false;
    }
    if (cmd == "timescale") {
        double v;
        if (!needDouble(1, v)) return false;
        engine_.time().setTimeScale(static_cast<float>(v));
        return true;
    }
    if (cmd == "set-int") {
        int v;
        if (!needInt(2, v)) return false;
        engine_.store().setInt(w[1], v);
        return true;
    }
    if (cmd == "set-float") {
        double v;
        if (!needDouble(2, v)) return false;
        engine_.store().setFloat(w[1], static_cast<float>(v));
        return true;
    }
    if (cmd == "set-text") {
        engine_.store().setString(w[1], w[2]);
        return true;
    }
    if (cmd == "set-field" || cmd == "expect-field") {
        Asset* asset = nullptr;
        const FieldInfo* field = nullptr;
        if (!assetField(w[1], w[2], asset, field)) return false;
        if (cmd == "set-field") {
            BindContext ctx;
            ctx.fieldPath = {w[2]};
            field->read(*asset, scriptValue(w[3]), ctx);
            // Must come before the errors are read, so that faults found by the deferred work also
            // fail the command. Only the first error is reported.
            ctx.runDeferred();
            if (!ctx.errors().empty()) {
                why = ctx.errors().front();
                return false;
            }
            return true;
        }
        Json actual = field->write(*asset);
        Json expected = scriptValue(w[3]);
        // The second test compares with the raw word. A text field holding "5" would otherwise not
        // match expect-field ASSET FIELD 5, because scriptValue turns that word into a number.
        if (actual == expected || (actual.is_string() && actual.get<std::string>() == w[3])) return true;
        why = "expected " + expected.dump() + ", got " + actual.dump();
        return false;
    }
    if (cmd == "expect-int") {
        int v;
        if (!needInt(2, v)) return false;
        // An absent key reads as 0, so expecting 0 passes without the key; add expect-key when its
        // presence matters. expect-float and expect-stored-text likewise fall back to 0 and an
        // empty text.
        int actual = engine_.store().getInt(w[1], 0);
        if (actual == v) return true;
        why = "expected " + w[2] + ", got " + std::to_string(actual) +
              (engine_.store().hasKey(w[1]) ? "" : " (key absent)");
        return false;
    }
    if (cmd == "expect-float") {
        // The tolerance is absolute and suits small values. The float nearest to 123456.79 is
        // 123456.7890625, about 0.0009 away, so a value that large needs its own tolerance.
        double v, tol = 1e-4;
        if (!needDouble(2, v) || (w.size() > 3 && !needDouble(3, tol))) return false;
        float actual = engine_.store().getFloat(w[1], 0);
        if (std::fabs(actual - v) <= tol) return true;
        why = "expected " + w[2] + ", got " + number(actual) +
              (engine_.store().hasKey(w[1]) ? "" : " (key absent)");
        return false;
    }
    if (cmd == "expect-stored-text") {
        std::string actual = engine_.store().getString(w[1], "");
        if (actual == w[2]) return true;
        why = "expected " + inQuotes(w[2]) + ", got " + inQuotes(actual);
        return false;
    }
    if (cmd == "expect-key" || cmd == "expect-no-key") {
        bool has = engine_.store().hasKey(w[1]);
        if (has == (cmd == "expect-key")) return true;
        why = std::string("expected the key ") + (has ? "to be absent, it exists" : "to exist, it is absent");
        return false;
    }
    if (cmd == "expect-active" || cmd == "expect-inactive") {
        Object* o = findObject(w[1]);
        if (!o) return false;
        bool wanted = cmd == "expect-active";
        if (o->activeInHierarchy() == wanted) return true;
        why = std::string("expected ") + (wanted ? "active" : "inactive") + ", got " +
              (o->activeInHierarchy() ? "active"
                                      : (o->activeSelf() ? "inactive (a parent is inactive)" : "inactive"));
        return false;
    }
    if (cmd == "expect-text") {
        Object* o = findObject(w[1]);
        if (!o) return false;
        // Text is preferred when an object has both components; InputField is looked for only if
        // there is no Text.
        const std::string* shown = nullptr;
        if (Text* t = o->getComponent<Text>())
            shown = &t->text;
        else if (InputField* f = o->getComponent<InputField>())
            shown = &f->text;
        if (!shown) {
            why = "object " + inQuotes(w[1]) + " has no Text or InputField";
            return false;
        }
        if (*shown == w[2]) return true;
        why = "expected " + inQuotes(w[2]) + ", got " + inQuotes(*shown);
        return false;
    }
    // Interface controls, as a finger would use them.
    auto control = [&]<class C>(C*& out, const char* what) {
        Object* o = findObject(w[1]);
        if (!o) return false;
        out = o->getComponent<C>();
        if (!out) why = "object " + inQuotes(w[1]) + " has no " + what;
        return out != nullptr;
    };
    if (cmd == "slide") {
        Slider* s = nullptr;
        double v;
        if (!control(s, "Slider") || !needDouble(2, v)) return false;
        if (!s->object().activeInHierarchy()) {
            why = "object " + inQuotes(w[1]) + " is inactive: a player cannot touch it";
            return false;
        }
        // A slider that does not accept the pointer keeps its value and the command still
        // succeeds, as a drag without effect would. Follow with expect-value to check the outcome.
        // The number is the slider's value, not a position on the screen.
        if (s->acceptsPointer()) s->setValue(static_cast<float>(v));
        return true;
    }
    if (cmd == "type") {
        InputField* f = nullptr;
        if (!control(f, "InputField")) return false;
        if (!f->object().activeInHierarchy()) {
            why = "object " + inQuotes(w[1]) + " is inactive: a player cannot touch it";
            return false;
        }
        // The order follows a player's: click the field, enter the text, then end the edit. All
        // three happen without a frame between them.
        f->pointerClick();
        f->typeText(w[2]);
        f->endEdit();
        return true;
    }
    if (cmd == "expect-value") {
        Slider* s = nullptr;
        double v, tol = 1e-4;
        if (!control(s, "Slider") || !needDouble(2, v) || (w.size() > 3 && !needDouble(3, tol))) return false;
        if (std::fabs(s->value() - v) <= tol) return true;
        why = "expected " + w[2] + ", got " + number(s->value());
        return false;
    }
    if (cmd == "expect-on" || cmd == "expect-off") {
        Toggle* t = nullptr;
        if (!control(t, "Toggle")) return false;
        if (t->isOn() == (cmd == "expect-on")) return true;
        why = std::string("expected ") + (cmd == "expect-on" ? "on" : "off") + ", got " +
              (t->isOn() ? "on" : "off");
        return false;
    }
    if (cmd == "expect-interactable" || cmd == "expect-not-interactable") {
        Selectable* c = nullptr;
        if (!control(c, "control")) return false;
        bool wanted = cmd == "expect-interactable";
        if (c->interactable == wanted) return true;
        why = std::string("expected ") + (wanted ? "interactable" : "not interactable") + ", got " +
              (c->interactable ? "interactable" : "not interactable");
        return false;
    }
    if (cmd == "expect-fill") {
        Image* img = nullptr;
        double v, tol = 1e-4;
        if (!control(img, "Image") || !needDouble(2, v) || (w.size() > 3 && !needDouble(3, tol)))
            return false;
        if (std::fabs(img->fillAmount() - v) <= tol) return true;
        why = "expected " + w[2] + ", got " + number(img->fillAmount());
        return false;
    }
    if (cmd == "expect-scale") {
        Object* o = findObject(w[1]);
        double x, y, z, tol = 1e-4;
        if (!o || !needDouble(2, x) || !needDouble(3, y) || !needDouble(4, z) ||
            (w.size() > 5 && !needDouble(5, tol)))
            return false;
        Vec3 sc = o->localScale();
        // Each axis is compared on its own, so the tolerance is a per-axis limit and not a
        // distance. expect-position works the same way.
        if (std::fabs(sc.x - x) <= tol && std::fabs(sc.y - y) <= tol && std::fabs(sc.z - z) <= tol)
            return true;
        why = "expected (" + w[2] + ", " + w[3] + ", " + w[4] + "), got (" + number(sc.x) + ", " +
              number(sc.y) + ", " + number(sc.z) + ")";
        return false;
    }
    if (cmd == "expect-timescale") {
        double v;
        if (!needDouble(1, v)) return false;
        double actual = engine_.time().timeScale();
        // The scale is set as a float, and 0.1 as a float is about 1.5e-9 off, more than the fixed
        // 1e-9 allows. The relative part raises the limit to about 1e-7 there, while the fixed
        // part still covers an expected 0.
        if (std::fabs(actual - v) <= 1e-9 + 1e-6 * std::fabs(v)) return true;
        why = "expected " + w[1] + ", got " + number(actual);
        return false;
    }
    if (cmd == "expect-scene") {
        const SceneEntry* e = engine_.scenes().lookup(w[1]);
        // A name that is not in the scene list fails like any other mismatch, with the active
        // scene in the message.
        if (e && e->index == engine_.scenes().activeIndex()) return true;
        why = "expected " + inQuotes(w[1]) + ", got " + inQuotes(engine_.scenes().activeName()) +
              " (build index " + std::to_string(engine_.scenes().activeIndex()) + ")";
        return false;
    }
    if (cmd == "expect-position") {
        Object* o = findObject(w[1]);
        // Ten times looser than the default for scale: with 1 expected, 1.0005 passes and 1.002
        // does not.
        double x, y, z, tol = 1e-3;
        if (!o || !needDouble(2, x) || !needDouble(3, y) || !needDouble(4, z) ||
            (w.size() > 5 && !needDouble(5, tol)))
            return false;
        Vec3 p = o->position();
        if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol && std::fabs(p.z - z) <= tol) return true;
        why = "expected (" + w[2] + ", " + w[3] + ", " + w[4] + "), got (" + number(p.x) + ", " +
              number(p.y) + ", " + number(p.z) + ")";
        return false;
    }
    if (cmd == "expect-log" || cmd == "expect-no-log") {
        bool has = engine_.log().contains(w[1]);
        if (has == (cmd == "expect-log")) return true;
        why = std::string("expected the log ") + (has ? "not to contain " : "to contain ") + inQuotes(w[1]);
        return false;
    }
    if (cmd == "print-log") {
        // Every level other than Error is printed as [info].
        for (auto& l : engine_.log().lines())
            out_ << (l.level == LogLevel::Error ? "[error] " : "[info] ") << l.text << "\n";
        return true;
    }
    if (cmd == "print") {
        out_ << w[1] << "\n";
        return true;
    }
    // Reached when the table accepts a name that neither the drive commands nor a branch above
    // handles, so a row added without its code fails loudly.
    why = "command not handled";
    return false;
}

}  // namespace furrow
