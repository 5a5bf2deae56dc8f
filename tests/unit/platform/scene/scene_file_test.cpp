// Scene files: every kind of field, transforms and hierarchy, templates and
// includes, and the messages a broken file produces.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/platform_classes.h"
#include "platform/scene/class_registry.h"
#include "platform/scene/content_file.h"
#include "platform/scene/scenes.h"
#include "scene_test_support.h"

namespace furrow {

// Leaves gaps between the values to show that a number in a file is matched by value, not by
// position: 9 gives Sand, and 4 is refused although it lies between two valid ones.
enum class TestSoil { Clay = 0, Loam = 5, Sand = 9 };

// A specialisation has to stand in a namespace that encloses its template, so it and the enum come
// before the unnamed namespace that holds the other helpers.
template <>
struct EnumNames<TestSoil> {
    static const std::vector<std::pair<TestSoil, const char*>>& list() {
        // Built once, on the first call, so the returned reference stays valid. The order here is
        // also the order in which the error message lists the names: "Clay Loam Sand".
        static const std::vector<std::pair<TestSoil, const char*>> names{
            {TestSoil::Clay, "Clay"}, {TestSoil::Loam, "Loam"}, {TestSoil::Sand, "Sand"}};
        return names;
    }
};

namespace {

using namespace scenetest;

struct TestCheckpoint {
    std::string label;
    // A file gives a path, and the loader sets the Ref to the object found there. A path that
    // leads nowhere refuses the whole scene.
    Ref<Object> target;
    // The default is kept when a record leaves the field out, as the second checkpoint of
    // kFarmyard does.
    float radius = 1;
    static void describe(StructFields<TestCheckpoint>& f) {
        f.field("label", &TestCheckpoint::label)
            .field("target", &TestCheckpoint::target)
            .field("radius", &TestCheckpoint::radius);
    }
};

// Puts a list of records inside a record, so error paths have to be built up step by step, as in
// "route.checkpoints[1].target".
struct TestRoute {
    std::string name;
    std::vector<TestCheckpoint> checkpoints;
    static void describe(StructFields<TestRoute>& f) {
        f.field("name", &TestRoute::name).field("checkpoints", &TestRoute::checkpoints);
    }
};

// Something a bound call can reach, one operation per argument kind.
class TestFieldReceiver : public Component {
public:
    // Counted rather than flagged, so that a call made twice is told apart from a call made once.
    int awakes = 0, rings = 0, seeds = 0;
    std::string name;
    float rate = 0;
    bool open = false;
    Ref<Object> pointed;

    void awake() override { ++awakes; }
    void ring() { ++rings; }
    // Adds instead of setting, so a second run of the event shows in the total.
    void addSeeds(int n) { seeds += n; }
    void rename(std::string n) { name = std::move(n); }
    void setRate(float r) { rate = r; }
    void setOpen(bool o) { open = o; }
    // The file gives this argument as a path text; the call receives the object found there.
    void pointAt(Object* o) { pointed = o; }

    // Only operations are described, no fields: a file can bind a call to "TestFieldReceiver.ring"
    // but cannot set rings or name. The parameter type of each method decides which "arg" is
    // accepted, so addSeeds needs a whole number and ring must be given none.
    static void describe(ClassBuilder<TestFieldReceiver>& c) {
        c.method("ring", &TestFieldReceiver::ring)
            .method("addSeeds", &TestFieldReceiver::addSeeds)
            .method("rename", &TestFieldReceiver::rename)
            .method("setRate", &TestFieldReceiver::setRate)
            .method("setOpen", &TestFieldReceiver::setOpen)
            .method("pointAt", &TestFieldReceiver::pointAt);
    }
};

// One field of every kind a scene file can set.
class TestFieldKinds : public Component {
public:
    // The defaults spelled out in this class differ from what kFarmyard writes, so a field that
    // was skipped in loading fails its check.
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec3 offset;
    Color tint{0, 0, 0, 0};
    // Alpha starts at 0, so the 1 expected after "#ff8000", which writes no alpha, must have come
    // from reading the colour.
    Color tintHex{0, 0, 0, 0};
    TestSoil soilByName = TestSoil::Clay;
    TestSoil soilByNumber = TestSoil::Clay;
    // One for each way to name an object: from the root, below the owner, beside the owner, and
    // deeper down at an inactive object.
    Ref<Object> farm, child, sibling, loft;
    // The file still names an object; the reference is to the component of this type on it, and an
    // object without one is an error.
    Ref<TestFieldReceiver> receiver;
    std::vector<Ref<Object>> waypoints;
    std::vector<Ref<TestFieldReceiver>> receivers;
    std::vector<int> counts;
    TestRoute route;
    Event onHarvest;

    // The strings are the keys allowed in "fields" and the names used in errors; a key that is not
    // listed, such as "sped", refuses the scene.
    static void describe(ClassBuilder<TestFieldKinds>& c) {
        c.field("flag", &TestFieldKinds::flag)
            .field("count", &TestFieldKinds::count)
            .field("speed", &TestFieldKinds::speed)
            .field("label", &TestFieldKinds::label)
            .field("offset", &TestFieldKinds::offset)
            .field("tint", &TestFieldKinds::tint)
            .field("tintHex", &TestFieldKinds::tintHex)
            .field("soilByName", &TestFieldKinds::soilByName)
            .field("soilByNumber", &TestFieldKinds::soilByNumber)
            .field("farm", &TestFieldKinds::farm)
            .field("child", &TestFieldKinds::child)
            .field("sibling", &TestFieldKinds::sibling)
            .field("loft", &TestFieldKinds::loft)
            .field("receiver", &TestFieldKinds::receiver)
            .field("waypoints", &TestFieldKinds::waypoints)
            .field("receivers", &TestFieldKinds::receivers)
            .field("counts", &TestFieldKinds::counts)
            .field("route", &TestFieldKinds::route)
            .field("onHarvest", &TestFieldKinds::onHarvest);
    }
};

// Has to run before the first scene is loaded, as component classes are found by their "type"
// text. A class that is not registered gives "unknown component class".
[[maybe_unused]] const bool kRegistered = [] {
    registerPlatformClasses();
    auto& r = ClassRegistry::global();
    r.add<TestFieldReceiver>("TestFieldReceiver");
    r.add<TestFieldKinds>("TestFieldKinds");
    return true;
}();

class SceneFileTest : public ::testing::Test {
protected:
    // Writes scenes/main.json (and any extra files) and loads it at once; false when refused.
    bool loadMain(const std::string& scene,
                  const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        // The build list ties the name "Main" to the scene file; byName() below depends on it.
        content.writeBuildList({{"Main", "scenes/main.json"}});
        content.write("scenes/main.json", scene);
        for (auto& [file, text] : extra) content.write(file, text);
        // Each call replaces the engine, so object pointers from an earlier loadMain must not be
        // used after it. It also means that roots found after a refusal could only have come from
        // the refused file.
        engine = std::make_unique<Engine>(quietConfig(content.dir()));
        if (!engine->scenes().readBuildList()) return false;
        // The result of byName is dereferenced directly, which relies on the list having just been
        // read with "Main" in it.
        return engine->scenes().loadNow(*engine->scenes().byName("Main"));
    }

    Object* find(const char* path) const { return engine->find(path); }

    // Declared before the engine so that it is destroyed after it.
    TempContent content;
    std::unique_ptr<Engine> engine;
};

// Farm is moved, turned and scaled at once, so the barn's world position depends on all three. The
// fields sit on Silo, which has both a sibling and a child to point at. Barn is written before
// that component and Hatch after it, so references have to resolve in both directions of the file.
const char* const kFarmyard = R"({"objects": [
  {"name": "Farm", "tag": "Homestead", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "TestFieldReceiver"}],
   "children": [
     {"name": "Barn", "position": [0, 0, 5], "components": [{"type": "TestFieldReceiver"}],
      "children": [{"name": "Loft", "active": false, "components": [{"type": "TestFieldReceiver"}]}]},
     {"name": "Silo",
      "components": [{"type": "TestFieldKinds", "enabled": false, "fields": {
        "flag": true, "count": -7, "speed": 2.5, "label": "Silo No. 1", "offset": [1, -2, 0.5],
        "tint": [0.25, 0.5, 0.75, 1], "tintHex": "#ff8000", "soilByName": "Loam", "soilByNumber": 9,
        "farm": "Farm", "child": "./Hatch", "sibling": "../Barn", "loft": "Farm/Barn/Loft",
        "receiver": "Farm/Barn",
        "waypoints": ["Farm", "../Barn", "./Hatch"],
        "receivers": ["Farm", "../Barn/Loft"],
        "counts": [4, 5, 6],
        "route": {"name": "Morning", "checkpoints": [
          {"label": "gate", "target": "Farm/Barn", "radius": 2},
          {"label": "hatch", "target": "./Hatch"}]},
        "onHarvest": [
          {"target": "Farm/Barn", "call": "TestFieldReceiver.ring"},
          {"target": "../Barn", "call": "TestFieldReceiver.addSeeds", "arg": 12},
          {"target": "Farm", "call": "TestFieldReceiver.rename", "arg": "Dawn"},
          {"target": "Farm", "call": "TestFieldReceiver.setRate", "arg": 0.5},
          {"target": "Farm", "call": "TestFieldReceiver.setOpen", "arg": true},
          {"target": "Farm", "call": "TestFieldReceiver.pointAt", "arg": "./Hatch"}]}}],
      "children": [{"name": "Hatch"}]}]},
  {"name": "Field", "active": false, "components": [{"type": "TestFieldReceiver"}]}
]})";

TEST_F(SceneFileTest, LoadsObjectsTransformsAndFlags) {
    ASSERT_TRUE(loadMain(kFarmyard)) << engine->scenes().lastRefusal();
    ASSERT_EQ(engine->rootCount(), 2u);
    // Roots keep the order in which the file writes them.
    EXPECT_EQ(engine->root(0)->name(), "Farm");
    EXPECT_EQ(engine->root(1)->name(), "Field");

    Object* farm = find("Farm");
    Object* barn = find("Farm/Barn");
    Object* loft = find("Farm/Barn/Loft");
    Object* hatch = find("Farm/Silo/Hatch");
    ASSERT_TRUE(farm && barn && loft && hatch);
    ASSERT_EQ(farm->childCount(), 2u);
    EXPECT_EQ(farm->child(0), barn);
    EXPECT_EQ(farm->child(1)->name(), "Silo");

    EXPECT_EQ(farm->tag(), "Homestead");
    // Barn writes no tag and gets the default one; it does not take over the tag of its parent.
    EXPECT_EQ(barn->tag(), "Untagged");
    EXPECT_TRUE(nearlyEqual(farm->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(nearlyEqual(farm->localScale(), {2, 2, 2}));
    EXPECT_TRUE(nearlyEqual(barn->localScale(), {1, 1, 1}));
    // Rotation is written in degrees: a quarter turn about y faces +x.
    EXPECT_TRUE(nearlyEqual(farm->forward(), {1, 0, 0})) << farm->forward().x << " " << farm->forward().z;
    // The angles are worked out again from the rotation, so a wider tolerance of 0.01 is allowed.
    EXPECT_TRUE(nearlyEqual(farm->localRotation().eulerAngles(), {0, 90, 0}, 1e-2f));
    // The barn sits 5 ahead of the farm, scaled by 2 and turned with it.
    EXPECT_TRUE(nearlyEqual(barn->position(), {11, 2, 3}));

    EXPECT_TRUE(barn->activeInHierarchy());
    EXPECT_FALSE(loft->activeSelf());
    Object* field = find("Field");
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->activeSelf());
    EXPECT_FALSE(field->activeInHierarchy());
    // Only components on active objects wake.
    EXPECT_EQ(barn->getComponent<TestFieldReceiver>()->awakes, 1);
    EXPECT_EQ(loft->getComponent<TestFieldReceiver>()->awakes, 0);
    EXPECT_EQ(field->getComponent<TestFieldReceiver>()->awakes, 0);

    auto* kinds = find("Farm/Silo")->getComponent<TestFieldKinds>();
    ASSERT_NE(kinds, nullptr);
    // "enabled" is a key of the component record itself, beside "type" and outside "fields".
    EXPECT_FALSE(kinds->enabled());
    EXPECT_EQ(kinds->className(), "TestFieldKinds");
}

TEST_F(SceneFileTest, BindsFieldsOfEveryKind) {
    ASSERT_TRUE(loadMain(kFarmyard)) << engine->scenes().lastRefusal();
    auto* k = find("Farm/Silo")->getComponent<TestFieldKinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, -7);
    EXPECT_FLOAT_EQ(k->speed, 2.5f);
    EXPECT_EQ(k->label, "Silo No. 1");
    EXPECT_TRUE(nearlyEqual(k->offset, {1, -2, 0.5f}));
    EXPECT_EQ(k->tint, (Color{0.25f, 0.5f, 0.75f, 1}));
    // Hex ff, 80 and 00 are 255, 128 and 0, each divided by 255; a colour in this form gets alpha
    // 1.
    EXPECT_FLOAT_EQ(k->tintHex.r, 1);
    EXPECT_NEAR(k->tintHex.g, 128 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(k->tintHex.b, 0);
    EXPECT_FLOAT_EQ(k->tintHex.a, 1);
    EXPECT_EQ(k->soilByName, TestSoil::Loam);
    EXPECT_EQ(k->soilByNumber, TestSoil::Sand);
    EXPECT_EQ(k->counts, (std::vector<int>{4, 5, 6}));
}

TEST_F(SceneFileTest, ResolvesReferencesByAbsoluteAndRelativePath) {
    ASSERT_TRUE(loadMain(kFarmyard)) << engine->scenes().lastRefusal();
    auto* k = find("Farm/Silo")->getComponent<TestFieldKinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->farm.get(), find("Farm"));
    // "./" starts at the object that carries the component, here Farm/Silo.
    EXPECT_EQ(k->child.get(), find("Farm/Silo/Hatch"));
    // ".." steps up from Silo to Farm, and Barn is looked for there.
    EXPECT_EQ(k->sibling.get(), find("Farm/Barn"));
    EXPECT_EQ(k->loft.get(), find("Farm/Barn/Loft"));  // inactive objects can be named too
    EXPECT_EQ(k->receiver.get(), find("Farm/Barn")->getComponent<TestFieldReceiver>());

    // The size is asserted first because the elements are indexed below.
    ASSERT_EQ(k->waypoints.size(), 3u);
    EXPECT_EQ(k->waypoints[0].get(), find("Farm"));
    EXPECT_EQ(k->waypoints[1].get(), find("Farm/Barn"));
    EXPECT_EQ(k->waypoints[2].get(), find("Farm/Silo/Hatch"));
    ASSERT_EQ(k->receivers.size(), 2u);
    EXPECT_EQ(k->receivers[0].get(), find("Farm")->getComponent<TestFieldReceiver>());
    // A component on an inactive object can be referred to as well, though it has not been woken.
    EXPECT_EQ(k->receivers[1].get(), find("Farm/Barn/Loft")->getComponent<TestFieldReceiver>());

    EXPECT_EQ(k->route.name, "Morning");
    ASSERT_EQ(k->route.checkpoints.size(), 2u);
    EXPECT_EQ(k->route.checkpoints[0].label, "gate");
    EXPECT_EQ(k->route.checkpoints[0].target.get(), find("Farm/Barn"));
    EXPECT_FLOAT_EQ(k->route.checkpoints[0].radius, 2);
    EXPECT_EQ(k->route.checkpoints[1].label, "hatch");
    EXPECT_EQ(k->route.checkpoints[1].target.get(), find("Farm/Silo/Hatch"));
    EXPECT_FLOAT_EQ(k->route.checkpoints[1].radius, 1);  // left at its default
}

TEST_F(SceneFileTest, EventRunsItsBoundCallsWithTheirArguments) {
    ASSERT_TRUE(loadMain(kFarmyard)) << engine->scenes().lastRefusal();
    auto* k = find("Farm/Silo")->getComponent<TestFieldKinds>();
    auto* barn = find("Farm/Barn")->getComponent<TestFieldReceiver>();
    auto* farm = find("Farm")->getComponent<TestFieldReceiver>();
    ASSERT_TRUE(k && barn && farm);
    ASSERT_EQ(k->onHarvest.calls.size(), 6u);
    EXPECT_EQ(barn->rings, 0);  // nothing runs while loading

    // The component passed in is the one that holds the event. It was loaded with "enabled" false,
    // and its bound calls run all the same.
    k->onHarvest.invoke(*k);
    EXPECT_EQ(barn->rings, 1);
    EXPECT_EQ(barn->seeds, 12);
    EXPECT_EQ(farm->name, "Dawn");
    EXPECT_FLOAT_EQ(farm->rate, 0.5f);
    EXPECT_TRUE(farm->open);
    // "./Hatch" is resolved from Silo, which holds the event, and not from the call's target Farm,
    // which has no child of that name.
    EXPECT_EQ(farm->pointed.get(), find("Farm/Silo/Hatch"));

    // A second run repeats the calls with the same stored arguments: the counter goes to 2 and the
    // seeds to 12 + 12 = 24.
    k->onHarvest.invoke(*k);
    EXPECT_EQ(barn->rings, 2);
    EXPECT_EQ(barn->seeds, 24);
    // Farm has a receiver too, but "ring" was bound to Barn; a call must reach its own target and
    // no other.
    EXPECT_EQ(farm->rings, 0);
}

TEST_F(SceneFileTest, DeepHierarchiesLoad) {
    // A long chain of plain children is not a cycle.
    const int depth = 40;
    std::string scene = "{\"objects\": [";
    std::string path;
    for (int i = 0; i < depth; ++i) {
        std::string name = "Level" + std::to_string(i);
        path += (i ? "/" : "") + name;
        // The last object gets no "children" key, so one list fewer is opened than there are
        // objects.
        scene += "{\"name\": \"" + name + "\"" + (i + 1 < depth ? ", \"children\": [" : "");
    }
    // Closes from the inside out: the first pass ends the innermost object with "}", and the other
    // 39 each end a list and the object around it with "]}".
    for (int i = 0; i < depth; ++i) scene += i ? "]}" : "}";
    scene += "]}";
    ASSERT_TRUE(loadMain(scene)) << engine->scenes().lastRefusal();
    Object* deepest = engine->find(path);
    ASSERT_NE(deepest, nullptr);
    // path() must give back the same text that find() took.
    EXPECT_EQ(deepest->path(), path);
}

// ---- templates and includes ----

const char* const kTemplated = R"({
  "templates": {
    "Crate": {"name": "Crate", "position": [1, 0, 0], "tag": "Cargo",
              "components": [{"type": "TestFieldKinds", "fields": {"count": 3, "label": "crate", "child": "./Lid"}}],
              "children": [{"name": "Lid"}]},
    "BigCrate": {"template": "Crate", "scale": [2, 2, 2]}
  },
  "objects": [
    {"template": "Crate"},
    {"template": "Crate", "name": "Crate 2", "position": [5, 0, 0],
     "components": [{"type": "TestFieldKinds", "fields": {"label": "second"}}, {"type": "TestFieldReceiver"}],
     "children": [{"name": "Straw"}]},
    {"template": "BigCrate", "name": "Big"},
    {"include": "parts/pen.json"},
    {"name": "Yard", "children": [{"name": "Post"}, {"include": "parts/pen.json"}]}
  ]})";

// Has two roots, to show that one include can bring in several objects. Its references mix both
// forms: "./Gate" is found inside whichever copy of Pen holds it, while "Crate 2" is an object of
// the including scene, so this file can only be used by a scene that has one.
const char* const kPen = R"({"objects": [
  {"name": "Pen", "components": [{"type": "TestFieldKinds", "fields": {"child": "./Gate", "farm": "Crate 2"}}],
   "children": [{"name": "Gate"}, {"include": "parts/trough.json"}]},
  {"name": "Stile"}]})";

const char* const kTrough = R"({"objects": [{"name": "Trough", "tag": "Water"}]})";

TEST_F(SceneFileTest, TemplateInstancesOverrideMergeAndAppend) {
    ASSERT_TRUE(loadMain(kTemplated, {{"parts/pen.json", kPen}, {"parts/trough.json", kTrough}}))
        << engine->scenes().lastRefusal();

    Object* crate = find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->tag(), "Cargo");
    EXPECT_TRUE(nearlyEqual(crate->localPosition(), {1, 0, 0}));
    ASSERT_EQ(crate->componentCount(), 1u);
    auto* k1 = crate->getComponent<TestFieldKinds>();
    EXPECT_EQ(k1->count, 3);
    EXPECT_EQ(k1->label, "crate");
    // The template writes "./Lid", a path that gets its meaning only when a copy has been placed.
    EXPECT_EQ(k1->child.get(), find("Crate/Lid"));

    // The instance renames and moves the copy, merges into the template's
    // component of the same type, adds a component and appends a child.
    Object* second = find("Crate 2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tag(), "Cargo");
    EXPECT_TRUE(nearlyEqual(second->localPosition(), {5, 0, 0}));
    // Two, not three: the TestFieldKinds entry is merged into the one from the template, and only
    // the TestFieldReceiver is added.
    ASSERT_EQ(second->componentCount(), 2u);
    ASSERT_EQ(second->getComponents<TestFieldKinds>().size(), 1u);
    auto* k2 = second->getComponent<TestFieldKinds>();
    // Merging goes field by field: count keeps the template's 3 although the instance gives a
    // "fields" record of its own with a new label.
    EXPECT_EQ(k2->count, 3);
    EXPECT_EQ(k2->label, "second");
    EXPECT_EQ(k2->child.get(), find("Crate 2/Lid"));  // relative to the copy, not the template's first use
    EXPECT_NE(second->getComponent<TestFieldReceiver>(), nullptr);
    ASSERT_EQ(second->childCount(), 2u);
    // The template's children come first, then those of the instance.
    EXPECT_EQ(second->child(0)->name(), "Lid");
    EXPECT_EQ(second->child(1)->name(), "Straw");

    // A template built on another template.
    Object* big = find("Big");
    ASSERT_NE(big, nullptr);
    // The scale is from BigCrate; the position and the component checked next come through it from
    // Crate.
    EXPECT_TRUE(nearlyEqual(big->localScale(), {2, 2, 2}));
    EXPECT_TRUE(nearlyEqual(big->localPosition(), {1, 0, 0}));
    EXPECT_EQ(big->getComponent<TestFieldKinds>()->count, 3);
    EXPECT_NE(find("Big/Lid"), nullptr);

    // The first instance is not changed by what later instances add.
    EXPECT_EQ(crate->childCount(), 1u);
}

TEST_F(SceneFileTest, AnInstanceMayHoldAnotherInstanceOfItsTemplate) {
    // Only a template's own children are inside its definition; a crate stacked
    // on a crate is not a cycle.
    ASSERT_TRUE(loadMain(R"({
      "templates": {"Crate": {"name": "Crate", "children": [{"name": "Lid"}]}},
      "objects": [{"template": "Crate", "name": "Stack", "children": [
        {"template": "Crate", "name": "Middle", "children": [{"template": "Crate", "name": "Top"}]}]}]})"))
        << engine->scenes().lastRefusal();
    EXPECT_NE(find("Stack/Lid"), nullptr);
    EXPECT_NE(find("Stack/Middle/Lid"), nullptr);
    EXPECT_NE(find("Stack/Middle/Top/Lid"), nullptr);
    // Just its own Lid: the copies it is stacked on add nothing to Top.
    EXPECT_EQ(find("Stack/Middle/Top")->childCount(), 1u);
}

TEST_F(SceneFileTest, IncludesExpandAmongObjectsAndChildren) {
    ASSERT_TRUE(loadMain(kTemplated, {{"parts/pen.json", kPen}, {"parts/trough.json", kTrough}}))
        << engine->scenes().lastRefusal();

    // Roots in file order, the included file's objects in place of the include.
    std::vector<std::string> roots;
    for (std::size_t i = 0; i < engine->rootCount(); ++i) roots.push_back(engine->root(i)->name());
    // The include stands fourth in the file and gives two roots, Pen and Stile, which makes Yard
    // the sixth.
    EXPECT_EQ(roots, (std::vector<std::string>{"Crate", "Crate 2", "Big", "Pen", "Stile", "Yard"}));

    Object* yard = find("Yard");
    ASSERT_NE(yard, nullptr);
    std::vector<std::string> children;
    for (std::size_t i = 0; i < yard->childCount(); ++i) children.push_back(yard->child(i)->name());
    // The same file is included a second time here, under Yard. That is allowed; what is refused
    // is a file included inside itself.
    EXPECT_EQ(children, (std::vector<std::string>{"Post", "Pen", "Stile"}));

    // An include inside an included file, and references written in the included file.
    Object* trough = find("Yard/Pen/Trough");
    ASSERT_NE(trough, nullptr);
    EXPECT_EQ(trough->tag(), "Water");
    EXPECT_NE(find("Pen/Trough"), nullptr);
    auto* pen = find("Yard/Pen")->getComponent<TestFieldKinds>();
    EXPECT_EQ(pen->child.get(), find("Yard/Pen/Gate"));
    // A path without a leading dot starts at the roots of the whole scene, even when it is written
    // in an included file placed below Yard.
    EXPECT_EQ(pen->farm.get(), find("Crate 2"));
    // The two copies of Pen keep separate references, each to its own Gate.
    EXPECT_EQ(find("Pen")->getComponent<TestFieldKinds>()->child.get(), find("Pen/Gate"));
}

// ---- errors ----

struct ErrorCase {
    const char* name;
    std::string scene;
    // Pairs of path and text, written into the content folder beside the scene before it is
    // loaded.
    std::vector<std::pair<std::string, std::string>> extraFiles;
    std::vector<std::string> fragments;  // all on one line of the refusal
    // Compared with the exact number of lines in the refusal, so one mistake that sets off further
    // errors fails the test.
    std::size_t lines = 1;               // how many errors the file has in all
};

// Keeps failure messages short, as some of these scenes run to thousands of lines.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// A chain of `depth` objects named L0, L1, ..., one per line, the last holding `innermost`.
std::string nestedObjects(int depth, const std::string& innermost = "") {
    // Object Li starts on line i + 2. The text in innermost goes into the "children" list of the
    // last object, which lets a test hang an include at a chosen depth.
    std::string s = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) s += "\n{\"name\": \"L" + std::to_string(i) + "\", \"children\": [";
    s += innermost;
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// Templates T0..T`levels`, each holding two of the one before: 2^levels objects.
std::string doublingTemplates(int levels) {
    // The file grows by one short template for each level while the scene doubles: 30 levels would
    // need 2^30, over a thousand million, Straw objects. The size therefore has to be limited
    // while templates are expanded and not by the length of the file.
    std::string s = R"({"templates": {"T0": {"name": "Straw"})";
    for (int i = 1; i <= levels; ++i)
        s += ", \"T" + std::to_string(i) + "\": {\"name\": \"Bale\", \"children\": [{\"template\": \"T" +
             std::to_string(i - 1) + "\"}, {\"template\": \"T" + std::to_string(i - 1) + "\"}]}";
    return s + "}, \"objects\": [{\"template\": \"T" + std::to_string(levels) + "\"}]}";
}

// A farm whose silo carries the given components.
std::string silo(const std::string& components) {
    return R"({"objects": [{"name": "Farm", "children": [
      {"name": "Barn", "components": [{"type": "TestFieldReceiver"}]},
      {"name": "Silo", "components": [)" +
           components + R"(], "children": [{"name": "Hatch"}]}]}]})";
}

std::string kinds(const std::string& fields) {
    // The argument is the whole "fields" record as JSON text, braces included.
    return silo(R"({"type": "TestFieldKinds", "fields": )" + fields + "}");
}

// Every field error names the file, the object, the component and the field.
std::vector<std::string> at(const std::string& field, const std::string& message) {
    return {"scenes/main.json", "object \"Farm/Silo\"", "component \"TestFieldKinds\"",
            "field \"" + field + "\"", message};
}

std::string harvest(const std::string& calls) {
    // The argument is the whole list, brackets included; "call 0" in a message is its first entry.
    return kinds("{\"onHarvest\": " + calls + "}");
}

class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneFileErrors, AreRefusedWithWhereAndWhat) {
    const ErrorCase& c = GetParam();
    EXPECT_FALSE(loadMain(c.scene, c.extraFiles));
    const std::string& refusal = engine->scenes().lastRefusal();
    EXPECT_TRUE(someLineHasAll(refusal, c.fragments)) << refusal;
    // Counts the errors as well as matching one of them, so an extra or a lost line is noticed.
    EXPECT_EQ(splitLines(refusal).size(), c.lines) << refusal;
    EXPECT_TRUE(engine->log().contains("Scene 'Main' refused")) << errorLog(*engine);
    // Each line of the refusal must be in the log too, not just the headline checked above.
    for (auto& line : splitLines(refusal)) EXPECT_TRUE(engine->log().contains(line)) << line;
    // Nothing of a refused file reaches the game.
    EXPECT_EQ(engine->rootCount(), 0u);
    // Stays at -1 because no scene has become active.
    EXPECT_EQ(engine->scenes().activeIndex(), -1);
}

// Some cases rest on number ranges: 5000000000 is past the largest int, 2147483647, and 1e300 is
// past the largest float, about 3.4e38, though both are valid JSON. In the last case 200 objects
// hold an included chain of 100, whose L0 is at level 201, so L56 is the first at level 257. A
// template that holds itself twice gives two errors, hence the 2 for lines. Spelling an include
// "parts/../parts/a.json" does not hide that it leads to the same file.
INSTANTIATE_TEST_SUITE_P(
    SceneContent, SceneFileErrors,
    ::testing::Values(
        ErrorCase{"UnknownComponentClass",
                  silo(R"({"type": "TestNoSuchMachine"})"),
                  {},
                  {"scenes/main.json", "object \"Farm/Silo\"", "component \"TestNoSuchMachine\"",
                   "unknown component class"}},
        ErrorCase{"UnknownField", kinds(R"({"sped": 2})"), {}, at("sped", "no such field in TestFieldKinds")},
        ErrorCase{"ReferenceLeadsNowhere",
                  kinds(R"({"farm": "Farm/Stable"})"),
                  {},
                  at("farm", "no object at path \"Farm/Stable\"")},
        ErrorCase{"RelativeChildMissing", kinds(R"({"child": "./Lid"})"), {}, at("child", "\"./Lid\"")},
        ErrorCase{"RelativeSiblingMissing",
                  kinds(R"({"sibling": "../Stable"})"),
                  {},
                  at("sibling", "\"../Stable\"")},
        ErrorCase{"RelativePathAboveTheRoot",
                  kinds(R"({"sibling": "../../../Farm"})"),
                  {},
                  at("sibling", "no object at path \"../../../Farm\"")},
        ErrorCase{"ReferenceInListLeadsNowhere",
                  kinds(R"({"waypoints": ["Farm", "Farm/Gone"]})"),
                  {},
                  at("waypoints[1]", "no object at path \"Farm/Gone\"")},
        ErrorCase{"ReferenceInStructListLeadsNowhere",
                  kinds(R"({"route": {"checkpoints": [{"target": "Farm"}, {"target": "./Lid"}]}})"),
                  {},
                  at("route.checkpoints[1].target", "no object at path \"./Lid\"")},
        ErrorCase{"ComponentReferenceToObjectWithoutIt",
                  kinds(R"({"receiver": "Farm"})"),
                  {},
                  at("receiver", "object \"Farm\" has no TestFieldReceiver")},
        ErrorCase{"ComponentReferenceInListToObjectWithoutIt",
                  kinds(R"({"receivers": ["Farm/Barn", "./Hatch"]})"),
                  {},
                  at("receivers[1]", "object \"./Hatch\" has no TestFieldReceiver")},
        ErrorCase{"CallToMissingOperation",
                  harvest(R"([{"target": "Farm/Barn", "call": "TestFieldReceiver.plough"}])"),
                  {},
                  at("onHarvest", "call 0: class TestFieldReceiver has no operation \"plough\"")},
        ErrorCase{"CallWithWrongArgumentKind",
                  harvest(R"([{"target": "Farm/Barn", "call": "TestFieldReceiver.ring"},
                              {"target": "Farm/Barn", "call": "TestFieldReceiver.addSeeds", "arg": "many"}])"),
                  {},
                  at("onHarvest",
                     "call 1: TestFieldReceiver.addSeeds takes a whole-number argument, given \"many\"")},
        ErrorCase{"CallWithoutItsArgument",
                  harvest(R"([{"target": "Farm/Barn", "call": "TestFieldReceiver.setRate"}])"),
                  {},
                  at("onHarvest", "takes a number argument, given none")},
        ErrorCase{"CallWithAnUnwantedArgument",
                  harvest(R"([{"target": "Farm/Barn", "call": "TestFieldReceiver.ring", "arg": 3}])"),
                  {},
                  at("onHarvest", "takes no argument, given 3")},
        ErrorCase{
            "CallWithAWholeNumberOutOfRange",
            harvest(R"([{"target": "Farm/Barn", "call": "TestFieldReceiver.addSeeds", "arg": 5000000000}])"),
            {},
            at("onHarvest",
               "call 0: TestFieldReceiver.addSeeds takes a whole-number argument, given "
               "5000000000: out of range")},
        ErrorCase{
            "CallWithANumberOutOfRange",
            harvest(R"([{"target": "Farm/Barn", "call": "TestFieldReceiver.setRate", "arg": 1e300}])"),
            {},
            at("onHarvest", "TestFieldReceiver.setRate takes a number argument, given 1e+300: out of range")},
        ErrorCase{"CallToUnknownClass",
                  harvest(R"([{"target": "Farm/Barn", "call": "TestGhost.ring"}])"),
                  {},
                  at("onHarvest", "unknown class \"TestGhost\"")},
        ErrorCase{"CallWrittenWithoutClass",
                  harvest(R"([{"target": "Farm/Barn", "call": "ring"}])"),
                  {},
                  at("onHarvest", "should read \"Class.operation\"")},
        ErrorCase{"CallTargetMissing",
                  harvest(R"([{"target": "Farm/Shed", "call": "TestFieldReceiver.ring"}])"),
                  {},
                  at("onHarvest", "call 0: no object at path \"Farm/Shed\"")},
        ErrorCase{"CallTargetWithoutTheClass",
                  harvest(R"([{"target": "Farm", "call": "TestFieldReceiver.ring"}])"),
                  {},
                  at("onHarvest", "object \"Farm\" has no TestFieldReceiver")},
        ErrorCase{
            "CallObjectArgumentMissing",
            harvest(R"([{"target": "Farm/Barn", "call": "TestFieldReceiver.pointAt", "arg": "./Lid"}])"),
            {},
            at("onHarvest", "no object at path \"./Lid\"")},
        ErrorCase{"InvalidJsonWithPosition",
                  "{\"objects\": [\n  {\"name\": \"Farm\",, }\n]}",
                  {},
                  {"scenes/main.json", "not valid JSON", "line 2, column"}},
        ErrorCase{
            "UnknownTopLevelKey", R"({"objets": []})", {}, {"scenes/main.json", "unknown key \"objets\""}},
        ErrorCase{"UnknownObjectKey",
                  R"({"objects": [{"name": "Farm", "children": [{"name": "Gate", "colour": "red"}]}]})",
                  {},
                  {"scenes/main.json", "object \"Farm/Gate\"", "unknown key \"colour\""}},
        ErrorCase{"UnknownComponentKey",
                  silo(R"({"type": "TestFieldKinds", "speed": 2})"),
                  {},
                  {"scenes/main.json", "object \"Farm/Silo\"", "component \"TestFieldKinds\"",
                   "unknown key \"speed\""}},
        ErrorCase{"ObjectWithoutName",
                  R"({"objects": [{"name": "Farm", "children": [{"tag": "Lost"}]}]})",
                  {},
                  {"scenes/main.json", "without a \"name\"", "\"Farm\""}},
        ErrorCase{"ErrorInIncludedFileNamesThatFile",
                  R"({"objects": [{"name": "Yard", "children": [{"include": "parts/pen.json"}]}]})",
                  {{"parts/pen.json", R"({"objects": [{"name": "Pen", "components": [
                      {"type": "TestFieldKinds", "fields": {"count": "nine"}}]}]})"}},
                  {"parts/pen.json", "object \"Yard/Pen\"", "component \"TestFieldKinds\"", "field \"count\"",
                   "expected a whole number"}},
        ErrorCase{"UnknownTemplate",
                  R"({"objects": [{"template": "Tractor", "name": "Red One"}]})",
                  {},
                  {"scenes/main.json", "\"Red One\"", "unknown template \"Tractor\""}},
        ErrorCase{"TemplatesUsingEachOther",
                  R"({"templates": {"A": {"template": "B"}, "B": {"template": "A"}},
                      "objects": [{"template": "A", "name": "Loop"}]})",
                  {},
                  {"scenes/main.json", "uses itself"}},
        ErrorCase{"TemplateContainingItself",
                  R"({"templates": {"Hay": {"name": "Hay", "children": [{"template": "Hay"}]}},
                      "objects": [{"template": "Hay"}]})",
                  {},
                  {"scenes/main.json", "template \"Hay\" uses itself"}},
        ErrorCase{
            "TemplateContainingItselfTwice",
            R"({"templates": {"Hay": {"name": "Hay", "children": [{"template": "Hay"}, {"template": "Hay"}]}},
                      "objects": [{"template": "Hay"}]})",
            {},
            {"scenes/main.json", "template \"Hay\" uses itself"},
            2},
        ErrorCase{"IncludingItself",
                  R"({"objects": [{"include": "scenes/main.json"}]})",
                  {},
                  {"scenes/main.json", "includes \"scenes/main.json\" inside itself"}},
        ErrorCase{
            "IncludeCycleThroughTwoFiles",
            R"({"objects": [{"include": "parts/a.json"}]})",
            {{"parts/a.json", R"({"objects": [{"name": "A"}, {"include": "parts/b.json"}]})"},
             {"parts/b.json", R"({"objects": [{"name": "B", "children": [{"include": "parts/a.json"}]}]})"}},
            {"parts/b.json", "includes \"parts/a.json\" inside itself"}},
        ErrorCase{"IncludeCycleSpelledDifferently",
                  R"({"objects": [{"include": "parts/a.json"}]})",
                  {{"parts/a.json",
                    R"({"objects": [{"name": "A", "children": [{"include": "parts/../parts/a.json"}]}]})"}},
                  {"includes \"parts/../parts/a.json\" inside itself"}},
        ErrorCase{"IncludeOfMissingFile",
                  R"({"objects": [{"include": "parts/none.json"}]})",
                  {},
                  {"parts/none.json", "cannot be read"}},
        ErrorCase{"IncludeWithOtherKeys",
                  R"({"objects": [{"include": "parts/a.json", "name": "A"}]})",
                  {{"parts/a.json", R"({"objects": []})"}},
                  {"scenes/main.json", "alone"}},
        // Hostile files: each once crashed or hung the game.
        ErrorCase{"IncludeOfADevice",
                  R"({"objects": [{"include": "/dev/zero"}]})",
                  {},
                  {"/dev/zero", "is not inside the content folder"}},
        ErrorCase{"IncludeLeavingTheFolder",
                  R"({"objects": [{"include": "../../../../etc/hostname"}]})",
                  {},
                  {"../../../../etc/hostname", "is not inside the content folder"}},
        ErrorCase{"IncludeOfAFolder",
                  R"({"objects": [{"include": "parts"}]})",
                  {{"parts/a.json", R"({"objects": []})"}},
                  {"parts", "is a folder"}},
        ErrorCase{"NumberTooLargeForADouble",
                  R"({"objects": [{"name": "Farm", "position": [1e400, 0, 0]}]})",
                  {},
                  {"scenes/main.json", "not valid JSON", "number overflow"}},
        ErrorCase{
            "NumberTooLargeForAFloatField", kinds(R"({"speed": 1e300})"), {}, at("speed", "out of range")},
        ErrorCase{"UnknownTemplateOfAnObjectNamedByANumber",
                  R"({"objects": [{"template": "Tractor", "name": 5}]})",
                  {},
                  {"scenes/main.json", "\"?\"", "unknown template \"Tractor\""}},
        ErrorCase{"ThreeThousandNestedObjects",
                  nestedObjects(3000),
                  {},
                  {"scenes/main.json", "objects nested more than 256 levels deep at line 258"}},
        ErrorCase{"FiveThousandLevelsInAField",
                  kinds("{\"count\": " + std::string(5000, '[') + std::string(5000, ']') + "}"),
                  {},
                  {"scenes/main.json", "a value nested more than 128 levels deep at line 3"}},
        ErrorCase{
            "TemplatesDoublingAtEveryLevel",
            doublingTemplates(30),
            {},
            {"scenes/main.json", "the scene grows past 2000000 values through its includes and templates"}},
        // Each file is within the limit; the include puts one deep chain under another.
        ErrorCase{"ObjectsNestedTooDeepThroughAnInclude",
                  nestedObjects(200, R"({"include": "parts/deep.json"})"),
                  {{"parts/deep.json", nestedObjects(100)}},
                  {"parts/deep.json", "\"L56\"",
                   "nested more than 256 levels deep through includes or templates"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& test) { return std::string(test.param.name); });

// Wrong JSON types, one per kind of field.
struct WrongType {
    const char* name;
    std::string fields;  // the "fields" record of the silo's TestFieldKinds
    // The full path of the value, such as "counts[1]" for a list item; at() wraps it in the
    // expected fragment.
    std::string field;
    std::string message;
};

void PrintTo(const WrongType& c, std::ostream* os) {
    *os << c.name;
}

// A suite of its own because its parameter type differs from that of SceneFileErrors.
class FieldsWrongType : public SceneFileTest, public ::testing::WithParamInterface<WrongType> {};

TEST_P(FieldsWrongType, NamesTheFieldAndWhatItExpected) {
    const WrongType& c = GetParam();
    // kinds() puts the record on Farm/Silo, the object that at() expects in the message.
    EXPECT_FALSE(loadMain(kinds(c.fields)));
    const std::string& refusal = engine->scenes().lastRefusal();
    EXPECT_TRUE(someLineHasAll(refusal, at(c.field, c.message))) << refusal;
    // One wrong value must give one error and not set off others in the same component.
    EXPECT_EQ(splitLines(refusal).size(), 1u) << refusal;
    EXPECT_EQ(engine->rootCount(), 0u);
}

// An int field takes whole numbers from -2147483648 to 2147483647, so 2.5, 3000000000 and
// -3000000000 are refused instead of being rounded or cut. "#12345" has five digits where six are
// needed, and "#gg0000" has the right length but not the right digits. In StructFieldOfWrongType
// the empty first record is accepted, as fields may be left out, and the error names index 1.
INSTANTIATE_TEST_SUITE_P(
    FieldsOfEveryKind, FieldsWrongType,
    ::testing::Values(
        WrongType{"BoolGivenText", R"({"flag": "yes"})", "flag", "expected true or false, found a text"},
        WrongType{"BoolGivenTwo", R"({"flag": 2})", "flag", "expected true or false"},
        WrongType{"IntGivenText", R"({"count": "three"})", "count", "expected a whole number, found a text"},
        WrongType{"IntGivenFraction", R"({"count": 2.5})", "count", "expected a whole number"},
        WrongType{"IntTooLarge", R"({"count": 3000000000})", "count", "expected a whole number"},
        WrongType{"IntTooNegative", R"({"count": -3000000000})", "count", "expected a whole number"},
        WrongType{"IntGivenHugeNumber", R"({"count": 1e30})", "count", "expected a whole number"},
        WrongType{"FloatGivenText", R"({"speed": "fast"})", "speed", "expected a number, found a text"},
        WrongType{"TextGivenNumber", R"({"label": 5})", "label", "expected a text, found a whole number"},
        WrongType{"VectorTooShort", R"({"offset": [1, 2]})", "offset", "expected [x, y, z]"},
        WrongType{"VectorOfTexts", R"({"offset": ["a", "b", "c"]})", "offset", "expected [x, y, z]"},
        WrongType{"ColourBadHex", R"({"tint": "#12345"})", "tint", "expected [r, g, b, a] or \"#rrggbb\""},
        WrongType{"ColourNotHexDigits", R"({"tint": "#gg0000"})", "tint", "\"#rrggbb\", found \"#gg0000\""},
        WrongType{"EnumUnknownName", R"({"soilByName": "Granite"})", "soilByName",
                  "expected one of Clay Loam Sand, found \"Granite\""},
        WrongType{"EnumUnknownNumber", R"({"soilByNumber": 4})", "soilByNumber",
                  "expected one of Clay Loam Sand"},
        WrongType{"ObjectPathGivenNumber", R"({"farm": 7})", "farm",
                  "expected an object path, found a whole number"},
        WrongType{"ComponentPathGivenList", R"({"receiver": ["Farm"]})", "receiver",
                  "expected an object path"},
        WrongType{"ListGivenText", R"({"waypoints": "Farm"})", "waypoints", "expected a list, found a text"},
        WrongType{"ListItemOfWrongType", R"({"counts": [1, "two", 3]})", "counts[1]",
                  "expected a whole number"},
        WrongType{"StructGivenNumber", R"({"route": 3})", "route", "expected a record"},
        WrongType{"StructFieldOfWrongType", R"({"route": {"checkpoints": [{}, {"label": 1}]}})",
                  "route.checkpoints[1].label", "expected a text"},
        WrongType{"StructUnknownField", R"({"route": {"checkpoints": [{"height": 2}]}})",
                  "route.checkpoints[0].height", "unknown field"},
        WrongType{"EventGivenRecord", R"({"onHarvest": {}})", "onHarvest", "expected a list of calls"}),
    [](const ::testing::TestParamInfo<WrongType>& test) { return std::string(test.param.name); });

// Object keys of the wrong type are reported like fields.
TEST_F(SceneFileTest, ObjectKeysOfWrongTypeAreRefused) {
    struct Case {
        // keys is a piece of JSON, one key with its value, that is spliced in after Gate's name.
        std::string keys, field, message;
    } cases[] = {
        {R"("position": "north")", "position", "expected [x, y, z]"},
        {R"("rotation": [90])", "rotation", "in degrees"},
        {R"("scale": 2)", "scale", "expected [x, y, z]"},
        {R"("active": "yes")", "active", "expected true or false"},
        {R"("tag": 3)", "tag", "expected a text"},
    };
    // loadMain writes the scene anew and builds a new engine on each round, so one case leaves
    // nothing behind for the next; the trace says which case failed.
    for (auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_FALSE(
            loadMain(R"({"objects": [{"name": "Farm", "children": [{"name": "Gate", )" + c.keys + "}]}]}"));
        // The fragments name the object and the field but no component, as these keys belong to
        // the object itself.
        EXPECT_TRUE(someLineHasAll(
            engine->scenes().lastRefusal(),
            {"scenes/main.json", "object \"Farm/Gate\"", "field \"" + c.field + "\"", c.message}))
            << engine->scenes().lastRefusal();
    }
}

TEST_F(SceneFileTest, EveryErrorOfAFileIsListed) {
    // Four mistakes in three components: a wrong value and a path to nowhere in the first, an
    // unregistered class in the second, and a wrong "enabled" in the third.
    EXPECT_FALSE(loadMain(silo(R"({"type": "TestFieldKinds", "fields": {"count": "x", "farm": "Nowhere"}},
                                 {"type": "TestTractorThatIsNot"},
                                 {"type": "TestFieldReceiver", "enabled": "yes"})")));
    const std::string& refusal = engine->scenes().lastRefusal();
    // The loader has to carry on after each error, and still look up references once a value has
    // failed, or fewer than four lines would come out.
    EXPECT_EQ(splitLines(refusal).size(), 4u) << refusal;
    EXPECT_TRUE(someLineHasAll(refusal, at("count", "expected a whole number")));
    EXPECT_TRUE(someLineHasAll(refusal, at("farm", "no object at path \"Nowhere\"")));
    EXPECT_TRUE(someLineHasAll(refusal, {"component \"TestTractorThatIsNot\"", "unknown component class"}));
    EXPECT_TRUE(
        someLineHasAll(refusal, {"component \"TestFieldReceiver\"", "\"enabled\" must be true or false"}));
}

TEST_F(SceneFileTest, HierarchiesAtTheNestingLimitLoad) {
    // The deepest object is L255, at level 256, which is the last level allowed.
    ASSERT_TRUE(loadMain(nestedObjects(kMaxObjectNesting))) << engine->scenes().lastRefusal();
    // Starts with L0 so that each further name can be added with a slash before it.
    std::string path = "L0";
    for (int i = 1; i < kMaxObjectNesting; ++i) path += "/L" + std::to_string(i);
    ASSERT_NE(engine->find(path), nullptr);
    // Its "children" list is written but empty, which gives an object without children and no
    // error.
    EXPECT_EQ(engine->find(path)->childCount(), 0u);
}

}  // namespace
}  // namespace furrow
