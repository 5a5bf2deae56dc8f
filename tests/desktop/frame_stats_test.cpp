// Frame-time figures of --report runs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/desktop/frame_stats.h"
#include "app/desktop/gl_timing.h"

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
    auto frame = [](double cpuMs, int calls, std::size_t world, std::size_t ui, double driverMs) {
        RendererFrame f;
        f.cpuSeconds = cpuMs * 1e-3;
        f.wallSeconds = 2 * cpuMs * 1e-3;
        f.driverSeconds = driverMs * 1e-3;
        f.world = {calls - 1, world, world * 20};
        f.interface = {1, ui, ui * 80};
        return f;
    };
    // Out of order: the median is the second smallest of three.
    // Own time on the clock: 10 - 1 = 9, 2 - 1.5 = 0.5, 4 - 3.5 = 0.5 ms.
    std::vector<RendererFrame> frames{frame(5, 10, 9000, 60, 1), frame(1, 3, 0, 50, 1.5),
                                      frame(2, 4, 0, 70, 3.5)};
    std::vector<std::string> lines = describe(frames);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("median 2.00 ms, max 5.00 ms"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("on the clock: median 4.00 ms, max 10.00 ms"), std::string::npos) << lines[0];
    // The own and driver figures take their medians apart: the frame with the most driver
    // time is not the one with the most own time.
    EXPECT_NE(lines[1].find("own time per frame: median 0.50 ms, max 9.00 ms"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[1].find("GL driver time per frame: median 1.50 ms, max 3.50 ms"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("median 4, max 10"), std::string::npos) << lines[2];
    // Each figure takes its own median: 70 vertices in all, none of them the world's.
    EXPECT_NE(lines[3].find("median 70, max 9060"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("world median 0, max 9000"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("interface median 60, max 70"), std::string::npos) << lines[3];
    EXPECT_EQ(describe(std::vector<RendererFrame>{}).size(), 4u);
}

TEST(FrameStatsTest, DriverTimeHoldsTheWholeOfEachTimedCallAndNothingElse) {
    using Clock = std::chrono::steady_clock;
    double before = glDriverSeconds();
    int runs = 0;
    double inside = 0;
    timedGl([&] {
        auto a = Clock::now();
        ++runs;
        inside = std::chrono::duration<double>(Clock::now() - a).count();
    });
    EXPECT_EQ(runs, 1);
    double added = glDriverSeconds() - before;
    EXPECT_GE(added, inside - 1e-12);  // a rounding of the running sum at most
    // Time outside a timed call is not the driver's.
    auto a = Clock::now();
    volatile double sink = 0;
    for (int i = 0; i < 100000; ++i) sink = sink + 1;
    double outside = std::chrono::duration<double>(Clock::now() - a).count();
    ASSERT_GT(outside, 0) << "the clock did not move outside the call";
    EXPECT_EQ(glDriverSeconds() - before, added);
}

TEST(FrameStatsTest, OwnTimeIsTheClockLessTheDriverAndNeverBelowZero) {
    RendererFrame f;
    f.wallSeconds = 0.004, f.driverSeconds = 0.003;
    EXPECT_NEAR(f.ownSeconds(), 0.001, 1e-12);
    f.driverSeconds = 0.005;  // rounding of the two clocks can put the driver's share over
    EXPECT_EQ(f.ownSeconds(), 0);
}

}  // namespace
}  // namespace furrow::desktop
