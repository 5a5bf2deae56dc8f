// Commands that check what the game shows and stores.
#include <cmath>

#include "app/runner/script/script_commands.h"
#include "platform/core/classes.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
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

using P = ParamKind;

// The store's getters return a default for a missing key, so "got 0" alone would not show whether
// 0 was stored. This adds the difference to the failure message.
std::string absentNote(ScriptContext& c, const std::string& key) {
    return c.engine.store().hasKey(key) ? "" : " (key absent)";
}

// The limit itself counts as near. A NaN on either side makes the comparison false, so it fails
// the check instead of slipping through.
bool near(double actual, double wanted, double tolerance) {
    return std::fabs(actual - wanted) <= tolerance;
}

// expect-position and expect-scale: three numbers and an optional tolerance.
bool expectVector(ScriptContext& c, const ScriptArgs& a, Vec3 v, double tolerance) {
    // The path is a[0], so the numbers are a[1] to a[3] and the tolerance a[4]. It applies to each
    // axis alone, not to the distance: with 0.001, being off by 0.0009 on all three axes passes
    // although the points lie about 0.00156 apart.
    double tol = numberOr(a[4], tolerance);
    if (near(v.x, a[1].number, tol) && near(v.y, a[2].number, tol) && near(v.z, a[3].number, tol))
        return true;
    // The wanted numbers are repeated as the script wrote them, while the actual ones are
    // shortened, so the two may show a different number of digits.
    return c.fail("expected (" + a[1].text + ", " + a[2].text + ", " + a[3].text + "), got (" +
                  shortNumber(v.x) + ", " + shortNumber(v.y) + ", " + shortNumber(v.z) + ")");
}

bool expectActive(ScriptContext& c, const ScriptArgs& a, bool wanted) {
    // A path without an object fails for both wanted values, so expect-inactive does not accept a
    // missing object; expect-gone is the check for that.
    Object* o = c.find(a[0].text);
    if (!o) return false;
    // Looks at the state with parents included. An object that is switched on itself under an
    // inactive parent counts as inactive, and the message then names the parent as the cause so
    // that nobody searches the object's own flag.
    if (o->activeInHierarchy() == wanted) return true;
    return c.fail(std::string("expected ") + (wanted ? "active" : "inactive") + ", got " +
                  (o->activeInHierarchy()
                       ? "active"
                       : (o->activeSelf() ? "inactive (a parent is inactive)" : "inactive")));
}

// Serves both expect-on and expect-off. An object without a Toggle fails either way, so "off" is
// never concluded from a missing component.
bool expectToggle(ScriptContext& c, const ScriptArgs& a, bool wanted) {
    Toggle* t = c.component<Toggle>(a[0].text, "Toggle");
    if (!t) return false;
    if (t->isOn() == wanted) return true;
    return c.fail(std::string("expected ") + (wanted ? "on" : "off") + ", got " + (t->isOn() ? "on" : "off"));
}

bool expectInteractable(ScriptContext& c, const ScriptArgs& a, bool wanted) {
    Selectable* s = c.component<Selectable>(a[0].text, "control");
    if (!s) return false;
    // Compares the control's own interactable flag and nothing else; whether the object is active
    // has to be checked with expect-active.
    if (s->interactable == wanted) return true;
    return c.fail(std::string("expected ") + (wanted ? "interactable" : "not interactable") + ", got " +
                  (s->interactable ? "interactable" : "not interactable"));
}

// Serves expect-key and expect-no-key. Past the equality test has is the opposite of wanted, so
// has alone is enough to pick the wording.
bool expectKey(ScriptContext& c, const ScriptArgs& a, bool wanted) {
    bool has = c.engine.store().hasKey(a[0].text);
    if (has == wanted) return true;
    return c.fail(std::string("expected the key ") +
                  (has ? "to be absent, it exists" : "to exist, it is absent"));
}

// Works like expectKey: once the two differ, has tells which message applies. It looks at the log
// as it stands now and does not wait for a line to appear.
bool expectLog(ScriptContext& c, const ScriptArgs& a, bool wanted) {
    bool has = c.engine.log().contains(a[0].text);
    if (has == wanted) return true;
    return c.fail(std::string("expected the log ") + (has ? "not to contain " : "to contain ") +
                  inQuotes(a[0].text));
}

}  // namespace

// Rows that come in opposite pairs share one function above and differ only in the wanted flag.
// Indexes into a follow the order of the row's parameters, so adding or moving a parameter means
// changing the indexes in its action and in any shared function it calls.
std::vector<ScriptCommand> scriptCheckCommands() {  // NOLINT(readability-function-size): a table
    return {
        {"expect-int",
         {{"KEY"}, {"VALUE", P::Whole, false, kAnyIntRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // A missing key reads as 0, so expecting 0 passes without the key; expect-key tells
             // the two cases apart.
             int actual = c.engine.store().getInt(a[0].text, 0);
             if (actual == a[1].whole) return true;
             return c.fail("expected " + a[1].text + ", got " + std::to_string(actual) +
                           absentNote(c, a[0].text));
         }},
        {"expect-float",
         {{"KEY"},
          {"VALUE", P::Number, false, kAnyFloatRange},
          {"TOLERANCE", P::Number, true, kToleranceRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             float actual = c.engine.store().getFloat(a[0].text, 0);
             // The store holds a float while the script's number is a double. A stored 0.1 comes
             // back as about 0.1000000015, so an exact comparison would fail; the default
             // tolerance of 0.0001 absorbs this.
             if (near(actual, a[1].number, numberOr(a[2], 1e-4))) return true;
             return c.fail("expected " + a[1].text + ", got " + shortNumber(actual) +
                           absentNote(c, a[0].text));
         }},
        {"expect-stored-text",
         {{"KEY"}, {"TEXT"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // The message carries no note about an absent key here, so a failure that may come
             // from a missing key is best narrowed down with expect-key.
             std::string actual = c.engine.store().getString(a[0].text, "");
             if (actual == a[1].text) return true;
             return c.fail("expected " + inQuotes(a[1].text) + ", got " + inQuotes(actual));
         }},
        {"expect-key",
         {{"KEY"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectKey(c, a, true); }},
        {"expect-no-key",
         {{"KEY"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectKey(c, a, false); }},
        {"expect-field",
         {{"ASSET"}, {"FIELD"}, {"VALUE", P::Value}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Asset* asset = nullptr;
             const FieldInfo* field = nullptr;
             // Fills both pointers when it succeeds; they are used below without a further test.
             if (!scriptAssetField(c, a, asset, field)) return false;
             Json actual = field->json->write(*asset);
             // A word such as 5 has been read as a JSON number, yet the field may hold the text
             // "5". The second comparison uses the word as written for text fields. Numbers must
             // be equal here, with no tolerance, unlike in expect-component-field.
             if (actual == a[2].value || (actual.is_string() && actual.get<std::string>() == a[2].text))
                 return true;
             return c.fail("expected " + jsonForMessage(a[2].value) + ", got " + jsonForMessage(actual));
         }},
        {"expect-component-field",
         {{"PATH"}, {"Class.field"}, {"VALUE", P::Value}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Object* o = c.find(a[0].text);
             if (!o) return false;
             const std::string& name = a[1].text;
             // Splits at the first dot: "Slider.value" gives the class "Slider" and the field
             // "value", and any later dot stays in the field name.
             auto dot = name.find('.');
             if (dot == std::string::npos)
                 return c.fail("write the field as Class.field, not " + inQuotes(name));
             std::string cls = name.substr(0, dot), fieldName = name.substr(dot + 1);
             for (std::size_t i = 0; i < o->componentCount(); ++i) {
                 Component* comp = o->component(i);
                 // Components without class information are passed over. The name must be equal to
                 // the component's own class name; a base class name does not match.
                 if (!comp->componentClass() || comp->componentClass()->name != cls) continue;
                 const FieldInfo* field = comp->componentClass()->field(fieldName);
                 // Another component of the same class would lack the field too, so the search
                 // stops. It leads to the same message as an object without that class.
                 if (!field) break;
                 Json actual = field->json->write(*comp);
                 bool same = actual == a[2].value;
                 // Fields held as float rarely equal the decimal in the script: 0.1 is written out
                 // as about 0.1000000015. Numbers that differ are therefore compared again within
                 // 0.0001; other kinds must be equal or match as text.
                 if (!same && actual.is_number() && a[2].value.is_number())
                     same = near(actual.get<double>(), a[2].value.get<double>(), 1e-4);
                 if (same || (actual.is_string() && actual.get<std::string>() == a[2].text)) return true;
                 // The first component of the class decides. If the object has two of them, the
                 // second is not looked at, even when its value would match.
                 return c.fail("expected " + jsonForMessage(a[2].value) + ", got " + jsonForMessage(actual));
             }
             return c.fail("object " + inQuotes(a[0].text) + " has no " + cls + " with a field " +
                           inQuotes(fieldName));
         }},
        {"expect-active",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectActive(c, a, true); }},
        {"expect-inactive",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectActive(c, a, false); }},
        {"expect-gone",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // Asks the engine directly instead of c.find, because here a missing object is the
             // success and must not be treated as a failed lookup.
             if (!c.engine.find(a[0].text)) return true;
             return c.fail("expected no object at path " + inQuotes(a[0].text) + ", found one");
         }},
        {"expect-text",
         {{"PATH"}, {"TEXT"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Object* o = c.find(a[0].text);
             if (!o) return false;
             // Points at the component's own string, and stays null when neither kind is present.
             // This keeps an object that shows an empty text apart from one that can show none. If
             // both components exist, the Text is the one compared.
             const std::string* shown = nullptr;
             if (Text* t = o->getComponent<Text>())
                 shown = &t->text;
             else if (InputField* f = o->getComponent<InputField>())
                 shown = &f->text;
             if (!shown) return c.fail("object " + inQuotes(a[0].text) + " has no Text or InputField");
             if (*shown == a[1].text) return true;
             return c.fail("expected " + inQuotes(a[1].text) + ", got " + inQuotes(*shown));
         }},
        {"expect-value",
         {{"PATH"},
          {"VALUE", P::Number, false, kMagnitudeRange},
          {"TOLERANCE", P::Number, true, kToleranceRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Slider* s = c.component<Slider>(a[0].text, "Slider");
             if (!s) return false;
             // Compared in the slider's own units, not as a share of its range: the script's
             // number is held against value() as it is.
             if (near(s->value(), a[1].number, numberOr(a[2], 1e-4))) return true;
             return c.fail("expected " + a[1].text + ", got " + shortNumber(s->value()));
         }},
        {"expect-on",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectToggle(c, a, true); }},
        {"expect-off",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectToggle(c, a, false); }},
        {"expect-interactable",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectInteractable(c, a, true); }},
        {"expect-not-interactable",
         {{"PATH"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectInteractable(c, a, false); }},
        {"expect-fill",
         {{"PATH"},
          {"VALUE", P::Number, false, kMagnitudeRange},
          {"TOLERANCE", P::Number, true, kToleranceRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Image* img = c.component<Image>(a[0].text, "Image");
             if (!img) return false;
             if (near(img->fillAmount(), a[1].number, numberOr(a[2], 1e-4))) return true;
             return c.fail("expected " + a[1].text + ", got " + shortNumber(img->fillAmount()));
         }},
        {"expect-scale",
         {{"PATH"},
          {"X", P::Number, false, kDistanceRange},
          {"Y", P::Number, false, kDistanceRange},
          {"Z", P::Number, false, kDistanceRange},
          {"TOLERANCE", P::Number, true, kToleranceRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Object* o = c.find(a[0].text);
             // The object is tested first, so expectVector never runs on a null pointer. The scale
             // compared is the object's local one, without that of its parents.
             return o && expectVector(c, a, o->localScale(), 1e-4);
         }},
        {"expect-position",
         {{"PATH"},
          {"X", P::Number, false, kDistanceRange},
          {"Y", P::Number, false, kDistanceRange},
          {"Z", P::Number, false, kDistanceRange},
          {"TOLERANCE", P::Number, true, kToleranceRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Object* o = c.find(a[0].text);
             // The default tolerance is 0.001, ten times that of expect-scale. A TOLERANCE in the
             // script replaces it for all three axes.
             return o && expectVector(c, a, o->position(), 1e-3);
         }},
        {"expect-timescale",
         {{"VALUE", P::Number, false, {0, Time::kMaxTimeScale}}},
         [](ScriptContext& c, const ScriptArgs& a) {
             double actual = c.engine.time().timeScale();
             // The allowance grows with the value: for 1 it is about 0.000001, enough for float
             // rounding, while for 0 only 0.000000001 remains, so a clock that merely runs very
             // slowly does not pass as stopped.
             if (near(actual, a[0].number, 1e-9 + 1e-6 * std::fabs(a[0].number))) return true;
             return c.fail("expected " + a[0].text + ", got " + shortNumber(actual));
         }},
        {"expect-scene",
         {{"SCENE"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             const SceneEntry* e = c.engine.scenes().lookup(a[0].text);
             // Compares build indexes, not names, so the word only has to lead lookup to the
             // active scene's entry. An unknown scene gives a null entry and fails with the same
             // message as a wrong one.
             if (e && e->index == c.engine.scenes().activeIndex()) return true;
             return c.fail("expected " + inQuotes(a[0].text) + ", got " +
                           inQuotes(c.engine.scenes().activeName()) + " (build index " +
                           std::to_string(c.engine.scenes().activeIndex()) + ")");
         }},
        {"expect-component",
         {{"PATH"}, {"CLASS"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             Object* o = c.find(a[0].text);
             if (!o) return false;
             // Collects the class names passed on the way, so a failure can list what the object
             // does have, such as "(it has Image, Toggle)", without a second loop. Components
             // without class information are left out of the list.
             std::string has;
             for (std::size_t i = 0; i < o->componentCount(); ++i) {
                 const auto* cls = o->component(i)->componentClass();
                 if (!cls) continue;
                 if (cls->name == a[1].text) return true;
                 has += (has.empty() ? "" : ", ") + cls->name;
             }
             return c.fail("object " + inQuotes(a[0].text) + " has no " + a[1].text +
                           (has.empty() ? "" : " (it has " + has + ")"));
         }},
        {"expect-opened-url",
         {{"URL"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             const auto& urls = c.engine.app().openedUrls();
             // Must come before back(), which is undefined on an empty list. Only the last link
             // opened is compared; an earlier match does not count, and expect-urls-opened checks
             // how many there were.
             if (urls.empty()) return c.fail("expected " + inQuotes(a[0].text) + ", no link was opened");
             if (urls.back() == a[0].text) return true;
             return c.fail("expected " + inQuotes(a[0].text) + ", the last link opened was " +
                           inQuotes(urls.back()));
         }},
        {"expect-urls-opened",
         {{"N", P::Whole, false, kCountRange}},
         [](ScriptContext& c, const ScriptArgs& a) {
             const auto n = c.engine.app().openedUrls().size();
             // The cast turns a negative N into a very large unsigned number, so the sign is
             // tested as well. The count covers all links the app has recorded, and repeated links
             // are not merged here.
             if (n == static_cast<std::size_t>(a[0].whole) && a[0].whole >= 0) return true;
             return c.fail("expected " + a[0].text + " links opened, got " + std::to_string(n));
         }},
        {"expect-log",
         {{"TEXT"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectLog(c, a, true); }},
        {"expect-no-log",
         {{"TEXT"}},
         [](ScriptContext& c, const ScriptArgs& a) { return expectLog(c, a, false); }},
    };
}

}  // namespace furrow
