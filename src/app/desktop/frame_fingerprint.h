#pragma once
// Tells a frame that would look exactly like the last one drawn, so a still
// screen costs a walk over the scene instead of a redraw. Everything that
// decides the picture goes in: the screen size, every mesh, the camera, the sun,
// the minimap's view and marks, and each interface drawing call.

#include <cstdint>
#include <vector>

#include "app/desktop/scene_view.h"
#include "app/desktop/ui_paint.h"
#include "platform/ui/layout.h"

namespace furrow {
struct ParticleEmitters;
}

namespace furrow::desktop {

class FrameFingerprint {
public:
    void add(float v);
    void add(std::uint64_t v);
    void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
    void add(Color c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(const PixelRect& r) { add(r.x), add(r.y), add(r.width), add(r.height); }
    void add(const ViewPose& p);
    void add(const SceneView& scene);
    void add(const ParticleEmitters& emitters);
    // The interface as `drawInterface` would paint it at `realTime`.
    void addInterface(const std::vector<UiNode>& nodes, double realTime, const InputField* editing,
                      const PixelRect& screen);
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

}  // namespace furrow::desktop
