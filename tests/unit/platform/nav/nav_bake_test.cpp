// Baked navigation meshes: a mesh read back from the content folder answers exactly as
// the one Recast built, and a missing, stale or damaged file is built instead, with
// one log line and no crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "nav_test_support.h"

namespace furrow::navtest {
namespace {

namespace fs = std::filesystem;

// Bakes a mesh to a content folder, starts a new engine over the same folder and compares what it
// reads with what was built. The file name comes from a hash of the build inputs, so laying out
// the same field again leads to the same file, and changed geometry leads to another. makeEngine()
// stands for a restart: reports and paths needed afterwards are copied first. Asking hasMesh()
// brings the mesh up to date, so tests call it before they read lastBuild().
class NavBakeTest : public EngineTest {
protected:
    fs::path contentDir() const { return root_ / "content"; }

    // Builds the fenced field with Recast and writes its bake; returns the file.
    fs::path bakeFencedField() {
        fencedField();
        // While an output folder is set, a rebuild writes its mesh there. It is unset again below
        // so that later builds write nothing.
        nav().setBakeOutput(contentDir());
        EXPECT_TRUE(nav().rebuild());
        nav().setBakeOutput({});
        EXPECT_FALSE(nav().lastBuild().baked);
        EXPECT_EQ(nav().bakedFilesWritten().size(), 1u);
        // The hash must be read after the rebuild, since it belongs to the last build.
        return contentDir() / navBakeFileName(nav().lastBuild().inputsHash);
    }

    // Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
    // string, not an error.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read right after.
    static void write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// Start and end pairs. The first is also used alone by other tests, which expect a complete path
// from it, so it should keep its place.
const std::vector<std::pair<Vec3, Vec3>> kQueries{
    {{0, 0, -20}, {0, 0, 20}},  // around the fence's end
    {{-40, 0, -40}, {45, 0, 45}},
    {{0, 0, 20}, {-30, 0, 30}},  // into the closed pen around (-30, 0, 30): partial
    {{20, 0, -10}, {-45, 0, 10}},
};

TEST_F(NavBakeTest, BakedMeshAnswersLikeTheBuiltOne) {
    const fs::path file = bakeFencedField();
    ASSERT_TRUE(fs::is_regular_file(file));
    // A copy, because the engine that owns the report is replaced before the comparison.
    const NavBuildReport built = nav().lastBuild();
    std::vector<NavPath> builtPaths;
    for (auto [a, b] : kQueries) builtPaths.push_back(nav().findPath(a, b));

    // A restart of the game over the same content reads the bake.
    makeEngine();
    fencedField();
    ASSERT_TRUE(nav().hasMesh());
    const NavBuildReport& baked = nav().lastBuild();
    EXPECT_TRUE(baked.baked);
    EXPECT_TRUE(baked.bakeProblem.empty()) << baked.bakeProblem;
    EXPECT_EQ(baked.inputsHash, built.inputsHash);
    EXPECT_EQ(baked.tiles, built.tiles);
    EXPECT_EQ(baked.polygons, built.polygons);
    // Without this, two empty meshes would pass as equal.
    EXPECT_GT(baked.polygons, 0);
    for (std::size_t q = 0; q < kQueries.size(); ++q) {
        NavPath p = nav().findPath(kQueries[q].first, kQueries[q].second);
        EXPECT_EQ(p.status, builtPaths[q].status) << "query " << q;
        // Has to be an assertion: the loop below indexes both lists with the same i.
        ASSERT_EQ(p.corners.size(), builtPaths[q].corners.size()) << "query " << q;
        for (std::size_t i = 0; i < p.corners.size(); ++i) {
            EXPECT_FLOAT_EQ(p.corners[i].x, builtPaths[q].corners[i].x);
            EXPECT_FLOAT_EQ(p.corners[i].y, builtPaths[q].corners[i].y);
            EXPECT_FLOAT_EQ(p.corners[i].z, builtPaths[q].corners[i].z);
        }
    }
    EXPECT_EQ(countLogLines(engine(), "read from " + navBakeFileName(built.inputsHash)), 1);
}

TEST_F(NavBakeTest, MovedObstacleOrOtherSettingsLookForAnotherBake) {
    bakeFencedField();
    const std::uint64_t hash = nav().lastBuild().inputsHash;
    Object& gate = wall({40, 0, 20}, {4, 1.5f, 0.2f});
    ASSERT_TRUE(nav().hasMesh());
    const std::uint64_t withGate = nav().lastBuild().inputsHash;
    EXPECT_NE(withGate, hash);
    EXPECT_FALSE(nav().lastBuild().baked);
    gate.setPosition({41, 0.75f, 20});
    // Moving an object does not by itself make the mesh stale here, so the test says so; adding
    // the wall above needed no such call.
    nav().markDirty();
    ASSERT_TRUE(nav().hasMesh());
    EXPECT_NE(nav().lastBuild().inputsHash, withGate);
    gate.setActive(false);
    ASSERT_TRUE(nav().hasMesh());
    // With the gate inactive the inputs are those of the bare field again, so the old hash returns
    // and its file, still on disk, is used.
    EXPECT_EQ(nav().lastBuild().inputsHash, hash);
    EXPECT_TRUE(nav().lastBuild().baked);

    NavBuildSettings s = nav().settings();
    s.agentRadius = 0.7f;
    nav().setSettings(s);
    ASSERT_TRUE(nav().hasMesh());
    EXPECT_NE(nav().lastBuild().inputsHash, hash);
    EXPECT_FALSE(nav().lastBuild().baked);
    // The worker count does not change the mesh.
    s = nav().settings();
    // Puts the radius back to its first value, leaving the thread count as the only difference;
    // the equal hash shows that threads are not part of it.
    s.agentRadius = 0.5f;
    s.threads = 3;
    nav().setSettings(s);
    ASSERT_TRUE(nav().hasMesh());
    EXPECT_EQ(nav().lastBuild().inputsHash, hash);
}

// Each case spoils the baked file of the fenced field; the game must build the mesh itself.
struct Spoil {
    const char* name;
    std::function<void(const fs::path& file, const std::string& otherBake)> apply;
    // Text that must occur somewhere in the reported problem, not the whole message.
    const char* problem;
};

class UnsoundBake : public NavBakeTest, public ::testing::WithParamInterface<Spoil> {
public:
    // Static because the cases are listed when the suite is instantiated, before any fixture
    // object exists. Being a member, it also lets the lambdas call the protected read and write.
    static std::vector<Spoil> cases() {
        return {
            {"Missing", [](const fs::path& f, const std::string&) { fs::remove(f); }, "missing"},
            {"Truncated",
             [](const fs::path& f, const std::string&) {
                 std::string b = read(f);
                 write(f, b.substr(0, b.size() / 2));
             },
             "truncated"},
            {"HeaderOnly", [](const fs::path& f, const std::string&) { write(f, read(f).substr(0, 20)); },
             "not a baked navigation mesh"},
            {"Empty", [](const fs::path& f, const std::string&) { write(f, ""); },
             "not a baked navigation mesh"},
            {"AnotherMeshsBake", [](const fs::path& f, const std::string& other) { write(f, other); },
             "baked for other inputs"},
            {"FlippedByte",
             [](const fs::path& f, const std::string&) {
                 std::string b = read(f);
                 // XOR with a nonzero value always changes the byte (0x00 becomes 0x5a) while the
                 // size stays the same, so neither the length nor the header gives the damage
                 // away.
                 b[b.size() - 100] = static_cast<char>(b[b.size() - 100] ^ 0x5a);
                 write(f, b);
             },
             "checksum"},
            {"NewerFormat",
             [](const fs::path& f, const std::string&) {
                 std::string b = read(f);
                 // The format number sits at byte 8, as the expected "format 9" shows; the rest of
                 // the file is left as it was.
                 b[8] = 9;
                 write(f, b);
             },
             "format 9"},
            {"AFolder",
             [](const fs::path& f, const std::string&) {
                 // The file has to go first: a directory cannot be created under a name that a
                 // file already holds.
                 fs::remove(f);
                 fs::create_directories(f);
             },
             "navmesh/"},
        };
    }
};

TEST_P(UnsoundBake, IsBuiltInsteadWithOneLogLine) {
    // A bake of other geometry, to stand in under this mesh's name.
    ground({500, 0, 0}, {30, 1, 30});
    nav().setBakeOutput(contentDir());
    ASSERT_TRUE(nav().rebuild());
    const std::string otherBake = read(contentDir() / navBakeFileName(nav().lastBuild().inputsHash));
    nav().setBakeOutput({});

    const Spoil& c = GetParam();
    // A new engine drops the other ground, so the field is baked on its own and the helper's check
    // for exactly one written file holds.
    makeEngine();
    const fs::path file = bakeFencedField();
    const NavBuildReport built = nav().lastBuild();
    const NavPath builtPath = nav().findPath(kQueries[0].first, kQueries[0].second);
    // Spoiled before the last engine starts, because a bake that an engine has already read may be
    // reused without looking at the disk.
    c.apply(file, otherBake);

    makeEngine();
    fencedField();
    ASSERT_TRUE(nav().hasMesh());
    const NavBuildReport& r = nav().lastBuild();
    EXPECT_FALSE(r.baked);
    EXPECT_NE(r.bakeProblem.find(c.problem), std::string::npos) << r.bakeProblem;
    EXPECT_EQ(r.tiles, built.tiles);
    EXPECT_EQ(r.polygons, built.polygons);
    EXPECT_EQ(nav().findPath(kQueries[0].first, kQueries[0].second).corners.size(), builtPath.corners.size());
    EXPECT_EQ(countLogLines(engine(), "Navigation mesh:"), 1);
    EXPECT_EQ(countLogLines(engine(), "no baked mesh: " + navBakeFileName(built.inputsHash)), 1);
    // remove_all also clears the folder left by the AFolder case, and the error code version does
    // not throw if removal fails.
    std::error_code ec;
    fs::remove_all(file, ec);
}

INSTANTIATE_TEST_SUITE_P(NavBake, UnsoundBake, ::testing::ValuesIn(UnsoundBake::cases()),
                         [](const ::testing::TestParamInfo<Spoil>& test) {
                             return std::string(test.param.name);
                         });

// A scene loaded again with the same markers (a level retried, the content check going
// through a list) takes its mesh from the bake read before, not from the disk again;
// after a bake the disk is read afresh.
TEST_F(NavBakeTest, SameMarkersAgainReuseTheBakeReadBefore) {
    const fs::path file = bakeFencedField();
    const NavBuildReport built = nav().lastBuild();
    makeEngine();
    fencedField();
    ASSERT_TRUE(nav().hasMesh());
    ASSERT_TRUE(nav().lastBuild().baked) << nav().lastBuild().bakeProblem;
    // With the file gone, the rebuild below can only be marked as baked if the engine kept what it
    // read earlier.
    fs::remove(file);

    nav().markDirty();
    ASSERT_TRUE(nav().hasMesh());
    EXPECT_TRUE(nav().lastBuild().baked) << nav().lastBuild().bakeProblem;
    EXPECT_EQ(nav().lastBuild().polygons, built.polygons);
    EXPECT_EQ(nav().findPath(kQueries[0].first, kQueries[0].second).status, NavPathStatus::Complete);

    // Setting and unsetting the output is enough to forget the kept bake, even with no build in
    // between; the next build looks on disk and finds the file missing.
    nav().setBakeOutput(root_ / "elsewhere");
    nav().setBakeOutput({});
    ASSERT_TRUE(nav().hasMesh());
    EXPECT_FALSE(nav().lastBuild().baked);
    EXPECT_NE(nav().lastBuild().bakeProblem.find("missing"), std::string::npos)
        << nav().lastBuild().bakeProblem;
}

TEST_F(NavBakeTest, NoBakeIsSoughtWithoutSurfacesOrWhenTurnedOff) {
    wall({0, 0, 0}, {2, 2, 2});
    EXPECT_FALSE(nav().hasMesh());
    // With no surface to walk on there is nothing to hash, so the value stays 0 and no file is
    // looked for.
    EXPECT_EQ(nav().lastBuild().inputsHash, 0u);
    EXPECT_EQ(countLogLines(engine(), "baked"), 0);

    bakeFencedField();
    makeEngine();
    fencedField();
    // A matching bake is on disk at this point, so only this switch can account for the mesh being
    // built instead.
    nav().setUseBaked(false);
    ASSERT_TRUE(nav().hasMesh());
    EXPECT_FALSE(nav().lastBuild().baked);
}

}  // namespace
}  // namespace furrow::navtest
