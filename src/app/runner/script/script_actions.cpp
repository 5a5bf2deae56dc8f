// Commands that act on the game: scenes, waits, touches, keys, saved keys and fields.
#include <ostream>

#include "app/runner/script/script_commands.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/input/input.h"
#include "platform/input/pointer.h"
#include "platform/scene/assets.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {

namespace {

using P = ParamKind;

// Looks through the components in their stored order and takes the first that handles touches, so
// with two such components on one object the second is never reached.
PointerTarget* pointerTargetOf(Object& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (auto* p = dynamic_cast<PointerTarget*>(o.component(i))) return p;
    return nullptr;
}

// The control at the path, if a player could touch it now.
PointerTarget* touchable(ScriptContext& c, const std::string& path, bool mustBeActive) {
    // When the path finds nothing, null goes back without a further message, and the commands
    // simply return false.
    Object* o = c.find(path);
    if (!o) return nullptr;
    // The caller decides whether activity matters: press and hold insist on it, while release does
    // not.
    if (mustBeActive && !o->activeInHierarchy()) {
        c.fail("object " + inQuotes(path) + " is inactive: a player cannot touch it");
        return nullptr;
    }
    PointerTarget* target = pointerTargetOf(*o);
    if (!target) c.fail("object " + inQuotes(path) + " has no control that reacts to touch");
    return target;
}

// For commands that need one particular class, such as slide and type, and so find their control
// without touchable().
bool activeOrFail(ScriptContext& c, const Component& control, const std::string& path) {
    if (control.object().activeInHierarchy()) return true;
    return c.fail("object " + inQuotes(path) + " is inactive: a player cannot touch it");
}

// A Text wins over an InputField on the same object. The pointer leads into the component itself,
// so use it at once and do not keep it across a frame.
const std::string* shownText(Object& o) {
    if (Text* t = o.getComponent<Text>()) return &t->text;
    if (InputField* f = o.getComponent<InputField>()) return &f->text;
    return nullptr;
}

// Attached to the key commands as their argument check, so their functions can convert the name
// again without testing for Key::None.
bool knownKey(ScriptArgs& a, std::string& why) {
    if (keyFromName(a[0].text) != Key::None) return true;
    why = "unknown key " + inQuotes(a[0].text);
    return false;
}

// "Class.operation" names a registered class and one of its operations, and the
// argument fits that operation; the object itself is found when the line runs.
bool boundOperation(ScriptArgs& a, std::string& why) {
    const std::string& call = a[1].text;
    // The split is at the first dot: Door.open gives the class Door and the operation open, and
    // any later dot stays in the operation.
    auto dot = call.find('.');
    if (dot == std::string::npos) {
        why = "write the operation as Class.operation, not " + inQuotes(call);
        return false;
    }
    std::string cls = call.substr(0, dot), op = call.substr(dot + 1);
    const ComponentClass* c = ClassRegistry::global().find(cls);
    if (!c) {
        why = "unknown class " + inQuotes(cls);
        return false;
    }
    const MethodInfo* m = c->method(op);
    if (!m) {
        why = "class " + cls + " has no operation " + inQuotes(op);
        return false;
    }
    std::string fault;
    // The converted argument is stored in a[2].bound, where runCall picks it up. A null pointer
    // stands for an omitted ARG, which keeps it distinct from an empty text.
    if (!readScriptBoundArg(m->arg, a[2].given ? &a[2].text : nullptr, a[2].bound, fault)) {
        why = call + " " + fault;
        return false;
    }
    return true;
}

// Finds the object, then the component whose registered class has exactly the given name, and
// calls the operation on it. It relies on boundOperation having accepted the line, so it splits
// the text without checking for the dot again.
bool runCall(ScriptContext& c, const ScriptArgs& a) {
    Object* o = c.find(a[0].text);
    if (!o) return false;
    const std::string& call = a[1].text;
    auto dot = call.find('.');
    std::string cls = call.substr(0, dot), op = call.substr(dot + 1);
    for (std::size_t i = 0; i < o->componentCount(); ++i) {
        Component* comp = o->component(i);
        // Components without a registered class are skipped. The name must match exactly, so
        // naming a base class does not reach a component of a derived one.
        if (!comp->componentClass() || comp->componentClass()->name != cls) continue;
        const MethodInfo* m = comp->componentClass()->method(op);
        if (!m) break;
        // Works on a copy, because the parsed arguments are const and an object path must be
        // looked up afresh on each run.
        ArgValue arg = a[2].bound;
        // For an object argument the parsed value is still a path. It can become a reference only
        // now, when the scene's objects exist, and a path that finds nothing fails the command
        // before the call.
        if (m->arg == ArgKind::ObjectRef) {
            Object* target = c.find(std::get<std::string>(arg));
            if (!target) return false;
            arg = Ref<Object>(target);
        }
        m->call(*comp, arg);
        return true;
    }
    // Reached both when no component has the class and when the class lacks the operation, so the
    // message covers the two cases.
    return c.fail("object " + inQuotes(a[0].text) + " has no " + cls + " with an operation " + inQuotes(op));
}

}  // namespace

// Each row holds a name, the parameters, the function that runs the command and, for the key
// commands and call, an extra argument check. The functions capture nothing: they work from the
// context and from arguments indexed in parameter order. Inserting a parameter in the middle of a
// row therefore shifts the indexes its function uses.
std::vector<ScriptCommand> scriptActionCommands() {  // NOLINT(readability-function-size): a table
    return {
        {"load",
         {{"SCENE"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             const SceneEntry* e = c.engine.scenes().lookup(a[0].text);
             if (!e) return c.fail("no scene " + inQuotes(a[0].text) + " in the scene list");
             // A scene can be in the list and still be refused, so the scene system's own reason
             // is passed on.
             if (!c.engine.scenes().loadNow(*e))
                 return c.fail("the scene was refused:\n" + c.engine.scenes().lastRefusal());
             return true;
         }},
        {"wait",
         {{"SECONDS", P::Number, false, kSecondsRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             double until = c.engine.time().gameTime() + a[0].number;
             // The small tolerance absorbs rounding: sixty steps of 1/60 s may add up to slightly
             // less than 1, and without it the wait would run one frame too many. The time scale
             // is put in the message because at 0 game time never gets there.
             return c.waitFrames([&] { return c.engine.time().gameTime() + 1e-9 >= until; },
                                 "waiting " + a[0].text + " s of game time (time scale " +
                                     shortNumber(c.engine.time().timeScale()) + ")");
         }},
        {"wait-real",
         {{"SECONDS", P::Number, false, kSecondsRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             double until = c.engine.time().realTime() + a[0].number;
             // The same tolerance as in wait, but measured on real time, so the time scale is not
             // part of the message.
             return c.waitFrames([&] { return c.engine.time().realTime() + 1e-9 >= until; },
                                 "waiting " + a[0].text + " real s");
         }},
        {"wait-frames",
         {{"N", P::Whole, false, kFramesRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // Runs exactly N frames whatever the time scale, and none for 0. A quit request ends
             // the loop early and the command still succeeds.
             for (int i = 0; i < a[0].whole && !c.engine.app().quitRequested(); ++i)
                 c.engine.frame(c.frameStep);
             return true;
         }},
        {"wait-until-active",
         {{"PATH"}, {"MAX_SECONDS", P::Number, true, kSecondsRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             double limit = numberOr(a[1], 60);
             auto active = [&] {
                 // Asks the engine directly, because a missing object is no failure yet: it may
                 // appear while waiting. The lookup is repeated on each check for the same reason.
                 Object* o = c.engine.find(a[0].text);
                 return o && o->activeInHierarchy();
             };
             if (c.waitReal(active, limit)) return true;
             return c.fail("object " + inQuotes(a[0].text) + " did not become active within " +
                           shortNumber(limit) + " real s (scene now " +
                           inQuotes(c.engine.scenes().activeName()) + ")");
         }},
        {"wait-until-scene",
         {{"SCENE"}, {"MAX_SECONDS", P::Number, true, kSecondsRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             double limit = numberOr(a[1], 60);
             auto reached = [&] {
                 // Compares positions in the scene list. A name that is not in the list never
                 // matches, so the command then fails when the time is up.
                 const SceneEntry* e = c.engine.scenes().lookup(a[0].text);
                 return e && c.engine.scenes().activeIndex() == e->index;
             };
             if (c.waitReal(reached, limit)) return true;
             return c.fail("scene " + inQuotes(a[0].text) + " did not become the active scene within " +
                           shortNumber(limit) + " real s (scene now " +
                           inQuotes(c.engine.scenes().activeName()) + ")");
         }},
        {"wait-until-text",
         {{"PATH"}, {"TEXT"}, {"MAX_SECONDS", P::Number, true, kSecondsRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // The default here is 10 seconds, while the other two wait-until commands allow 60.
             double limit = numberOr(a[2], 10);
             // These two live outside the check so that the failure message can tell a missing
             // text from a wrong one and quote what was last shown.
             std::string last;
             bool found = false;
             auto shows = [&] {
                 Object* o = c.engine.find(a[0].text);
                 const std::string* t = o ? shownText(*o) : nullptr;
                 // Set anew on each check, so a text that was there earlier but is gone at the end
                 // is reported as missing.
                 found = t != nullptr;
                 if (t) last = *t;
                 // The whole text must be equal; a part of it or different capitals do not count.
                 return t && *t == a[1].text;
             };
             if (c.waitReal(shows, limit)) return true;
             if (!found)
                 return c.fail("no Text or InputField at path " + inQuotes(a[0].text) + " within " +
                               shortNumber(limit) + " real s");
             return c.fail("expected " + inQuotes(a[1].text) + " within " + shortNumber(limit) +
                           " real s, got " + inQuotes(last));
         }},
        {"press",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             PointerTarget* t = touchable(c, a[0].text, true);
             if (!t) return false;
             // The touch is noted before the control reacts, so that it comes ahead of whatever
             // the control does in response.
             c.engine.input().noteTouch(Touch::Press, a[0].text);
             // Down, up and click follow each other with no frame in between. A control that must
             // stay pressed while frames run needs hold and release instead.
             t->pointerDown();
             t->pointerUp();
             t->pointerClick();
             return true;
         }},
        {"hold",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             PointerTarget* t = touchable(c, a[0].text, true);
             if (!t) return false;
             c.engine.input().noteTouch(Touch::Hold, a[0].text);
             // No matching pointerUp() follows here; the control stays pressed until a release
             // line names it.
             t->pointerDown();
             return true;
         }},
        {"release",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // An inactive control is accepted here, so one that was hidden while held can still
             // be let go.
             PointerTarget* t = touchable(c, a[0].text, false);
             if (!t) return false;
             c.engine.input().noteTouch(Touch::Release, a[0].text);
             t->pointerUp();
             return true;
         }},
        {"key-down",
         {{"KEY"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // Nothing here lets the key go again; that takes a key-up line with the same name.
             c.engine.input().pressKey(keyFromName(a[0].text));
             return true;
         },
         knownKey},
        {"key-up",
         {{"KEY"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             c.engine.input().releaseKey(keyFromName(a[0].text));
             return true;
         },
         knownKey},
        {"slide",
         {{"PATH"}, {"VALUE", P::Number, false, kMagnitudeRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Slider* s = c.component<Slider>(a[0].text, "Slider");
             if (!s || !activeOrFail(c, *s, a[0].text)) return false;
             // A slider that does not take touches is left as it is, and the line still succeeds
             // without a touch being noted, just as a player's finger would have no effect.
             if (!s->acceptsPointer()) return true;
             // The value is narrowed to float in the same way as for setValue below, so the noted
             // number is the one the slider is given.
             c.engine.input().noteTouch(Touch::Slide, a[0].text, static_cast<float>(a[1].number));
             s->setValue(static_cast<float>(a[1].number));
             return true;
         }},
        {"type",
         {{"PATH"}, {"TEXT"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             InputField* f = c.component<InputField>(a[0].text, "InputField");
             if (!f || !activeOrFail(c, *f, a[0].text)) return false;
             // Click, typing and the end of the edit run in this order within one command, and no
             // frame passes between them.
             f->pointerClick();
             f->typeText(a[1].text);
             f->endEdit();
             return true;
         }},
        {"clear-axis",
         {{"NAME"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             c.engine.input().clearAxis(a[0].text);
             return true;
         }},
        {"axis",
         {{"NAME"}, {"VALUE", P::Number, false, {-1, 1}}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // The table limits the value to -1 to 1, so a line such as "axis NAME 2" is refused
             // when the script is read.
             c.engine.input().setAxis(a[0].text, static_cast<float>(a[1].number));
             return true;
         }},
        {"place",
         {{"PATH"},
          {"X", P::Number, false, kDistanceRange},
          {"Y", P::Number, false, kDistanceRange},
          {"Z", P::Number, false, kDistanceRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // There is no check for activity here: placing sets a situation up and is not
             // something a player's touch does.
             Object* o = c.find(a[0].text);
             if (!o) return false;
             o->setPosition({static_cast<float>(a[1].number), static_cast<float>(a[2].number),
                             static_cast<float>(a[3].number)});
             return true;
         }},
        {"copy",
         {{"PATH"},
          {"X", P::Number, false, kDistanceRange},
          {"Y", P::Number, false, kDistanceRange},
          {"Z", P::Number, false, kDistanceRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Object* o = c.find(a[0].text);
             if (!o) return false;
             Object& copy = c.engine.instantiate(*o);
             // The position is set before the copy is switched on, so whatever reacts to
             // activation already finds it in place. Switching it on explicitly also makes a copy
             // of an inactive object active.
             copy.setPosition({static_cast<float>(a[1].number), static_cast<float>(a[2].number),
                               static_cast<float>(a[3].number)});
             copy.setActive(true);
             return true;
         }},
        {"activate",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Object* o = c.find(a[0].text);
             if (o) o->setActive(true);
             return o != nullptr;
         }},
        {"deactivate",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Object* o = c.find(a[0].text);
             if (o) o->setActive(false);
             return o != nullptr;
         }},
        {"call", {{"PATH"}, {"Class.operation"}, {"ARG", P::Text, true}}, runCall, boundOperation},
        {"timescale",
         {{"VALUE", P::Number, false, {0, Time::kMaxTimeScale}}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // Zero is allowed and stops game time. A wait line with a positive time then cannot
             // finish, while wait-frames still does, because it counts frames.
             c.engine.time().setTimeScale(static_cast<float>(a[0].number));
             return true;
         }},
        {"set-int",
         {{"KEY"}, {"VALUE", P::Whole, false, kAnyIntRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             c.engine.store().setInt(a[0].text, a[1].whole);
             return true;
         }},
        {"set-float",
         {{"KEY"}, {"VALUE", P::Number, false, kAnyFloatRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             c.engine.store().setFloat(a[0].text, static_cast<float>(a[1].number));
             return true;
         }},
        {"set-text",
         {{"KEY"}, {"TEXT"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             c.engine.store().setString(a[0].text, a[1].text);
             return true;
         }},
        {"set-field",
         {{"ASSET"}, {"FIELD"}, {"VALUE", P::Value}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Asset* asset = nullptr;
             const FieldInfo* field = nullptr;
             // Both pointers are filled in on success, so they can be used below without a null
             // test.
             if (!scriptAssetField(c, a, asset, field)) return false;
             BindContext bind;
             // The path starts with the field's name, giving binding errors a place to refer to.
             bind.fieldPath = {a[1].text};
             field->json->read(*asset, a[2].value, bind);
             // Deferred work runs before the errors are read, so that a fault arising there also
             // fails the command. Only the first error is reported.
             bind.runDeferred();
             if (!bind.errors().empty()) return c.fail(bind.errors().front());
             return true;
         }},
        {"print",
         {{"TEXT"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             c.out << a[0].text << "\n";
             return true;
         }},
        {"print-log",
         {},
         [](ScriptContext& c, const ScriptArgs&) {
             for (auto& l : c.engine.log().lines())
                 c.out << (l.level == LogLevel::Error ? "[error] " : "[info] ") << l.text << "\n";
             return true;
         }},
        {"print-sequences",
         {},
         [](ScriptContext& c, const ScriptArgs&) {
             std::vector<ScheduledItem> items = c.engine.scheduler().list();
             // An empty list gets a line of its own, so the output shows that the command ran and
             // found nothing.
             if (items.empty()) c.out << "no timed sequences or delayed calls\n";
             for (const ScheduledItem& item : items) c.out << describe(item) << "\n";
             return true;
         }},
    };
}

// Expects the asset name in the first argument and the field name in the second. It returns true
// only when both are found; when just the field is missing, asset is already set but field is
// null.
bool scriptAssetField(ScriptContext& c, const ScriptArgs& a, Asset*& asset, const FieldInfo*& field) {
    asset = c.engine.assets().loadAny(a[0].text);
    if (!asset) return c.fail("no asset named " + inQuotes(a[0].text));
    // The registry is asked for the asset's actual type, not the base class Asset, so fields of
    // the derived class are found. An unregistered type ends in the same message as an unknown
    // field.
    const ComponentClass* cls = ClassRegistry::global().find(std::type_index(typeid(*asset)));
    field = cls ? cls->field(a[1].text) : nullptr;
    if (!field) return c.fail("asset " + inQuotes(a[0].text) + " has no field " + inQuotes(a[1].text));
    return true;
}

}  // namespace furrow
