// The navigation build with the engine's threads on and off (EngineConfig::useThreads):
// off, the calling thread builds every tile, and the mesh is the one the threaded
// build makes, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "nav_test_support.h"

namespace furrow::navtest {
namespace {

namespace fs = std::filesystem;

struct BuildMode {
    const char* label;
    bool engineThreads;  // EngineConfig::useThreads
    int threads;         // NavBuildSettings::threads
    int workers;         // what the build reports it used
};

class NavBuildThreads : public EngineTest, public ::testing::WithParamInterface<BuildMode> {
protected:
    struct Build {
        NavBuildReport report;
        std::string bytes;  // the mesh as its baked file
        std::vector<NavPath> paths;
    };
    // The fenced field built by a new engine in that mode, with the mesh written out.
    Build buildFencedField(bool engineThreads, int threads, const fs::path& out) {
        useThreads_ = engineThreads;
        makeEngine();
        fencedField();
        NavBuildSettings s = nav().settings();
        s.threads = threads;
        nav().setSettings(s);
        nav().setBakeOutput(out);
        Build b;
        EXPECT_TRUE(nav().rebuild());
        b.report = nav().lastBuild();
        std::ifstream in(out / navBakeFileName(b.report.inputsHash), std::ios::binary);
        b.bytes.assign(std::istreambuf_iterator<char>(in), {});
        for (Vec3 to : {Vec3{0, 0, 20}, Vec3{45, 0, 45}, kPenCenter})
            b.paths.push_back(nav().findPath({0, 0, -20}, to));
        return b;
    }
};

TEST_P(NavBuildThreads, BuildsTheMeshOfTheThreadedBuild) {
    const BuildMode& m = GetParam();
    const Build threaded = buildFencedField(true, 4, root_ / "threaded");
    ASSERT_GE(threaded.report.tiles, 4) << "enough tiles for four workers";
    ASSERT_EQ(threaded.report.threads, 4);
    ASSERT_FALSE(threaded.bytes.empty());

    const Build b = buildFencedField(m.engineThreads, m.threads, root_ / m.label);
    EXPECT_EQ(b.report.threads, m.workers);
    EXPECT_EQ(b.report.tiles, threaded.report.tiles);
    EXPECT_EQ(b.report.polygons, threaded.report.polygons);
    EXPECT_TRUE(b.bytes == threaded.bytes) << "the same mesh";
    ASSERT_EQ(b.paths.size(), threaded.paths.size());
    for (std::size_t i = 0; i < b.paths.size(); ++i) {
        EXPECT_EQ(b.paths[i].status, threaded.paths[i].status) << "path " << i;
        ASSERT_EQ(b.paths[i].corners.size(), threaded.paths[i].corners.size()) << "path " << i;
        for (std::size_t c = 0; c < b.paths[i].corners.size(); ++c) {
            EXPECT_FLOAT_EQ(b.paths[i].corners[c].x, threaded.paths[i].corners[c].x);
            EXPECT_FLOAT_EQ(b.paths[i].corners[c].z, threaded.paths[i].corners[c].z);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Nav, NavBuildThreads,
                         ::testing::Values(BuildMode{"threads_on_one_worker", true, 1, 1},
                                           BuildMode{"threads_on_two_workers", true, 2, 2},
                                           BuildMode{"threads_off_four_asked_for", false, 4, 1},
                                           BuildMode{"threads_off_one_per_core", false, 0, 1}),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace furrow::navtest
