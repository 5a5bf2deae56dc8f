// Frame-time figures of --report runs.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace furrow::desktop
