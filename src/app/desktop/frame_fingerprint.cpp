/*
 * Reduces a frame's contents to one 64-bit number by feeding values, in a fixed order, into a
 * running hash. The overloads for poses, scenes and particles break down into floats and integers,
 * which end up in the byte loop of add(std::uint64_t). The interface is hashed by running the real
 * drawing code against a painter that records its calls. The hash is never reset, so each frame
 * needs a fresh FrameFingerprint.
 */
#include "app/desktop/frame_fingerprint.h"

#include <cstring>

#include "app/desktop/ui_draw.h"
#include "platform/fx/particle_emitter.h"

namespace furrow::desktop {

namespace {
// Paints nothing: folds every call into the fingerprint.
class HashingPainter : public UiPainter {
public:
    explicit HashingPainter(FrameFingerprint& f) : f_(f) {}
    void shape(const PixelRect& r, Color c, const ShapeStyle& s, const PixelRect& clip) override {
        // A different number opens each kind of call, so a shape and a line with like values do
        // not hash alike. The explicit type is needed because a plain int would be ambiguous
        // between the float and integer overloads.
        f_.add(std::uint64_t{1});
        f_.add(r), f_.add(c), f_.add(clip);
        f_.add(s.ellipse ? 1.f : 0.f), f_.add(s.cornerRadius), f_.add(s.ring), f_.add(s.radialFill);
        f_.add(static_cast<std::uint64_t>(s.look)), f_.add(s.rotation);
    }
    void line(Vec2 a, Vec2 b, float width, Color c, const PixelRect& clip) override {
        f_.add(std::uint64_t{2});
        f_.add(a.x), f_.add(a.y), f_.add(b.x), f_.add(b.y), f_.add(width), f_.add(c), f_.add(clip);
    }
    void text(const PixelRect& r, const std::string& text, Color c, float pixelSize, TextAlign align,
              const PixelRect& clip) override {
        f_.add(std::uint64_t{3});
        f_.add(r), f_.add(c), f_.add(pixelSize), f_.add(clip);
        f_.add(static_cast<std::uint64_t>(align));
        // The length goes in ahead of the bytes, so it is part of the hash where one text ends and
        // the next value begins.
        f_.add(static_cast<std::uint64_t>(text.size()));
        for (unsigned char ch : text) f_.add(std::uint64_t{ch});
    }
    // Only where the caret goes depends on it, and the text itself is already counted.
    float textWidth(const std::string& text, float pixelSize) override {
        return static_cast<float>(text.size()) * pixelSize;
    }

private:
    FrameFingerprint& f_;
};
}  // namespace

void FrameFingerprint::add(std::uint64_t v) {
    // Each byte is xored in and then multiplied, so order matters. Taking the low byte first by
    // shifting gives the same result on any byte order.
    for (int i = 0; i < 8; ++i) value_ = (value_ ^ ((v >> (8 * i)) & 0xffu)) * 1099511628211ull;
}

// Hashes the exact bits, so the smallest change counts, and 0.0 and -0.0 differ although they
// compare equal.
void FrameFingerprint::add(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    add(std::uint64_t{bits});
}

void FrameFingerprint::add(const ViewPose& p) {
    add(p.eye);
    add(p.rotation.x), add(p.rotation.y), add(p.rotation.z), add(p.rotation.w);
    add(p.fieldOfView), add(p.nearClip), add(p.farClip), add(p.orthographicSize);
}

void FrameFingerprint::add(const SceneView& s) {
    for (std::size_t shape = 0; shape < s.shapes.size(); ++shape) {
        // The count marks where each shape's list ends, so the same mesh under another shape gives
        // another hash.
        add(static_cast<std::uint64_t>(s.shapes[shape].size()));
        for (const MeshInstance& m : s.shapes[shape]) {
            add(m.position);
            add(m.rotation.x), add(m.rotation.y), add(m.rotation.z), add(m.rotation.w);
            add(m.scale), add(m.stretch), add(m.color);
            add(m.castsShadow ? 1.f : 0.f);
        }
    }
    // The flag goes in even when there is no camera, so its absence is hashed too.
    add(s.camera.has_value() ? 1.f : 0.f);
    if (s.camera) add(*s.camera);
    add(s.sun.direction), add(s.sun.color), add(s.sun.intensity), add(s.sun.ambient);
    add(s.minimap.has_value() ? 1.f : 0.f);
    if (s.minimap) {
        add(s.minimap->pose);
        add(s.minimap->player.has_value() ? 1.f : 0.f);
        if (s.minimap->player) add(*s.minimap->player);
        add(s.minimap->playerForward);
        add(static_cast<std::uint64_t>(s.minimap->route.size()));
        for (Vec3 p : s.minimap->route) add(p);
    }
}

void FrameFingerprint::add(const ParticleEmitters& emitters) {
    for (const ParticleEmitter* e : emitters.live) {
        add(static_cast<std::uint64_t>(e->particles().size()));
        for (const Particle& p : e->particles()) add(p.position), add(p.age), add(p.angle);
    }
}

void FrameFingerprint::addInterface(const std::vector<UiNode>& nodes, double realTime,
                                    const InputField* editing, const PixelRect& screen) {
    // Going through drawInterface keeps the hash in step with what is painted, including anything
    // that depends on `realTime`.
    HashingPainter painter(*this);
    drawInterface(nodes, painter, realTime, editing, screen);
}

}  // namespace furrow::desktop
