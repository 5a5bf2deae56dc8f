// The content check over a good and a deliberately broken content folder
// (tests/fixtures/good_content and tests/fixtures/broken_content).

#include "app/runner/content_check.h"

#include "app/classes/game_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/scene/scene_test_support.h"
#include "../../support/case_name.h"
#include "platform/engine/engine.h"
#include "platform/platform_classes.h"
#include "platform/scene/assets.h"
#include "platform/scene/class_registry.h"
#include "platform/scene/scenes.h"
#include "platform/sdk/ads/local_ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

using namespace scenetest;

// Runs the content check, the start-up check and the game's own loaders over content folders, and
// holds them to the same verdict and wording. Two fixture folders come from the source tree; the
// other tests write a few JSON files into a TempContent, build a quiet Engine on it and compare
// the returned lines, mostly by fragments that must all occur in one line. The three classes
// declared here exist so that content can name them; they enter the global registry before the
// first test, while later fixtures add the game's classes in SetUp.
class TestPlotCheck : public Component {
public:
    std::string crop;
    float growth = 0;
    // Any object at the given path will do here, whereas waterer needs an object that carries a
    // TestPlotCheck. The broken folder has a fault for each: a path that leads nowhere, and a Well
    // without the component.
    Ref<Object> neighbour;
    Ref<TestPlotCheck> waterer;
    static void describe(ClassBuilder<TestPlotCheck>& c) {
        // The names given here are the keys a scene file may use; "cropp" in the broken folder is
        // reported because no field is described under it.
        c.field("crop", &TestPlotCheck::crop)
            .field("growth", &TestPlotCheck::growth)
            .field("neighbour", &TestPlotCheck::neighbour)
            .field("waterer", &TestPlotCheck::waterer);
    }
};

// The receiver of the button clicks in the fixtures, with one operation that takes no argument and
// one that takes a number. farmsOpened is not described, so content cannot set it and only
// openFarm() changes it.
class TestMenuCheck : public Component {
public:
    float volume = 1;
    int farmsOpened = 0;
    void openFarm() { ++farmsOpened; }
    void setVolume(float v) { volume = v; }
    static void describe(ClassBuilder<TestMenuCheck>& c) {
        c.field("volume", &TestMenuCheck::volume)
            .method("openFarm", &TestMenuCheck::openFarm)
            .method("setVolume", &TestMenuCheck::setVolume);
    }
};

// An asset with one whole-number and one fractional field, so the check can be seen to tell them
// apart: days must be whole, while a price of 12.5 is fine.
class TestCropCheck : public Asset {
public:
    int days = 0;
    float price = 0;
    static void describe(ClassBuilder<TestCropCheck>& c) {
        c.field("days", &TestCropCheck::days).field("price", &TestCropCheck::price);
    }
};

// The lambda is run for its side effects while the program's static objects are initialised, so
// the classes are known before a test builds an engine. The constant itself is not read, hence
// maybe_unused.
[[maybe_unused]] const bool kRegistered = [] {
    registerPlatformClasses();
    auto& r = ClassRegistry::global();
    r.add<TestPlotCheck>("TestPlotCheck");
    r.add<TestMenuCheck>("TestMenuCheck");
    r.add<TestCropCheck>("TestCropCheck");
    return true;
}();

// An empty list gives an empty string. Comparing the result with "" is therefore a check for no
// errors that also prints the unexpected ones.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

TEST(ContentCheck, GoodFolderPasses) {
    Engine engine(quietConfig(fixtureDir("good_content")));
    std::vector<std::string> errors = checkContent(engine);
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

// The good folder is not just quiet: its scenes and assets load as written.
TEST(ContentCheck, GoodFolderLoadsAsWritten) {
    Engine engine(quietConfig(fixtureDir("good_content")));
    // The scene list has to be read first; byName() and byIndex() below look scenes up in it.
    ASSERT_TRUE(engine.scenes().readBuildList());
    ASSERT_TRUE(engine.scenes().loadNow(*engine.scenes().byName("Menu"))) << engine.scenes().lastRefusal();
    auto* menu = engine.find("Canvas")->getComponent<TestMenuCheck>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->volume, 0.8f);
    EXPECT_EQ(engine.find("Canvas/Title")->getComponent<Text>()->text, "Furrow");
    // Invoking onClick runs the calls wired in the scene file. Play reaches openFarm(), which
    // takes the count from 0 to 1; Quiet passes 0.2 to setVolume(), which replaces the 0.8 loaded
    // above.
    Button* play = engine.find("Canvas/Play")->getComponent<Button>();
    play->onClick.invoke(*play);
    Button* quiet = engine.find("Canvas/Quiet")->getComponent<Button>();
    quiet->onClick.invoke(*quiet);
    EXPECT_EQ(menu->farmsOpened, 1);
    EXPECT_FLOAT_EQ(menu->volume, 0.2f);

    // This time the scene is found by its place in the list: index 1 is the second entry, Farm.
    ASSERT_TRUE(engine.scenes().loadNow(*engine.scenes().byIndex(1))) << engine.scenes().lastRefusal();
    EXPECT_EQ(engine.scenes().activeName(), "Farm");
    auto* plot1 = engine.find("Farmyard/Plot 1")->getComponent<TestPlotCheck>();
    auto* plot2 = engine.find("Farmyard/Plot 2")->getComponent<TestPlotCheck>();
    ASSERT_TRUE(plot1 && plot2);
    EXPECT_EQ(plot1->crop, "Wheat");
    // References are compared by identity with what find() returns for the full path, so an
    // equal-looking object elsewhere would not pass.
    EXPECT_EQ(plot1->neighbour.get(), engine.find("Farmyard/Plot 2"));
    EXPECT_EQ(plot2->crop, "Barley");
    EXPECT_EQ(plot2->waterer.get(), plot1);
    EXPECT_EQ(plot2->neighbour.get(), engine.find("Farmyard/Plot 2/Marker"));
    auto* sign = engine.find("Farmyard/Farmhouse/Door Sign")->getComponent<TestPlotCheck>();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->neighbour.get(), engine.find("Farmyard/Well"));

    // Assets are asked for by their name, together with the class they are expected to have.
    auto* wheat = engine.assets().load<TestCropCheck>("Wheat");
    ASSERT_NE(wheat, nullptr);
    EXPECT_EQ(wheat->days, 4);
    EXPECT_FLOAT_EQ(wheat->price, 12.5f);
}

TEST(ContentCheck, BrokenFolderListsEveryErrorWithWhereItIs) {
    // One entry per deliberate fault (see tests/fixtures/broken_content/README.md).
    const std::vector<std::vector<std::string>> expected = {
        {"build.json", "scene name \"Farm\" used twice"},
        {"scenes/farm.json", "object \"Farmyard/Harvester\"", "component \"TestHarvesterCheck\"",
         "unknown component class"},
        {"scenes/farm.json", "object \"Farmyard/Plot 1\"", "component \"TestPlotCheck\"", "field \"cropp\"",
         "no such field"},
        {"scenes/farm.json", "object \"Farmyard/Plot 2\"", "component \"TestPlotCheck\"", "field \"growth\"",
         "expected a number, found a text"},
        {"scenes/farm.json", "object \"Farmyard/Plot 3\"", "component \"TestPlotCheck\"",
         "field \"neighbour\"", "no object at path \"Farmyard/Plot 9\""},
        {"scenes/farm.json", "object \"Farmyard/Plot 4\"", "component \"TestPlotCheck\"", "field \"waterer\"",
         "object \"../Well\" has no TestPlotCheck"},
        {"scenes/farm.json", "object \"Farmyard/Well\"", "unknown key \"colour\""},
        {"scenes/farm.json", "object \"Farmyard/Sign\"", "component \"Button\"", "field \"onClick\"",
         "call 0: class TestMenuCheck has no operation \"openBarn\""},
        {"scenes/farm.json", "object \"Farmyard/Sign\"", "component \"Button\"", "field \"onClick\"",
         "call 1: TestMenuCheck.setVolume takes a number argument, given \"loud\""},
        {"scenes/farm.json", "object \"Farmyard/Sign\"", "component \"Text\"", "field \"color\"",
         "\"#zzzzzz\""},
        {"scenes/market.json", "not valid JSON", "line 3"},
        {"scenes/barn.json", "\"Stall 1\"", "unknown template \"Stall\""},
        {"scenes/parts/loose.json", "not valid JSON"},
        {"assets/rusty.json", "asset \"Rusty Wheat\"", "TestCropCheck", "field \"days\"",
         "expected a whole number"},
        {"assets/blight.json", "not valid JSON"},
    };

    Engine engine(quietConfig(fixtureDir("broken_content")));
    std::vector<std::string> errors = checkContent(engine);
    // Not fatal, so that when the counts differ the loops below still say which faults are missing
    // and which lines are extra.
    EXPECT_EQ(errors.size(), expected.size()) << joined(errors);
    // Holds, for each reported line, the index of the fault it matched; -1 marks a line nobody has
    // claimed. With equal counts, exactly one hit for each fault and no line left at -1, faults
    // and lines pair off one to one.
    std::vector<int> matchedBy(errors.size(), -1);
    for (std::size_t e = 0; e < expected.size(); ++e) {
        int hits = 0;
        for (std::size_t i = 0; i < errors.size(); ++i)
            if (lineHasAll(errors[i], expected[e])) {
                ++hits;
                matchedBy[i] = static_cast<int>(e);
            }
        // Zero hits means the fault was missed; two or more mean it was reported twice or its
        // fragments are too loose to single out one line.
        EXPECT_EQ(hits, 1) << "expected fault " << e << " (" << expected[e].back() << ") in:\n"
                           << joined(errors);
    }
    for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_GE(matchedBy[i], 0) << "unexpected: " << errors[i];
    // Every line starts with the file it is about, relative to the content folder.
    for (auto& e : errors)
        EXPECT_TRUE(e.starts_with("build.json: ") || e.starts_with("scenes/") || e.starts_with("assets/"))
            << e;
}

TEST(ContentCheck, MissingFolderOrSceneListIsReported) {
    {
        // The temporary folder exists but "nowhere" inside it is not created. One line must cover
        // it, without follow-up errors for the files that are absent too.
        TempContent content;
        Engine engine(quietConfig(content.dir() / "nowhere"));
        std::vector<std::string> errors = checkContent(engine);
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_NE(errors[0].find("no content folder"), std::string::npos) << errors[0];
    }
    {
        TempContent content;
        // The asset itself is sound, so the single error can only come from the absent build.json.
        content.write("assets/oats.json",
                      R"({"type": "TestCropCheck", "name": "Oats", "fields": {"days": 2}})");
        Engine engine(quietConfig(content.dir()));
        std::vector<std::string> errors = checkContent(engine);
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_TRUE(lineHasAll(errors[0], {"build.json: ", "cannot be read"})) << errors[0];
    }
}

// Valid files are not enough: --check-content and start-up share what the game needs to start.
struct StartUpCase {
    const char* name;
    bool withRegistry;
    std::string sceneList;
    // The complete list in the order it is reported; empty means the game can start.
    std::vector<std::string> problems;
};

// The game's classes must be registered before the engine reads content, or the type
// Game_Controller in the asset would be unknown.
class StartUpNeeds : public ::testing::TestWithParam<StartUpCase> {
protected:
    void SetUp() override { registerGameClasses(); }
};

TEST_P(StartUpNeeds, TheRegistryAssetAndASceneToStartIn) {
    const std::string registry = R"({"type": "Game_Controller", "name": "Game_Controller"})";
    const StartUpCase& c = GetParam();
    TempContent content;
    content.write("build.json", c.sceneList);
    content.write("scenes/farm.json", R"({"objects": [{"name": "Farmyard"}]})");
    if (c.withRegistry) content.write("assets/game_controller.json", registry);
    Engine engine(quietConfig(content.dir()));
    // Whole vectors are compared, so the wording and the order of the problems count, not just
    // their number.
    EXPECT_EQ(startUpProblems(engine), c.problems);
    // Only a folder with nothing wrong is also put through the full check, which must then agree
    // that it is fine.
    if (c.problems.empty()) {
        EXPECT_EQ(joined(checkContent(engine)), "");
    }
}

// An empty list is valid JSON and gets its own message, while the last case cuts the JSON off in
// the middle and so has no readable list. That case also shows that both problems are reported
// together, the registry before the scenes.
INSTANTIATE_TEST_SUITE_P(
    ContentCheck, StartUpNeeds,
    ::testing::Values(
        StartUpCase{"ready", true, R"({"scenes": [{"name": "Farm", "file": "scenes/farm.json"}]})", {}},
        StartUpCase{"empty scene list",
                    true,
                    R"({"scenes": []})",
                    {"has an empty scene list (build.json): there is no scene to start in"}},
        StartUpCase{"no registry",
                    false,
                    R"({"scenes": [{"name": "Farm", "file": "scenes/farm.json"}]})",
                    {"has no Game_Controller asset (content/assets)"}},
        StartUpCase{
            "neither",
            false,
            R"({"scenes": [)",
            {"has no Game_Controller asset (content/assets)", "has no readable scene list (build.json)"}}),
    testing::NameOfCase());

// A content folder the game can start in, to which each case adds its fault.
void writeStartableContent(const TempContent& content) {
    // The same files as the "ready" case above, so an error in a later test comes from what that
    // test adds. SceneListFaults writes build.json again to put its own list in place of this one.
    content.write("build.json", R"({"scenes": [{"name": "Farm", "file": "scenes/farm.json"}]})");
    content.write("scenes/farm.json", R"({"objects": [{"name": "Farmyard"}]})");
    content.write("assets/game_controller.json", R"({"type": "Game_Controller", "name": "Game_Controller"})");
}

// Takes the inside of the braces only: passing "fillRate": 1.5 with its quotes gives an asset
// whose fields are {"fillRate": 1.5}. The closing "}}" ends the fields and then the asset.
std::string adRules(const std::string& fields) {
    return R"({"type": "LocalAdNetworkSettings", "name": "LocalAdNetworkSettings", "fields": {)" + fields +
           "}}";
}

// A rules file states what the network does; a value that cannot mean anything is
// refused by the check and by the game's loader alike, naming the file and the entry.
struct AdRulesCase {
    const char* name;
    std::string fields;
    std::string entry;  // empty: the file is sound
};

class AdRules : public ::testing::TestWithParam<AdRulesCase> {
protected:
    void SetUp() override { registerGameClasses(); }
};

TEST_P(AdRules, OutsideTheirRangeAreRefusedWhereTheyStand) {
    const AdRulesCase& c = GetParam();
    TempContent content;
    writeStartableContent(content);
    content.write("assets/local_ad_network.json", adRules(c.fields));
    Engine engine(quietConfig(content.dir()));
    std::vector<std::string> errors = checkContent(engine);
    // The same file goes through the loader the game uses, so the two verdicts can be compared: a
    // pointer for a sound file, null for a refused one.
    LocalAdNetworkSettings* loaded = engine.assets().load<LocalAdNetworkSettings>("LocalAdNetworkSettings");
    if (c.entry.empty()) {
        EXPECT_EQ(joined(errors), "");
        EXPECT_NE(loaded, nullptr);
        return;
    }
    // Fatal, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_TRUE(lineHasAll(errors[0], {"assets/local_ad_network.json: ", c.entry})) << errors[0];
    EXPECT_EQ(loaded, nullptr) << "the game took a file the check refuses";
    // The whole line is looked up, so the loader has to word the fault exactly as the check does.
    EXPECT_TRUE(engine.log().contains(errors[0])) << "the game's log does not give the check's reason";
}

// The limits themselves are allowed: fill rates of 0 and 1 and a timeout of 0 pass. In a unit, -1
// stands for a rule left unset, so -1 passes there while -0.5 is refused; the network-wide
// fillRate gets no such exception in these cases. Units are counted from 0, so a fault in the
// second one is named units[1].
const AdRulesCase kAdRulesCases[] = {
    AdRulesCase{"fill rate above one", R"("fillRate": 1.5)", "field \"fillRate\""},
    AdRulesCase{"fill rate below zero", R"("fillRate": -0.1)", "field \"fillRate\""},
    AdRulesCase{"negative latency", R"("latencySeconds": -0.3)", "field \"latencySeconds\""},
    AdRulesCase{"negative timeout", R"("timeoutSeconds": -8)", "field \"timeoutSeconds\""},
    AdRulesCase{"negative countdown", R"("rewardedCountdownSeconds": -5)",
                "field \"rewardedCountdownSeconds\""},
    AdRulesCase{"negative consent time", R"("consentSeconds": -1)", "field \"consentSeconds\""},
    AdRulesCase{"unit fill rate above one",
                R"("units": [{"adUnitId": "a"}, {"adUnitId": "b", "fillRate": 2}])",
                "field \"units[1].fillRate\""},
    AdRulesCase{"unit fill rate below zero other than unset",
                R"("units": [{"adUnitId": "a", "fillRate": -0.5}])", "field \"units[0].fillRate\""},
    AdRulesCase{"unit negative countdown", R"("units": [{"adUnitId": "a", "countdownSeconds": -2}])",
                "field \"units[0].countdownSeconds\""},
    AdRulesCase{"unknown error code", R"("units": [{"adUnitId": "a", "errorCode": 42}])",
                "field \"units[0].errorCode\""},
    AdRulesCase{
        "the edges of the ranges",
        R"("fillRate": 0, "timeoutSeconds": 0, "units": [{"adUnitId": "a", "fillRate": 1, "errorCode": 7}])",
        ""},
    AdRulesCase{
        "unit rules left unset",
        R"("units": [{"adUnitId": "a", "fillRate": -1, "latencySeconds": -1, "countdownSeconds": -1, "errorCode": -1}])",
        ""},
};
// The cases hold std::string members and are built during static initialisation, so the array must
// stay above this line to be ready when ValuesIn reads it.
INSTANTIATE_TEST_SUITE_P(ContentCheck, AdRules, ::testing::ValuesIn(kAdRulesCases), testing::NameOfCase());

// What sits in a file's place decides nothing: a folder named like a JSON file is an
// error of that name in the check, as it is when the game reads it.
struct FolderCase {
    const char* name;
    // Relative to the content folder, with forward slashes; the expected error begins with exactly
    // this text.
    const char* folder;
};

class FolderInPlaceOfAJsonFile : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override { registerGameClasses(); }
};

TEST_P(FolderInPlaceOfAJsonFile, IsAnErrorOfThatName) {
    const std::string folder = GetParam().folder;
    TempContent content;
    writeStartableContent(content);
    // Writing a file below the path turns the path itself into a folder. The text file in it must
    // cause no error of its own, since just one line is expected.
    content.write(folder + "/inside.txt", "not an asset");
    Engine engine(quietConfig(content.dir()));
    std::vector<std::string> errors = checkContent(engine);
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    // Compared in full rather than by fragments: the path, a colon and the reason.
    EXPECT_EQ(errors[0], folder + ": is a folder, not a file");
    // Neither case supplies a file that defines this asset, so null is right for both folder
    // names.
    EXPECT_EQ(engine.assets().loadAny("LocalAdNetworkSettings"), nullptr);
    EXPECT_TRUE(engine.log().contains(errors[0])) << "the game did not report the folder";
}

INSTANTIATE_TEST_SUITE_P(ContentCheck, FolderInPlaceOfAJsonFile,
                         ::testing::Values(FolderCase{"known asset", "assets/local_ad_network.json"},
                                           FolderCase{"unknown asset", "assets/foo.json"}),
                         testing::NameOfCase());

// Every line names the file and the entry it is about, for a scene list as for a scene.
struct SceneListCase {
    const char* name;
    std::string sceneList;
    // Fragments that every reported line must contain, not one entry for each line.
    std::vector<std::string> expected;
};

class SceneListFaults : public ::testing::TestWithParam<SceneListCase> {
protected:
    void SetUp() override { registerGameClasses(); }
};

TEST_P(SceneListFaults, NameTheEntry) {
    const SceneListCase& c = GetParam();
    TempContent content;
    writeStartableContent(content);
    // Replaces the sound list just written; the scene and the registry asset stay valid.
    content.write("build.json", c.sceneList);
    Engine engine(quietConfig(content.dir()));
    std::vector<std::string> errors = checkContent(engine);
    // Without this, a check that found nothing would pass, because the loop below would have no
    // lines to test.
    ASSERT_FALSE(errors.empty());
    // The number of lines is left open: one fault may be reported more than once as long as each
    // line names the file and the entry.
    for (auto& e : errors) EXPECT_TRUE(lineHasAll(e, c.expected)) << e;
}

// Entries are counted from 0, so Barn, the second scene, is "entry 1". A repeated name has to
// point at both places, "entries 0 and 1", even though the two entries use the same file.
INSTANTIATE_TEST_SUITE_P(
    ContentCheck, SceneListFaults,
    ::testing::Values(
        SceneListCase{
            "empty file",
            R"({"scenes": [{"name": "Farm", "file": "scenes/farm.json"}, {"name": "Barn", "file": ""}]})",
            {"build.json: ", "entry 1", "\"file\""}},
        SceneListCase{"empty name",
                      R"({"scenes": [{"name": "", "file": "scenes/farm.json"}]})",
                      {"build.json: ", "entry 0", "\"name\""}},
        SceneListCase{
            "name twice",
            R"({"scenes": [{"name": "Farm", "file": "scenes/farm.json"}, {"name": "Farm", "file": "scenes/farm.json"}]})",
            {"build.json: ", "\"Farm\" used twice", "entries 0 and 1"}}),
    testing::NameOfCase());

}  // namespace
}  // namespace furrow
