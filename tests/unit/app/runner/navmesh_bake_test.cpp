// The bake of the scenes' navigation meshes and its check: a scene edited without a
// re-bake is reported, a baked file no scene uses is reported, and a fresh bake
// leaves nothing to report and is what the next load reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "../../support/temp_engine.h"
#include "app/runner/navmesh_bake.h"
#include "platform/nav/navigation.h"
#include "platform/platform_classes.h"
#include "platform/scene/scenes.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

class NavMeshBakeTest : public testing::TempEngineTest {
protected:
    void SetUp() override {
        registerPlatformClasses();
        startEngine("furrow-bake-");
        writeContent("build.json", R"({"scenes": [{"name": "Yard", "file": "yard.json"},
                                                  {"name": "Empty", "file": "empty.json"}]})");
        writeContent("empty.json", R"({"objects": []})");
        writeYard(0);
    }
    void writeYard(float barnX) {
        writeContent("yard.json", R"({"objects": [
            {"name": "Ground", "components": [{"type": "NavSurface", "fields": {"size": [60, 1, 60]}}]},
            {"name": "Barn", "position": [)" +
                                      std::to_string(barnX) + R"(, 2, 0],
             "components": [{"type": "NavObstacle", "fields": {"size": [10, 4, 10]}}]}]})");
    }
    void restart() {
        makeEngine();
        ASSERT_TRUE(engine().scenes().readBuildList());
    }
    std::vector<std::string> bake() {
        restart();
        std::ostringstream out;
        std::vector<std::string> errors;
        EXPECT_TRUE(bakeNavMeshes(engine(), out, errors)) << out.str();
        return errors;
    }
    std::vector<std::string> check() {
        restart();
        return checkNavMeshBake(engine());
    }
    std::size_t bakedFiles() const {
        std::size_t n = 0;
        for (auto& e : fs::directory_iterator(root_ / "content" / "navmesh"))
            n += e.path().extension() == ".bin";
        return n;
    }
};

TEST_F(NavMeshBakeTest, ContentWithoutBakesIsNotChecked) {
    EXPECT_TRUE(check().empty());
}

TEST_F(NavMeshBakeTest, FreshBakeIsCurrentAndRead) {
    EXPECT_TRUE(bake().empty());
    EXPECT_EQ(bakedFiles(), 1u);
    EXPECT_TRUE(check().empty());

    restart();
    ASSERT_TRUE(engine().scenes().loadNow(*engine().scenes().byName("Yard")));
    engine().runFrames(1);
    EXPECT_TRUE(navigationOf(engine()).lastBuild().baked);
}

TEST_F(NavMeshBakeTest, EditedSceneAndLeftOverFileAreReportedUntilRebaked) {
    EXPECT_TRUE(bake().empty());
    writeYard(12);
    std::vector<std::string> problems = check();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("scene Yard is not baked"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("missing"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("no scene or level uses"), std::string::npos) << problems[1];

    // The re-bake writes the new mesh and drops the old one.
    EXPECT_TRUE(bake().empty());
    EXPECT_EQ(bakedFiles(), 1u);
    EXPECT_TRUE(check().empty());
}

// A re-bake replaces each file whole (a game reading the content meanwhile sees the old
// mesh or the new, never half of one) and writes a linked file's target.
TEST_F(NavMeshBakeTest, ARebakeReplacesFilesWholeAndKeepsLinks) {
    EXPECT_TRUE(bake().empty());
    fs::path baked;
    for (auto& e : fs::directory_iterator(root_ / "content" / "navmesh")) baked = e.path();
    ASSERT_FALSE(baked.empty());
    // A second name for the same file: written into, it would change too.
    const fs::path other = root_ / "other-name.bin";
    fs::create_hard_link(baked, other);
    std::ofstream(other, std::ios::trunc) << "junk";
    EXPECT_TRUE(bake().empty());
    EXPECT_TRUE(check().empty());
    std::ifstream in(other);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(kept == "junk") << "the old file was written into: " << kept.size() << " bytes";

    // The file as a link to one elsewhere in the content folder.
    fs::create_directories(root_ / "content" / "shared");
    const fs::path target = root_ / "content" / "shared" / baked.filename();
    fs::rename(baked, target);
    fs::create_symlink("../shared" / baked.filename(), baked);
    std::ofstream(target, std::ios::trunc) << "junk";
    EXPECT_TRUE(bake().empty());
    EXPECT_TRUE(fs::is_symlink(baked));
    EXPECT_TRUE(check().empty());
    EXPECT_GT(fs::file_size(target), 4u);
}

}  // namespace
}  // namespace furrow
