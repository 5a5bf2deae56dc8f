// The tests' throw-away folders: one of its own per test and per helper, even in a
// table whose case names hold slashes, and nothing left behind.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_engine.h"

namespace furrow::testing {
namespace {

namespace fs = std::filesystem;

class TempFolderInATable : public ::testing::TestWithParam<int> {};

TEST_P(TempFolderInATable, IsOneFolderInTheTemporaryDirectoryAndGoneWithItsHelper) {
    fs::path made;
    {
        TempFolder folder("furrow-folder-");
        made = folder.path();
        EXPECT_TRUE(fs::is_directory(made));
        EXPECT_TRUE(fs::is_empty(made));
        EXPECT_EQ(made.parent_path(), fs::temp_directory_path());
        fs::create_directories(folder / "data/inner");
        std::ofstream(folder / "data/inner/save.db") << "kept until the end";
    }
    EXPECT_FALSE(fs::exists(made));
}

TEST_P(TempFolderInATable, TwoHelpersInOneTestNeverShareAFolder) {
    TempFolder a("furrow-folder-"), b("furrow-folder-");
    EXPECT_NE(a.path(), b.path());
}

INSTANTIATE_TEST_SUITE_P(Cases, TempFolderInATable, ::testing::Values(1, 2));

// The engine fixture over a throw-away folder, in a table: its folder sits directly in
// the temporary directory too, so removing it leaves no parent behind.
class TempEngineInATable : public TempEngineTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { startEngine("furrow-engine-"); }
};

TEST_P(TempEngineInATable, KeepsItsContentAndDataInOneFolderOfItsOwn) {
    EXPECT_EQ(root_.parent_path(), fs::temp_directory_path());
    EXPECT_TRUE(fs::is_directory(root_ / "content"));
    EXPECT_EQ(engine().config().contentDir, root_ / "content");
    EXPECT_EQ(engine().config().dataDir, root_ / "data");
}

INSTANTIATE_TEST_SUITE_P(Cases, TempEngineInATable, ::testing::Values(1, 2));

}  // namespace
}  // namespace furrow::testing
