// The scene list and scene loading: at once, at the end of the frame and
// asynchronously; what survives a load, what a refused load leaves behind, and
// the order of the hooks of a freshly loaded scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../support/case_name.h"
#include "platform/engine/engine.h"
#include "platform/scene/class_registry.h"
#include "platform/scene/scene_build.h"
#include "platform/scene/scenes.h"
#include "scene_test_support.h"

namespace furrow {
namespace {

using namespace scenetest;

// The list lives as long as the process and is shared by the test components and tests here, so
// entries would carry over from one test to the next if SetUp did not clear it. Hand components
// write "hook:label", such as "awake:gate", while the scene switcher writes the bare words "asked"
// and "late".
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Position of the first equal entry, or -1 when there is none. As -1 is less than any real
// position, an order check proves something only when the entry on its left is known to be
// present, by inJournal or by an earlier link in a chain of comparisons.
long indexOf(const std::string& entry) {
    auto& j = journal();
    auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : static_cast<long>(it - j.begin());
}

bool inJournal(const std::string& entry) {
    return indexOf(entry) >= 0;
}

// Keeps journal order and cuts the prefix off: for "awake", the entry "awake:early" loses 5 + 1
// characters and gives "early". The colon is part of the match, so a bare entry such as "asked"
// belongs to no hook.
std::vector<std::string> journalOf(const std::string& hook) {
    std::vector<std::string> out;
    for (auto& e : journal())
        if (e.starts_with(hook + ":")) out.push_back(e.substr(hook.size() + 1));
    return out;
}

// Writes each hook it receives into the journal, tagged with its label.
template <int Order>
class TestStageHandOf : public Component {
public:
    // While this is empty the component stays silent, so a hand added from code writes nothing
    // until its label is set.
    std::string label;
    Ref<Object> peer;
    // Taken inside awake, because a look at peer after the load could not tell whether it was
    // bound before or after the component woke.
    bool peerBoundAtAwake = false;

    // The order comes from the template argument, so one body serves three classes that differ in
    // nothing else: -5, 0 and 10.
    int executionOrder() const override { return Order; }
    void awake() override {
        peerBoundAtAwake = peer.alive();
        note("awake");
    }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    // These names are the keys a scene file uses under "fields". A peer is written there as an
    // object path, such as "Keeper/Ledger". The awake flag is a result of the test and is
    // therefore not described.
    static void describe(ClassBuilder<TestStageHandOf>& c) {
        c.field("label", &TestStageHandOf::label).field("peer", &TestStageHandOf::peer);
    }

private:
    void note(const char* hook) {
        if (!label.empty()) journal().push_back(std::string(hook) + ":" + label);
    }
};
using TestStageHand = TestStageHandOf<0>;
using TestEarlyHand = TestStageHandOf<-5>;
using TestLateHand = TestStageHandOf<10>;

// Marks its object to live on through scene loads, as a game manager does.
class TestKeeper : public Component {
public:
    // The mark is set as the object wakes, so it is in place well before a later load decides what
    // to destroy. The child Ledger has no component of its own and survives through its root.
    void awake() override { object().keepAcrossSceneLoads(); }
};

// Asks for a scene from inside its update, once, and notes the late update of that frame.
class TestSceneSwitcher : public Component {
public:
    std::string sceneName;
    // A negative index means that the scene is asked for by name.
    int sceneIndex = -1;
    // Set from the test only, as it is not among the described fields. The switcher in the orchard
    // file therefore does nothing in tests that leave it alone.
    bool armed = false;

    // Disarms itself before asking, so one arming gives one request. "asked" is written after
    // load() has returned, so a load that switched scenes on the spot would put "destroy:gate"
    // ahead of it.
    void update() override {
        if (!armed) return;
        armed = false;
        if (sceneIndex >= 0)
            engine().scenes().load(sceneIndex);
        else
            engine().scenes().load(sceneName);
        journal().push_back("asked");
        asked_ = true;
    }
    // Writes in each late update after the request, not just the first. The tests look at the
    // first entry, which belongs to the frame that asked.
    void lateUpdate() override {
        if (asked_) journal().push_back("late");
    }

    static void describe(ClassBuilder<TestSceneSwitcher>& c) {
        c.field("sceneName", &TestSceneSwitcher::sceneName)
            .field("sceneIndex", &TestSceneSwitcher::sceneIndex);
    }

private:
    bool asked_ = false;
};

// The constant exists for the side effect of its initializer, which registers the classes before
// any test body runs. The names must match the "type" texts in the scenes below, or those scenes
// could not name their components.
[[maybe_unused]] const bool kRegistered = [] {
    auto& r = ClassRegistry::global();
    r.add<TestStageHand>("TestStageHand");
    r.add<TestEarlyHand>("TestEarlyHand");
    r.add<TestLateHand>("TestLateHand");
    r.add<TestKeeper>("TestKeeper");
    r.add<TestSceneSwitcher>("TestSceneSwitcher");
    return true;
}();

// Each root stands for one case of a scene change: a plain object, one that keeps itself and its
// child, a component on a nested object, and an inactive object whose component is not woken.
const char* const kOrchard = R"({"objects": [
  {"name": "Orchard Gate", "components": [{"type": "TestStageHand", "fields": {"label": "gate"}},
                                          {"type": "TestSceneSwitcher"}]},
  {"name": "Keeper", "components": [{"type": "TestKeeper"}, {"type": "TestStageHand", "fields": {"label": "keeper"}}],
   "children": [{"name": "Ledger"}]},
  {"name": "Tree", "children": [{"name": "Apple", "components": [{"type": "TestStageHand", "fields": {"label": "apple"}}]}]},
  {"name": "Shed", "active": false, "components": [{"type": "TestStageHand", "fields": {"label": "shed"}}]}
]})";

const char* const kMeadow = R"({"objects": [
  {"name": "Meadow Fence", "components": [{"type": "TestStageHand", "fields": {"label": "fence"}}]}]})";

// The fault sits in the second object and the first is sound, so a loader that placed or woke
// objects as it read them would leave a Hut or an "awake:hut" behind. The path is half right as
// well: Hut exists, Bucket does not.
const char* const kBroken = R"({"objects": [
  {"name": "Hut", "components": [{"type": "TestStageHand", "fields": {"label": "hut"}}]},
  {"name": "Well", "components": [{"type": "TestStageHand", "fields": {"label": "well", "peer": "Hut/Bucket"}}]}]})";

// The file order is deliberately not the wake order: the object with order 10 comes first and the
// one with -5 last. Plain also refers forward, to a child that appears later in the file.
const char* const kOrder = R"({"objects": [
  {"name": "Late", "components": [{"type": "TestLateHand", "fields": {"label": "late"}}]},
  {"name": "Plain", "components": [{"type": "TestStageHand", "fields": {"label": "plain", "peer": "Early/Early Child"}}]},
  {"name": "Early", "components": [{"type": "TestEarlyHand", "fields": {"label": "early"}}],
   "children": [{"name": "Early Child", "components": [{"type": "TestStageHand", "fields": {"label": "child"}}]}]}]})";

// Names objects that only another scene has: the kept one is still there after the switch.
const char* const kStable = R"({"objects": [
  {"name": "Stall", "components": [{"type": "TestStageHand", "fields": {"label": "stall", "peer": "Keeper/Ledger"}}]}]})";
const char* const kStray = R"({"objects": [
  {"name": "Stall", "components": [{"type": "TestStageHand", "fields": {"label": "stall", "peer": "Tree/Apple"}}]}]})";

// Base of the tests that need a full scene list. Each test gets its own folder and engine, with
// the list read but no scene loaded yet.
class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        // The position here is the build index, so Orchard is 0, Meadow 1 and Order 3, and tests
        // use these numbers directly. Add new scenes at the end. The file for Big is not written
        // here: reading the list does not need the scene files to exist.
        content.writeBuildList({{"Orchard", "scenes/orchard.json"},
                                {"Meadow", "scenes/meadow.json"},
                                {"Broken", "scenes/broken.json"},
                                {"Order", "scenes/order.json"},
                                {"Stable", "scenes/stable.json"},
                                {"Stray", "scenes/stray.json"},
                                {"Big", "scenes/big.json"}});
        content.write("scenes/orchard.json", kOrchard);
        content.write("scenes/meadow.json", kMeadow);
        content.write("scenes/broken.json", kBroken);
        content.write("scenes/order.json", kOrder);
        content.write("scenes/stable.json", kStable);
        content.write("scenes/stray.json", kStray);
        engine = std::make_unique<Engine>(quietConfig(content.dir()));
        ASSERT_TRUE(engine->scenes().readBuildList()) << errorLog(*engine);
    }

    // False both for a name that is not listed and for a refused load. The reason for a refusal is
    // in lastRefusal().
    bool loadNow(const std::string& name) {
        const SceneEntry* e = engine->scenes().byName(name);
        return e && engine->scenes().loadNow(*e);
    }
    // As a caller that has read the file first (the navigation mesh check does).
    bool loadNowParsed(const std::string& name) {
        const SceneEntry* e = engine->scenes().byName(name);
        if (!e) return false;
        // The build belongs to this call and is gone when it returns, so loadNow must be finished
        // with it by then. When parsing fails, the && stops before the scenes are asked at all.
        SceneBuild build(*engine, e->file);
        return build.parse() && engine->scenes().loadNow(*e, build);
    }

    // One step of a sixtieth of a second. Loads that were asked for with load() or loadAsync()
    // move on only when this is called.
    void frame() { engine->frame(1.0 / 60.0); }

    Scenes& scenes() { return engine->scenes(); }

    // Declared before the engine on purpose: members are destroyed in reverse order, so the engine
    // is gone before its content folder is removed.
    TempContent content;
    std::unique_ptr<Engine> engine;
};

// ---- the build list ----

TEST_F(ScenesTest, BuildListGivesEachSceneItsPositionAsIndex) {
    const auto& list = scenes().buildList();
    ASSERT_EQ(list.size(), 7u);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].index, static_cast<int>(i));
    EXPECT_EQ(list[1].name, "Meadow");
    EXPECT_EQ(list[1].file.generic_string(), "scenes/meadow.json");

    ASSERT_NE(scenes().byIndex(0), nullptr);
    EXPECT_EQ(scenes().byIndex(0)->name, "Orchard");
    EXPECT_EQ(scenes().byName("Order")->index, 3);
    // lookup takes text that may be either a build index or a name, so "1" and "Meadow" lead to
    // the same entry.
    EXPECT_EQ(scenes().lookup("1")->name, "Meadow");
    EXPECT_EQ(scenes().lookup("Meadow")->index, 1);
    EXPECT_EQ(scenes().byIndex(7), nullptr);
    EXPECT_EQ(scenes().byIndex(-1), nullptr);
    // Names are compared with their case.
    EXPECT_EQ(scenes().byName("meadow"), nullptr);
    EXPECT_EQ(scenes().lookup("12"), nullptr);
    EXPECT_EQ(scenes().lookup(""), nullptr);
    // Indexes too large for a number name no scene (they once aborted the game).
    EXPECT_EQ(scenes().lookup("2147483648"), nullptr);
    // The value above is one past the largest signed 32-bit number; this one does not fit 32 bits
    // even without a sign.
    EXPECT_EQ(scenes().lookup("99999999999"), nullptr);
    EXPECT_EQ(scenes().lookup("000001")->name, "Meadow");
}

struct BuildListCase {
    const char* name;
    // A null text differs from an empty one: the first leaves the file out, the second would write
    // an empty file.
    const char* text;  // nullptr: no build.json at all
    const char* message;
};

class ScenesBuildListFault : public ::testing::TestWithParam<BuildListCase> {};

// A fault is refused as a whole. In the case "entry without file", entry 0 is sound, yet the list
// must still be empty afterwards.
TEST_P(ScenesBuildListFault, IsAnError) {
    const BuildListCase& c = GetParam();
    TempContent content;
    if (c.text) content.write("build.json", c.text);
    Engine engine(quietConfig(content.dir()));
    EXPECT_FALSE(engine.scenes().readBuildList());
    EXPECT_TRUE(engine.scenes().buildList().empty());
    EXPECT_TRUE(engine.log().contains(c.message)) << errorLog(engine);
}

// 200 arrays inside one object make 201 levels, well over the 128 that the message names. It must
// stay above the table below, which takes its c_str() during initialization, and it must not
// change while that pointer is in use.
const std::string kTooDeepList = "{\"scenes\": " + std::string(200, '[') + std::string(200, ']') + "}";
// The messages are fragments looked for in the log, and entries count from 0, so "entry 1" is the
// second one. The value 1e400 is valid JSON but lies beyond the range of a double, which ends near
// 1.8e308.
const BuildListCase kBuildListFaults[] = {
    {"missing", nullptr, "cannot be read"},
    {"not JSON", "{\"scenes\": [", "must be {\"scenes\""},
    {"no scenes", "{\"levels\": []}", "must be {\"scenes\""},
    {"scenes not a list", "{\"scenes\": {}}", "must be {\"scenes\""},
    {"entry without file", R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "B"}]})",
     "entry 1 needs a \"name\" and a \"file\""},
    {"name not text", R"({"scenes": [{"name": 3, "file": "a.json"}]})", "entry 0 needs"},
    {"empty file", R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "B", "file": ""}]})",
     "entry 1 needs a \"name\" and a \"file\" that are not empty"},
    {"empty name", R"({"scenes": [{"name": "", "file": "a.json"}]})", "entry 0 needs"},
    {"number too large", R"({"scenes": [{"name": "A", "file": "a.json", "order": 1e400}]})",
     "number overflow"},
    {"nested too deep", kTooDeepList.c_str(), "a value nested more than 128 levels deep at line 1"},
};
INSTANTIATE_TEST_SUITE_P(MissingOrMalformed, ScenesBuildListFault, ::testing::ValuesIn(kBuildListFaults),
                         testing::NameOfCase());

TEST(ScenesBuildList, AFolderIsNoSceneList) {
    TempContent content;
    // Puts a folder where the file is expected, so the path exists but has no text to read.
    std::filesystem::create_directories(content.dir() / "build.json");
    Engine engine(quietConfig(content.dir()));
    EXPECT_FALSE(engine.scenes().readBuildList());
    EXPECT_TRUE(engine.log().contains("build.json is a folder, not a file")) << errorLog(engine);
}

TEST(ScenesBuildList, SceneFilesOutsideTheContentFolderAreRefused) {
    TempContent content, outside;
    outside.write("scene.json", R"({"objects": []})");
    // Climbs out of the content folder and into its neighbour, which relies on both temporary
    // folders having the same parent. The scene there exists and is well formed, so only its place
    // can be the reason for refusing it.
    std::string up = "../" + outside.dir().filename().string() + "/scene.json";
    content.writeBuildList({{"Zero", "/dev/zero"}, {"Up", up}, {"Folder", "scenes"}});
    // Writing this file creates the folder "scenes", which the third entry names as if it were a
    // scene.
    content.write("scenes/a.json", R"({"objects": []})");
    Engine engine(quietConfig(content.dir()));
    // The list itself is accepted: where a scene file lies is checked when the scene is loaded,
    // not when the list is read.
    ASSERT_TRUE(engine.scenes().readBuildList());
    // In the same order as the build list above, since the loop uses one number for both.
    const std::string expected[] = {"/dev/zero: is not inside the content folder",
                                    up + ": is not inside the content folder", "scenes: is a folder"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_FALSE(engine.scenes().loadNow(*engine.scenes().byIndex(i)));
        EXPECT_NE(engine.scenes().lastRefusal().find(expected[i]), std::string::npos)
            << engine.scenes().lastRefusal();
    }
}

// ---- loading ----

TEST_F(ScenesTest, LoadNowMakesTheSceneActive) {
    // Before the first load there is no active scene, shown as index -1 and an empty name.
    EXPECT_EQ(scenes().activeIndex(), -1);
    EXPECT_EQ(scenes().activeName(), "");
    ASSERT_TRUE(loadNow("Meadow")) << scenes().lastRefusal();
    EXPECT_EQ(scenes().activeName(), "Meadow");
    EXPECT_EQ(scenes().activeIndex(), 1);
    ASSERT_EQ(engine->rootCount(), 1u);
    EXPECT_EQ(engine->root(0)->name(), "Meadow Fence");
    EXPECT_TRUE(engine->root(0)->activeInHierarchy());
    EXPECT_TRUE(inJournal("awake:fence"));

    // No frame is run in between: loadNow has removed the old scene by the time it returns.
    ASSERT_TRUE(loadNow("Orchard"));
    EXPECT_EQ(scenes().activeName(), "Orchard");
    EXPECT_EQ(scenes().activeIndex(), 0);
    EXPECT_EQ(engine->find("Meadow Fence"), nullptr);
    EXPECT_NE(engine->find("Tree/Apple"), nullptr);
}

// A scene load asked by name or by build index.
struct SceneAsked {
    const char* name;
    bool byIndex;
};
const auto kScenesAsked = ::testing::Values(SceneAsked{"by name", false}, SceneAsked{"by index", true});

// ScenesTest is already a gtest fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class SceneLoad : public ScenesTest, public ::testing::WithParamInterface<SceneAsked> {};

TEST_P(SceneLoad, TakesEffectAtTheEndOfTheFrame) {
    const bool byIndex = GetParam().byIndex;
    ASSERT_TRUE(loadNow("Orchard"));
    // A Ref can still be asked after its object is destroyed, where a plain pointer would dangle.
    Ref<Object> gate = engine->find("Orchard Gate");
    if (byIndex)
        scenes().load(1);
    else
        scenes().load("Meadow");
    // Nothing changes until the frame ends.
    EXPECT_EQ(scenes().activeName(), "Orchard");
    EXPECT_TRUE(gate.alive());
    EXPECT_EQ(engine->find("Meadow Fence"), nullptr);
    frame();
    EXPECT_EQ(scenes().activeName(), "Meadow");
    EXPECT_EQ(scenes().activeIndex(), 1);
    EXPECT_FALSE(gate.alive());
    EXPECT_NE(engine->find("Meadow Fence"), nullptr);
}

TEST_P(SceneLoad, AskedFromAHookLetsTheFrameFinishFirst) {
    const int index = GetParam().byIndex ? 1 : -1;
    ASSERT_TRUE(loadNow("Orchard"));
    // Lets the first frame of the orchard pass, so that the journal, once cleared, holds only what
    // the switch causes.
    frame();
    journal().clear();
    auto* switcher = engine->find("Orchard Gate")->getComponent<TestSceneSwitcher>();
    switcher->sceneName = "Meadow";
    // With -1 the switcher falls back to the name set above; with 1 the index wins and the name is
    // ignored.
    switcher->sceneIndex = index;
    switcher->armed = true;
    frame();
    // The late updates of the old scene still ran in the frame that asked.
    ASSERT_TRUE(inJournal("asked"));
    // Together the two comparisons form a chain. "asked" is known to be present, so "late" must be
    // too, and so must "destroy:gate".
    EXPECT_LT(indexOf("asked"), indexOf("late"));
    EXPECT_LT(indexOf("late"), indexOf("destroy:gate"));
    EXPECT_EQ(scenes().activeName(), "Meadow");
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneLoad, kScenesAsked, testing::NameOfCase());

TEST_F(ScenesTest, UnknownScenesAreLoggedAndIgnored) {
    ASSERT_TRUE(loadNow("Orchard"));
    scenes().load("Nowhere");
    scenes().load(42);
    // Runs a frame because load() takes effect at the end of one; a bad request left waiting would
    // show up here.
    frame();
    EXPECT_TRUE(engine->log().contains("Scene 'Nowhere' is not in the scene list")) << errorLog(*engine);
    EXPECT_TRUE(engine->log().contains("Scene with build index 42 is not in the scene list"))
        << errorLog(*engine);
    EXPECT_EQ(scenes().activeName(), "Orchard");
    EXPECT_NE(engine->find("Orchard Gate"), nullptr);
}

TEST_F(ScenesTest, KeptObjectsSurviveALoadAndEveryOtherObjectIsDestroyed) {
    ASSERT_TRUE(loadNow("Orchard"));
    // One kept from code, one kept by its own component in the scene file.
    Object& tractor = engine->createObject("Tractor");
    auto& hand = tractor.addComponent<TestStageHand>();
    // Set after the component was added, so the hand starts to write only from here on.
    hand.label = "tractor";
    Object& cab = engine->createObject("Cab", &tractor);
    cab.keepAcrossSceneLoads();  // marks the whole tree, from any object in it
    frame();

    Ref<Object> gate = engine->find("Orchard Gate");
    Ref<Object> apple = engine->find("Tree/Apple");
    Ref<Object> shed = engine->find("Shed");
    Ref<Object> keeper = engine->find("Keeper");
    Ref<Object> ledger = engine->find("Keeper/Ledger");
    // Checks that each path was found, the inactive Shed included. A Ref that never had an object
    // would make the later "not alive" checks meaningless.
    ASSERT_TRUE(gate && apple && shed && keeper && ledger);
    // Removes the entries of the first load, among them "awake:keeper", whose absence is checked
    // below.
    journal().clear();

    scenes().load("Meadow");
    frame();
    ASSERT_EQ(scenes().activeName(), "Meadow");

    EXPECT_FALSE(gate.alive());
    EXPECT_FALSE(apple.alive());
    EXPECT_FALSE(shed.alive());
    EXPECT_TRUE(keeper.alive());
    EXPECT_TRUE(ledger.alive());
    // Compares addresses: the kept objects must be the same ones, not copies made for the new
    // scene.
    EXPECT_EQ(engine->find("Tractor/Cab"), &cab);
    EXPECT_EQ(tractor.getComponent<TestStageHand>(), &hand);

    // Every woken component of the old scene is told; the kept ones are not.
    EXPECT_TRUE(inJournal("disable:gate"));
    EXPECT_TRUE(inJournal("destroy:gate"));
    EXPECT_TRUE(inJournal("destroy:apple"));
    EXPECT_LT(indexOf("disable:apple"), indexOf("destroy:apple"));
    EXPECT_FALSE(inJournal("destroy:shed"));  // never woken: its object was inactive
    EXPECT_FALSE(inJournal("destroy:keeper"));
    EXPECT_FALSE(inJournal("destroy:tractor"));
    EXPECT_FALSE(inJournal("awake:keeper"));  // kept objects are not woken again
    // The old scene is gone before the new one wakes.
    EXPECT_LT(indexOf("destroy:gate"), indexOf("awake:fence"));

    std::vector<std::string> roots;
    for (std::size_t i = 0; i < engine->rootCount(); ++i) roots.push_back(engine->root(i)->name());
    // Sorted because the test is about which roots remain, not about their order.
    std::sort(roots.begin(), roots.end());
    EXPECT_EQ(roots, (std::vector<std::string>{"Keeper", "Meadow Fence", "Tractor"}));

    // And they carry on into the next scene too.
    ASSERT_TRUE(loadNow("Orchard"));
    // The orchard file lists a Keeper of its own, so this asks the Ref to the first Ledger instead
    // of searching by path.
    EXPECT_TRUE(ledger.alive());
    EXPECT_EQ(engine->find("Tractor"), &tractor);
}

TEST_F(ScenesTest, ReferencesMayNameKeptObjectsButNotObjectsOfTheOldScene) {
    ASSERT_TRUE(loadNow("Orchard"));
    // Works only after the orchard: the Ledger that Stall refers to is not in this scene's own
    // file.
    ASSERT_TRUE(loadNow("Stable")) << scenes().lastRefusal();
    auto* stall = engine->find("Stall")->getComponent<TestStageHand>();
    EXPECT_EQ(stall->peer.get(), engine->find("Keeper/Ledger"));

    ASSERT_TRUE(loadNow("Orchard"));
    // The apple goes with the orchard; a reference to it would be dead on arrival.
    EXPECT_FALSE(loadNow("Stray"));
    EXPECT_TRUE(someLineHasAll(scenes().lastRefusal(),
                               {"scenes/stray.json", "object \"Stall\"", "component \"TestStageHand\"",
                                "field \"peer\"", "no object at path \"Tree/Apple\""}))
        << scenes().lastRefusal();
    EXPECT_EQ(scenes().activeName(), "Orchard");
}

// ---- refused loads ----

enum class LoadWay { Now, NowParsed, EndOfFrame, Async };

// Puts the same faulty scene through each way of loading, since all of them must refuse alike and
// leave no trace.
class SceneRefusal : public ScenesTest, public ::testing::WithParamInterface<LoadWay> {};

TEST_P(SceneRefusal, LeavesTheCurrentSceneUntouched) {
    ASSERT_TRUE(loadNow("Orchard"));
    frame();
    const std::size_t roots = engine->rootCount();
    Ref<Object> gate = engine->find("Orchard Gate");
    Ref<Object> apple = engine->find("Tree/Apple");
    // From here on the journal must stay empty, so any entry is due to the refused load.
    journal().clear();

    switch (GetParam()) {
        case LoadWay::Now:
            EXPECT_FALSE(loadNow("Broken"));
            break;
        case LoadWay::NowParsed:
            EXPECT_FALSE(loadNowParsed("Broken"));
            break;
        case LoadWay::EndOfFrame:
            scenes().load("Broken");
            frame();
            break;
        case LoadWay::Async: {
            auto op = scenes().loadAsync("Broken");
            // The limit turns an operation that never finishes into a failed check instead of an
            // endless loop.
            for (int i = 0; i < 10 && !op->isDone(); ++i) frame();
            EXPECT_TRUE(op->isDone());
            EXPECT_TRUE(op->failed());
            // A refused operation counts as done too, so isDone() alone does not mean success. Its
            // progress stays short of 1.
            EXPECT_LT(op->progress(), 1.f);
            break;
        }
    }

    const std::vector<std::string> where = {"scenes/broken.json", "object \"Well\"",
                                            "component \"TestStageHand\"", "field \"peer\"",
                                            "no object at path \"Hut/Bucket\""};
    EXPECT_TRUE(someLineHasAll(scenes().lastRefusal(), where)) << scenes().lastRefusal();
    EXPECT_TRUE(engine->log().contains("Scene 'Broken' refused")) << errorLog(*engine);
    EXPECT_TRUE(someLineHasAll(errorLog(*engine), where)) << errorLog(*engine);

    EXPECT_EQ(scenes().activeName(), "Orchard");
    EXPECT_EQ(scenes().activeIndex(), 0);
    EXPECT_EQ(engine->rootCount(), roots);
    EXPECT_TRUE(gate.alive());
    EXPECT_TRUE(apple.alive());
    EXPECT_EQ(engine->find("Hut"), nullptr);
    EXPECT_EQ(engine->find("Well"), nullptr);
    // Neither the old scene nor the refused one saw a single hook.
    EXPECT_TRUE(journal().empty()) << journal().front();

    // The game goes on with the old scene, and a good load still works afterwards.
    frame();
    ASSERT_TRUE(loadNow("Meadow"));
    EXPECT_FALSE(gate.alive());
}

INSTANTIATE_TEST_SUITE_P(SceneLoads, SceneRefusal,
                         ::testing::Values(LoadWay::Now, LoadWay::NowParsed, LoadWay::EndOfFrame,
                                           LoadWay::Async),
                         [](const ::testing::TestParamInfo<LoadWay>& test) {
                             switch (test.param) {
                                 case LoadWay::Now:
                                     return "Now";
                                 case LoadWay::NowParsed:
                                     return "NowParsed";
                                 case LoadWay::EndOfFrame:
                                     return "EndOfFrame";
                                 case LoadWay::Async:
                                     return "Async";
                             }
                             return "?";
                         });

// ---- asynchronous loads ----

TEST_F(ScenesTest, AsyncProgressRisesAndDoneComesWithActivation) {
    ASSERT_TRUE(loadNow("Orchard"));
    auto op = scenes().loadAsync("Meadow");
    ASSERT_NE(op, nullptr);
    // Nothing has been read yet, as asking does no loading work by itself; the frames do.
    EXPECT_FLOAT_EQ(op->progress(), 0);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(op->failed());

    float last = 0;
    int frames = 0;
    while (!op->isDone() && frames < 20) {
        frame();
        ++frames;
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        // Done exactly when the scene is switched.
        EXPECT_EQ(op->isDone(), scenes().activeName() == "Meadow") << "frame " << frames;
        // While the load is pending, progress may not pass 0.9. The last tenth is for the
        // activation, so 1 is seen only together with the new scene.
        if (!op->isDone()) {
            EXPECT_LE(op->progress(), 0.9f);
            EXPECT_NE(engine->find("Orchard Gate"), nullptr);
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GE(frames, 2);  // the file is read in one frame and built in a later one
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(scenes().activeIndex(), 1);
    EXPECT_EQ(engine->find("Orchard Gate"), nullptr);
    EXPECT_NE(engine->find("Meadow Fence"), nullptr);
}

TEST_F(ScenesTest, AsyncHeldBackStopsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(loadNow("Orchard"));
    Ref<Object> gate = engine->find("Orchard Gate");
    auto op = scenes().loadAsync(1);
    // Set before the first frame runs, so there is no moment in which the scene could be switched
    // unasked.
    op->allowActivation = false;
    // Two seconds of game time, far more than this small scene needs, to show that the load really
    // waits.
    for (int i = 0; i < 120; ++i) {
        frame();
        ASSERT_LE(op->progress(), 0.9f) << "frame " << i;
        ASSERT_FALSE(op->isDone()) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(scenes().activeName(), "Orchard");
    EXPECT_TRUE(gate.alive());
    EXPECT_EQ(engine->find("Meadow Fence"), nullptr);
    EXPECT_FALSE(inJournal("awake:fence"));  // built, but not woken while held back

    op->allowActivation = true;
    // One frame is enough, because the objects were built while the load was held back.
    frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(scenes().activeName(), "Meadow");
    EXPECT_FALSE(gate.alive());
    EXPECT_TRUE(inJournal("awake:fence"));
}

TEST_F(ScenesTest, AsyncLargeSceneIsBuiltOverSeveralFrames) {
    // 40 rows of 50 objects: a root and 49 children each.
    const int rows = 40, perRow = 50;
    std::string big = "{\"objects\": [";
    for (int r = 0; r < rows; ++r) {
        // The row is itself one of the 50 objects, so its children count from 1 to 49. That makes
        // 40 * 50 = 2000 objects in all.
        big += std::string(r ? ", " : "") + "{\"name\": \"Row " + std::to_string(r) + "\", \"children\": [";
        for (int c = 1; c < perRow; ++c)
            big += std::string(c > 1 ? ", " : "") + "{\"name\": \"Plant " + std::to_string(c) +
                   "\", \"position\": [" + std::to_string(c) + ", 0, " + std::to_string(r) + "]}";
        big += "]}";
    }
    // Supplies the file for the listed scene "Big", and so must come before the load.
    content.write("scenes/big.json", big + "]}");
    const int total = rows * perRow;

    ASSERT_TRUE(loadNow("Meadow"));
    // The budget counts objects per frame: 2000 objects at 250 each need 8 frames of building.
    scenes().asyncBudget = 250;
    auto op = scenes().loadAsync("Big");
    std::vector<float> progress;
    while (!op->isDone() && progress.size() < 100) {
        frame();
        progress.push_back(op->progress());
        if (!op->isDone()) {
            // The one root is the meadow's fence, still in place while the rows are built out of
            // sight.
            EXPECT_EQ(engine->rootCount(), 1u) << "nothing is placed before activation";
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed()) << scenes().lastRefusal();
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
    // Division rounded up: (2000 + 249) / 250 gives 8. The upper limit of 10 leaves two frames for
    // work other than building, such as reading the file.
    const std::size_t buildFrames = (total + 249) / 250;
    EXPECT_GE(progress.size(), buildFrames);
    EXPECT_LE(progress.size(), buildFrames + 2);
    EXPECT_EQ(engine->rootCount(), static_cast<std::size_t>(rows));
    // The very last object of the file, so finding it with column 49 and row 39 as its position
    // shows that no part was dropped between frames.
    Object* last = engine->find("Row 39/Plant 49");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(nearlyEqual(last->position(), {49, 0, 39}));
}

TEST_F(ScenesTest, AsyncLoadOfAnUnknownSceneFailsAtOnce) {
    ASSERT_TRUE(loadNow("Orchard"));
    auto byName = scenes().loadAsync("Nowhere");
    auto byIndex = scenes().loadAsync(99);
    // The caller still gets an operation to ask, already done and failed before any frame has run.
    for (auto* op : {byName.get(), byIndex.get()}) {
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
    }
    EXPECT_TRUE(engine->log().contains("Nowhere")) << errorLog(*engine);
    EXPECT_TRUE(engine->log().contains("99")) << errorLog(*engine);
    frame();
    EXPECT_EQ(scenes().activeName(), "Orchard");
}

// ---- the order of hooks on load ----

class SceneAwakeOrder : public ScenesTest, public ::testing::WithParamInterface<LoadWay> {};

TEST_P(SceneAwakeOrder, EveryAwakeAndEnableRunsBeforeAnyStartLowerOrderFirst) {
    ASSERT_TRUE(loadNow("Meadow"));
    frame();
    // Without this, "awake:fence" and "start:fence" from the meadow would stand at the head of the
    // lists compared below.
    journal().clear();
    switch (GetParam()) {
        case LoadWay::Now:
            ASSERT_TRUE(loadNow("Order"));
            break;
        case LoadWay::NowParsed:
            ASSERT_TRUE(loadNowParsed("Order")) << scenes().lastRefusal();
            break;
        case LoadWay::EndOfFrame:
            // Only asks for the scene. The switch itself happens in the frames after this switch
            // statement.
            scenes().load("Order");
            break;
        case LoadWay::Async: {
            auto op = scenes().loadAsync("Order");
            for (int i = 0; i < 10 && !op->isDone(); ++i) frame();
            ASSERT_TRUE(op->isDone());
            break;
        }
    }
    // Gives every way of loading time to reach the start hooks, and carries out the load that was
    // only asked for.
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(scenes().activeName(), "Order");

    // Orders -5, 0, 0 and 10. Plain and child are equal, so they keep their order in the file,
    // while late goes last although the file lists it first.
    const std::vector<std::string> byOrder = {"early", "plain", "child", "late"};
    EXPECT_EQ(journalOf("awake"), byOrder);
    EXPECT_EQ(journalOf("enable"), byOrder);
    EXPECT_EQ(journalOf("start"), byOrder);
    // The check above has shown that early starts first, so whatever comes before this entry comes
    // before every start.
    long firstStart = indexOf("start:early");
    for (auto& label : byOrder) {
        EXPECT_LT(indexOf("awake:" + label), firstStart) << label;
        EXPECT_LT(indexOf("enable:" + label), firstStart) << label;
        EXPECT_LT(indexOf("awake:" + label), indexOf("enable:" + label)) << label;
    }
    // References are bound before anything wakes.
    auto* plain = engine->find("Plain")->getComponent<TestStageHand>();
    // The child wakes after plain, so the reference was already good while its target was still
    // asleep.
    EXPECT_TRUE(plain->peerBoundAtAwake);
    EXPECT_EQ(plain->peer.get(), engine->find("Early/Early Child"));
}

INSTANTIATE_TEST_SUITE_P(SceneLoads, SceneAwakeOrder,
                         ::testing::Values(LoadWay::Now, LoadWay::NowParsed, LoadWay::EndOfFrame,
                                           LoadWay::Async),
                         [](const ::testing::TestParamInfo<LoadWay>& test) {
                             switch (test.param) {
                                 case LoadWay::Now:
                                     return "Now";
                                 case LoadWay::NowParsed:
                                     return "NowParsed";
                                 case LoadWay::EndOfFrame:
                                     return "EndOfFrame";
                                 case LoadWay::Async:
                                     return "Async";
                             }
                             return "?";
                         });

}  // namespace
}  // namespace furrow
