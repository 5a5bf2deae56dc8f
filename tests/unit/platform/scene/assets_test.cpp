// Data assets loaded by name from content/assets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/platform_classes.h"
#include "platform/scene/assets.h"
#include "platform/scene/class_registry.h"
#include "scene_test_support.h"

namespace furrow {
namespace {

using namespace scenetest;

struct TestGearStep {
    int gear = 0;
    float topSpeed = 0;
    // The strings are the keys an asset file must use and the names that error paths print: a text
    // given for the second gear's number is reported as "gears[1].gear".
    static void describe(StructFields<TestGearStep>& f) {
        f.field("gear", &TestGearStep::gear).field("topSpeed", &TestGearStep::topSpeed);
    }
};

class TestTractorSpec : public Asset {
public:
    std::string model;
    float power = 0;
    int seats = 0;
    bool fourWheelDrive = false;
    Color paint;
    std::vector<std::string> implements;
    std::vector<TestGearStep> gears;

    // Each name pairs a key of the file's "fields" record with the member it fills. A key without
    // an entry is refused, as the UnknownField case shows with "horsepower", so a new member must
    // also be added here before a file can set it.
    static void describe(ClassBuilder<TestTractorSpec>& c) {
        c.field("model", &TestTractorSpec::model)
            .field("power", &TestTractorSpec::power)
            .field("seats", &TestTractorSpec::seats)
            .field("fourWheelDrive", &TestTractorSpec::fourWheelDrive)
            .field("paint", &TestTractorSpec::paint)
            .field("implements", &TestTractorSpec::implements)
            .field("gears", &TestTractorSpec::gears);
    }
};

// A second asset class, so that the tests can ask for an existing name under the wrong type.
class TestSeedSpec : public Asset {
public:
    std::string crop;
    int daysToHarvest = 0;
    static void describe(ClassBuilder<TestSeedSpec>& c) {
        c.field("crop", &TestSeedSpec::crop).field("daysToHarvest", &TestSeedSpec::daysToHarvest);
    }
};

// The lambda runs while namespace-scope variables are initialised, ahead of the tests, so both
// classes are in the global registry before an Engine looks up a "type". The bool only gives the
// call something to initialise, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = [] {
    registerPlatformClasses();
    auto& r = ClassRegistry::global();
    r.add<TestTractorSpec>("TestTractorSpec");
    r.add<TestSeedSpec>("TestSeedSpec");
    return true;
}();

const char* const kRedTractor = R"({"type": "TestTractorSpec", "name": "Red Tractor", "fields": {
  "model": "Furrow 90", "power": 88.5, "seats": 1, "fourWheelDrive": true, "paint": "#cc0000",
  "implements": ["plough", "seeder"],
  "gears": [{"gear": 1, "topSpeed": 6}, {"gear": 2, "topSpeed": 12.5}]}})";
const char* const kBlueTractor =
    R"({"type": "TestTractorSpec", "name": "Blue Tractor", "fields": {"power": 60}})";
const char* const kWheat =
    R"({"type": "TestSeedSpec", "name": "Wheat", "fields": {"crop": "wheat", "daysToHarvest": 3}})";

class AssetsTest : public ::testing::Test {
protected:
    // Only files are written here. The engine is left to start(), so a test can first add a broken
    // file, a folder or a link to the same assets folder.
    void SetUp() override {
        content.write("assets/red_tractor.json", kRedTractor);
        content.write("assets/blue_tractor.json", kBlueTractor);
        content.write("assets/wheat.json", kWheat);
        content.write("assets/notes.txt", "not an asset, not read");
    }
    // The fixture owns the engine. A second call would destroy the first one, so an Assets
    // reference taken from it must not be used afterwards.
    Engine& start() {
        engine = std::make_unique<Engine>(quietConfig(content.dir()));
        return *engine;
    }

    // Members are destroyed in reverse order, so the engine goes before the folder it was
    // configured with.
    TempContent content;
    std::unique_ptr<Engine> engine;
};

TEST_F(AssetsTest, LoadsTheNamedAssetWithItsFields) {
    Assets& assets = start().assets();
    auto* red = assets.load<TestTractorSpec>("Red Tractor");
    // ASSERT, not EXPECT: the checks below dereference the pointer, so the test has to stop here
    // on null.
    ASSERT_NE(red, nullptr) << errorLog(*engine);
    EXPECT_EQ(red->assetName(), "Red Tractor");
    EXPECT_EQ(red->model, "Furrow 90");
    EXPECT_FLOAT_EQ(red->power, 88.5f);
    EXPECT_EQ(red->seats, 1);
    EXPECT_TRUE(red->fourWheelDrive);
    // Hex cc is 204, and 204 / 255 = 0.8; the tolerance allows for float rounding.
    EXPECT_NEAR(red->paint.r, 204 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(red->paint.g, 0);
    EXPECT_EQ(red->implements, (std::vector<std::string>{"plough", "seeder"}));
    ASSERT_EQ(red->gears.size(), 2u);
    EXPECT_EQ(red->gears[1].gear, 2);
    EXPECT_FLOAT_EQ(red->gears[1].topSpeed, 12.5f);

    auto* blue = assets.load<TestTractorSpec>("Blue Tractor");
    ASSERT_NE(blue, nullptr);
    EXPECT_NE(blue, red);
    EXPECT_FLOAT_EQ(blue->power, 60);
    EXPECT_EQ(blue->model, "");  // fields not written keep their defaults
    // The stray notes.txt in the same folder must not leave an error line either.
    EXPECT_EQ(errorLog(*engine), "");
}

TEST_F(AssetsTest, AbsentNameOrOtherTypeGivesNothing) {
    Assets& assets = start().assets();
    EXPECT_EQ(assets.load<TestTractorSpec>("Green Tractor"), nullptr);
    EXPECT_EQ(assets.load<TestTractorSpec>(""), nullptr);
    EXPECT_EQ(assets.load<TestTractorSpec>("red tractor"), nullptr);  // names are exact
    // Wheat exists, but is not a tractor; asked for as seed it is found.
    EXPECT_EQ(assets.load<TestTractorSpec>("Wheat"), nullptr);
    auto* wheat = assets.load<TestSeedSpec>("Wheat");
    ASSERT_NE(wheat, nullptr);
    EXPECT_EQ(wheat->daysToHarvest, 3);
    // Asked again now that Wheat is loaded as a seed: the type has to be checked for an asset that
    // is already held as well as for one being loaded.
    EXPECT_EQ(assets.load<TestTractorSpec>("Wheat"), nullptr);
    EXPECT_EQ(assets.load<TestSeedSpec>("Red Tractor"), nullptr);
    EXPECT_EQ(errorLog(*engine), "");
}

TEST_F(AssetsTest, LoadedOnceAndTheSameOnLaterCalls) {
    Assets& assets = start().assets();
    auto* first = assets.load<TestTractorSpec>("Red Tractor");
    ASSERT_NE(first, nullptr);
    // Changing or removing the file afterwards does not reload it.
    content.write("assets/red_tractor.json",
                  R"({"type": "TestTractorSpec", "name": "Red Tractor", "fields": {"power": 1}})");
    // The same address shows that no second object was handed out. Had the file been read again
    // into this one, power would be 1, which the check for 88.5 below rules out.
    EXPECT_EQ(assets.load<TestTractorSpec>("Red Tractor"), first);
    std::filesystem::remove(content.dir() / "assets/red_tractor.json");
    EXPECT_EQ(assets.load<TestTractorSpec>("Red Tractor"), first);
    // loadAny takes no type, yet must hand back the same object as the typed call.
    EXPECT_EQ(assets.loadAny("Red Tractor"), first);
    EXPECT_FLOAT_EQ(first->power, 88.5f);
    EXPECT_TRUE(first->alive());
}

// A plain TEST, because the AssetsTest fixture would create the assets folder in SetUp.
TEST(AssetsFolder, MissingFolderGivesNothing) {
    TempContent content;
    Engine engine(quietConfig(content.dir()));
    EXPECT_EQ(engine.assets().load<TestTractorSpec>("Red Tractor"), nullptr);
    EXPECT_EQ(engine.assets().loadAny("Red Tractor"), nullptr);
}

struct BrokenAsset {
    const char* name;
    std::string text;  // assets/rusty.json
    // All of these must appear on one line of the error log, so that file, place and cause are
    // reported together.
    std::vector<std::string> fragments;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. The name alone is
// enough, since a case's text can run to ten thousand brackets.
void PrintTo(const BrokenAsset& c, std::ostream* os) {
    *os << c.name;
}

// AssetsTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class AssetsBroken : public AssetsTest, public ::testing::WithParamInterface<BrokenAsset> {};

TEST_P(AssetsBroken, GivesNothingAndAnErrorLine) {
    // Written before start(), next to the good files from SetUp, so that the engine finds them
    // together.
    content.write("assets/rusty.json", GetParam().text);
    Assets& assets = start().assets();
    EXPECT_EQ(assets.load<TestTractorSpec>("Rusty"), nullptr);
    EXPECT_TRUE(someLineHasAll(errorLog(*engine), GetParam().fragments)) << errorLog(*engine);
    // The good assets beside it still load.
    EXPECT_NE(assets.load<TestTractorSpec>("Red Tractor"), nullptr);
    // And the broken one stays refused when asked again.
    EXPECT_EQ(assets.load<TestTractorSpec>("Rusty"), nullptr);
}

// Builds the five fragments for an error in one field of the Rusty asset; with "power" the fourth
// one reads: field "power".
std::vector<std::string> rustyField(const std::string& field, const std::string& message) {
    return {"assets/rusty.json", "asset \"Rusty\"", "TestTractorSpec", "field \"" + field + "\"", message};
}

INSTANTIATE_TEST_SUITE_P(
    AssetsFiles, AssetsBroken,
    ::testing::Values(
        BrokenAsset{"InvalidJson",
                    R"({"type": "TestTractorSpec", "name": "Rusty", )",
                    {"assets/rusty.json", "not valid JSON"}},
        BrokenAsset{"WrongFieldType",
                    R"({"type": "TestTractorSpec", "name": "Rusty", "fields": {"power": "lots"}})",
                    rustyField("power", "expected a number, found a text")},
        BrokenAsset{"UnknownField",
                    R"({"type": "TestTractorSpec", "name": "Rusty", "fields": {"horsepower": 90}})",
                    rustyField("horsepower", "no such field in TestTractorSpec")},
        BrokenAsset{
            "ErrorInsideAList",
            R"({"type": "TestTractorSpec", "name": "Rusty", "fields": {"gears": [{"gear": 1}, {"gear": "2nd"}]}})",
            rustyField("gears[1].gear", "expected a whole number")},
        BrokenAsset{"UnknownType",
                    R"({"type": "TestCombine", "name": "Rusty"})",
                    {"assets/rusty.json", "asset \"Rusty\"", "unknown asset type \"TestCombine\""}},
        BrokenAsset{"ComponentClassIsNoAssetType",
                    R"({"type": "Text", "name": "Rusty"})",
                    {"assets/rusty.json", "unknown asset type \"Text\""}},
        BrokenAsset{"UnknownKey",
                    R"({"type": "TestTractorSpec", "name": "Rusty", "colour": "red"})",
                    {"assets/rusty.json", "asset \"Rusty\"", "unknown key \"colour\""}},
        BrokenAsset{"FieldsNotARecord",
                    R"({"type": "TestTractorSpec", "name": "Rusty", "fields": [1]})",
                    {"assets/rusty.json", "\"fields\" must be a record"}},
        // Each of these once aborted the game.
        BrokenAsset{"NameNotText",
                    R"({"type": "TestTractorSpec", "name": ["Rusty"]})",
                    {"assets/rusty.json", "\"name\" must be a text"}},
        BrokenAsset{"TypeNotText",
                    R"({"type": 7, "name": "Rusty"})",
                    {"assets/rusty.json", "\"type\" must be a text"}},
        BrokenAsset{"NumberTooLargeForADouble",
                    R"({"type": "TestTractorSpec", "name": "Rusty", "fields": {"power": 1e400}})",
                    {"assets/rusty.json", "not valid JSON", "number overflow"}},
        BrokenAsset{"NumberTooLargeForAFloat",
                    R"({"type": "TestTractorSpec", "name": "Rusty", "fields": {"power": -1e39}})",
                    rustyField("power", "the number -1e+39 is out of range")},
        BrokenAsset{"ValueNestedTooDeep",
                    "{\"type\": \"TestTractorSpec\", \"name\": \"Rusty\",\n\"fields\": {\"implements\": " +
                        std::string(5000, '[') + std::string(5000, ']') + "}}",
                    {"assets/rusty.json", "a value nested more than 128 levels deep at line 2"}}),
    [](const ::testing::TestParamInfo<BrokenAsset>& test) { return std::string(test.param.name); });

// The name ends in .json like a real asset, so the folder has to be told apart by its kind.
TEST_F(AssetsTest, AFolderNamedLikeAnAssetIsReportedAndPassedOver) {
    std::filesystem::create_directories(content.dir() / "assets/barn.json");
    Assets& assets = start().assets();
    // The lookup comes before the log is checked, so the test holds even if the folder is scanned
    // as late as the first request.
    EXPECT_EQ(assets.loadAny("Nothing"), nullptr);
    EXPECT_TRUE(engine->log().contains("assets/barn.json: is a folder, not a file")) << errorLog(*engine);
    EXPECT_NE(assets.load<TestTractorSpec>("Red Tractor"), nullptr);
    // check() hands back the errors of one path as a list. It is given the full path, yet the
    // message names the file relative to the content folder.
    std::vector<std::string> errors = assets.check(content.dir() / "assets/barn.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "assets/barn.json: is a folder, not a file");
}

TEST_F(AssetsTest, ALinkLeavingTheFolderIsNotRead) {
    // Reading /dev/zero has no end, so the link must be refused before its content is read.
    std::filesystem::create_symlink("/dev/zero", content.dir() / "assets/zero.json");
    TempContent outside;
    // A well-formed asset, so its place outside the folder is the one reason left to refuse it.
    outside.write("spec.json", R"({"type": "TestTractorSpec", "name": "Stray"})");
    std::filesystem::create_symlink(outside.dir() / "spec.json", content.dir() / "assets/stray.json");
    Assets& assets = start().assets();
    EXPECT_EQ(assets.loadAny("Stray"), nullptr);
    EXPECT_TRUE(engine->log().contains("assets/zero.json: is not inside the content folder"))
        << errorLog(*engine);
    EXPECT_TRUE(engine->log().contains("assets/stray.json: is not inside the content folder"))
        << errorLog(*engine);
}

}  // namespace
}  // namespace furrow
