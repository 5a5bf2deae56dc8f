#include "app/desktop/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace furrow::desktop {

FrameStats frameStats(std::vector<double> t) {
    FrameStats s;
    s.frames = t.size();
    if (t.empty()) return s;
    std::sort(t.begin(), t.end());
    auto rank = [&](double q) {
        auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(t.size())));
        return t[std::clamp<std::size_t>(i, 1, t.size()) - 1];
    };
    s.median = rank(0.5);
    s.p95 = rank(0.95);
    s.mean = std::accumulate(t.begin(), t.end(), 0.0) / static_cast<double>(t.size());
    s.worst = t.back();
    return s;
}

std::string describe(const FrameStats& s) {
    char buf[200];
    std::snprintf(
        buf, sizeof buf,
        "%zu frames: median %.2f ms (%.0f fps), 95th percentile %.2f ms, mean %.2f ms, worst %.2f ms",
        s.frames, s.median * 1e3, s.median > 0 ? 1.0 / s.median : 0.0, s.p95 * 1e3, s.mean * 1e3,
        s.worst * 1e3);
    return buf;
}

}  // namespace furrow::desktop
