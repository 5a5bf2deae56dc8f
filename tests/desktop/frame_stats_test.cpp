// Frame-time figures of --report runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/frame_stats.h"

namespace furrow::desktop {
namespace {

TEST(FrameStatsTest, MedianAndPercentileByNearestRank) {
    std::vector<double> t;
    for (int i = 20; i >= 1; --i) t.push_back(i * 0.001);  // 1..20 ms, out of order
    FrameStats s = frameStats(t);
    EXPECT_EQ(s.frames, 20u);
    EXPECT_DOUBLE_EQ(s.median, 0.010);
    EXPECT_DOUBLE_EQ(s.p95, 0.019);
    EXPECT_DOUBLE_EQ(s.worst, 0.020);
    EXPECT_NEAR(s.mean, 0.0105, 1e-12);
    EXPECT_EQ(frameStats({}).frames, 0u);
    EXPECT_DOUBLE_EQ(frameStats({0.004}).p95, 0.004);
}

TEST(FrameStatsTest, RendererLinesGiveMedianAndMaximumOfEachFigure) {
    auto frame = [](double cpuMs, int calls, std::size_t world, std::size_t ui) {
        RendererFrame f;
        f.cpuSeconds = cpuMs * 1e-3;
        f.wallSeconds = 2 * cpuMs * 1e-3;
        f.world = {calls - 1, world, world * 20};
        f.interface = {1, ui, ui * 80};
        return f;
    };
    // Out of order: the median is the second smallest of three.
    std::vector<RendererFrame> frames{frame(5, 10, 9000, 60), frame(1, 3, 0, 50), frame(2, 4, 0, 70)};
    std::vector<std::string> lines = describe(frames);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("median 2.00 ms, max 5.00 ms"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("on the clock: median 4.00 ms, max 10.00 ms"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("median 4, max 10"), std::string::npos) << lines[1];
    // Each figure takes its own median: 70 vertices in all, none of them the world's.
    EXPECT_NE(lines[2].find("median 70, max 9060"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("world median 0, max 9000"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("interface median 60, max 70"), std::string::npos) << lines[2];
    EXPECT_EQ(describe(std::vector<RendererFrame>{}).size(), 3u);
}

}  // namespace
}  // namespace furrow::desktop
