#pragma once
// Frame-time figures for --report runs.

#include <string>
#include <vector>

namespace furrow::desktop {

struct FrameStats {
    double median = 0, p95 = 0, mean = 0, worst = 0;  // seconds
    std::size_t frames = 0;
};

// Percentiles by the nearest rank.
FrameStats frameStats(std::vector<double> seconds);
std::string describe(const FrameStats& s);

}  // namespace furrow::desktop
