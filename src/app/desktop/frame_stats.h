#pragma once
// Frame-time figures for --report runs, and what the renderer itself cost and sent.

#include <cstddef>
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

// What the GPU was given: draw calls, vertices and all bytes (vertices, indices, uniforms).
struct DrawCounts {
    int drawCalls = 0;
    std::size_t vertices = 0;
    std::size_t bytes = 0;
    DrawCounts& operator+=(const DrawCounts& o) {
        drawCalls += o.drawCalls, vertices += o.vertices, bytes += o.bytes;
        return *this;
    }
};

// One drawn frame as the renderer saw it.
struct RendererFrame {
    double cpuSeconds = 0;   // this thread's CPU time in the drawing code
    double wallSeconds = 0;  // the same stretch on the clock (waits for the driver included)
    // On the clock, inside the GL calls that carry the driver's work (see gl_timing.h).
    double driverSeconds = 0;
    // The renderer's own share: the stretch on the clock less the driver's.
    double ownSeconds() const { return wallSeconds > driverSeconds ? wallSeconds - driverSeconds : 0; }
    DrawCounts world, interface;
};

// The report's lines on the renderer: its CPU time in all, its own time and the GL driver's,
// draw calls and vertices sent per frame, each as median and maximum.
std::vector<std::string> describe(const std::vector<RendererFrame>& frames);

}  // namespace furrow::desktop
