// Which content folder a game started without --content uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../support/temp_engine.h"
#include "app/runner/options.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Pins the order in which content folders are tried for a given program path: the installed share
// folder, the folder beside the program, the build's source content, then the working folder. Each
// fixture test starts from a temporary root with only bin/furrow in it and adds the folders it
// needs; a folder without build.json is passed over.
class ContentDirTest : public ::testing::Test {
protected:
    ContentDirTest() {
        fs::create_directories(root_ / "bin");
        std::ofstream(root_ / "bin" / "furrow") << "";
    }
    void makeContent(const fs::path& dir) {
        fs::create_directories(dir);
        std::ofstream(dir / "build.json") << "{}";
    }
    fs::path exe() const { return root_ / "bin" / "furrow"; }
    testing::TempFolder folder_{"furrow-content-dir-"};
    // Refers into folder_, so it must stay declared after it: members are initialised in order of
    // declaration.
    const fs::path& root_ = folder_.path();
};

TEST_F(ContentDirTest, AnInstalledGameUsesTheShareFolderBesideItsBinFolder) {
    makeContent(root_ / "share" / "furrow" / "content");
    // Both candidates are valid, so only their order decides.
    makeContent(root_ / "bin" / "content");
    EXPECT_EQ(firstContentDir(contentSearchPath(exe())), root_ / "share" / "furrow" / "content");
}

TEST_F(ContentDirTest, AContentFolderNextToTheProgramComesNext) {
    makeContent(root_ / "bin" / "content");
    fs::create_directories(root_ / "share" / "furrow" / "content");  // no build list: not content
    EXPECT_EQ(firstContentDir(contentSearchPath(exe())), root_ / "bin" / "content");
}

TEST_F(ContentDirTest, WithNothingBesideItTheBuildsOwnSourceContentIsUsed) {
    auto found = firstContentDir(contentSearchPath(exe()));
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(fs::equivalent(*found, testing::gameContentDir()));
}

TEST_F(ContentDirTest, TheWorkingFolderIsTheLastResort) {
    auto path = contentSearchPath(exe());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), fs::path("content"));
    // The first folder does not exist and the second has no build.json, so neither is chosen.
    EXPECT_EQ(firstContentDir({root_ / "nothing", root_ / "bin"}), std::nullopt);
}

TEST(ExecutablePath, NamesThisTestProgram) {
    fs::path self = executablePath();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::is_regular_file(self));
    EXPECT_EQ(self.filename(), "furrow_tests");
}

}  // namespace
}  // namespace furrow
