#pragma once
// Time spent inside the GL calls that carry the driver's heavy work: draws, buffer and
// texture uploads, clears, blits, reads and framebuffer switches (which make a software
// driver finish what the last framebuffer had queued). A software GPU shades and rasterises
// inside these calls on our thread; on a phone the same work is the GPU's. Wrap each such
// call in timedGl; the renderer's own time is its total less this.

#include <chrono>

namespace furrow::desktop {

namespace gl_timing {
inline thread_local double driverSeconds = 0;
}

// Seconds on the clock this thread has spent inside timed GL calls so far.
inline double glDriverSeconds() {
    return gl_timing::driverSeconds;
}

template <class Call>
inline void timedGl(Call&& call) {
    auto start = std::chrono::steady_clock::now();
    call();
    gl_timing::driverSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace furrow::desktop
