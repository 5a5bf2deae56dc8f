/*
 * Turns recorded frame times and renderer costs into the text figures of a report. Each set of
 * values is sorted in a private copy, so callers keep their own order, and percentiles are picked
 * from the sorted values rather than interpolated. Times stay in seconds throughout and become
 * milliseconds only when they are printed. No frames gives zeros instead of an error.
 */
#include "app/desktop/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <utility>

namespace furrow::desktop {

FrameStats frameStats(std::vector<double> t) {
    FrameStats s;
    s.frames = t.size();
    if (t.empty()) return s;
    std::sort(t.begin(), t.end());
    // Needs t sorted and not empty. The rank counts from 1, hence the final minus 1: with 10
    // frames, rank(0.5) is t[4], while rank(0.95) rounds 9.5 up to 10 and gives t[9], the worst
    // frame.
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

namespace furrow::desktop {

namespace {
// The caller names T and the compiler deduces F. Each figure is sorted by itself, so medians may
// come from different frames: the world and interface medians need not add up to the median of all
// vertices.
template <class T, class F>
std::pair<T, T> medianAndMax(const std::vector<RendererFrame>& frames, F value) {
    std::vector<T> v;
    v.reserve(frames.size());
    for (const RendererFrame& f : frames) v.push_back(value(f));
    // v.back() needs at least one value, so no frames returns two zeros here.
    if (v.empty()) return {T{}, T{}};
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(std::ceil(0.5 * static_cast<double>(v.size())));
    return {v[std::clamp<std::size_t>(i, 1, v.size()) - 1], v.back()};
}
}  // namespace

std::vector<std::string> describe(const std::vector<RendererFrame>& frames) {
    auto cpu = medianAndMax<double>(frames, [](const RendererFrame& f) { return f.cpuSeconds; });
    auto wall = medianAndMax<double>(frames, [](const RendererFrame& f) { return f.wallSeconds; });
    auto own = medianAndMax<double>(frames, [](const RendererFrame& f) { return f.ownSeconds(); });
    auto driver = medianAndMax<double>(frames, [](const RendererFrame& f) { return f.driverSeconds; });
    auto calls = medianAndMax<int>(
        frames, [](const RendererFrame& f) { return f.world.drawCalls + f.interface.drawCalls; });
    auto all = medianAndMax<std::size_t>(
        frames, [](const RendererFrame& f) { return f.world.vertices + f.interface.vertices; });
    auto world = medianAndMax<std::size_t>(frames, [](const RendererFrame& f) { return f.world.vertices; });
    auto ui = medianAndMax<std::size_t>(frames, [](const RendererFrame& f) { return f.interface.vertices; });
    auto bytes = medianAndMax<std::size_t>(
        frames, [](const RendererFrame& f) { return f.world.bytes + f.interface.bytes; });
    // Each line has its own buffer, and snprintf cuts a longer text short instead of writing past
    // the end.
    char buf[4][240];
    std::snprintf(
        buf[0], sizeof buf[0],
        "renderer CPU per frame: median %.2f ms, max %.2f ms (on the clock: median %.2f ms, max %.2f ms)",
        cpu.first * 1e3, cpu.second * 1e3, wall.first * 1e3, wall.second * 1e3);
    std::snprintf(
        buf[1], sizeof buf[1],
        "renderer own time per frame: median %.2f ms, max %.2f ms; GL driver time per frame: median "
        "%.2f ms, max %.2f ms (both on the clock)",
        own.first * 1e3, own.second * 1e3, driver.first * 1e3, driver.second * 1e3);
    std::snprintf(buf[2], sizeof buf[2], "draw calls per frame: median %d, max %d", calls.first,
                  calls.second);
    std::snprintf(
        buf[3], sizeof buf[3],
        "vertices sent per frame: median %zu, max %zu (world median %zu, max %zu; interface median %zu, "
        "max %zu); all data sent: median %.1f KB, max %.1f KB",
        all.first, all.second, world.first, world.second, ui.first, ui.second,
        static_cast<double>(bytes.first) / 1024, static_cast<double>(bytes.second) / 1024);
    return {buf[0], buf[1], buf[2], buf[3]};
}

}  // namespace furrow::desktop
