/*
 * Turns live particles into shapes in the painter's batch. World particles are projected through
 * the view and sized by their depth, interface particles are offset from the centre of their
 * emitter's element, and both end in paintParticle, which picks the outline and applies the
 * flutter. The batch is not flushed here; that is left to the caller.
 */
#include "app/desktop/particle_draw.h"

#include <cmath>
#include <unordered_map>

#include "platform/core/object.h"

namespace furrow::desktop {

void paintParticle(UiPainter& painter, ParticleShape shape, Vec2 centre, float half, const Particle& p,
                   Color color, const PixelRect& clip, float depth) {
    // Skips what would hardly show: less than half a pixel across, or almost transparent.
    if (half < 0.25f || color.a <= 0.004f) return;
    ShapeStyle s;
    s.depth = depth;
    s.rotation = p.angle;
    float w = half, h = half;
    switch (shape) {
        case ParticleShape::Quad:
            break;
        case ParticleShape::Star:
            s.look = ShapeLook::Star;
            break;
        case ParticleShape::Puff:
            s.look = ShapeLook::Puff;
            s.rotation = 0;
            break;
        case ParticleShape::Coin: {
            float face = std::fabs(std::cos(p.flutter));
            // The disc narrows as it turns, and the floor of 0.12 keeps an edge-on coin visible.
            // With half = 10 and flutter at a quarter turn, w is 1.2, so the coin is 2.4 wide and
            // 20 high.
            w = half * std::max(0.12f, face);
            s.ellipse = true;
            s.rotation = 0;
            painter.shape({centre.x - w, centre.y - h, 2 * w, 2 * h}, color, s, clip);
            // The rim: a darker ring inside the disc, as the interface's coins have.
            ShapeStyle rim = s;
            rim.ring = 0.72f;
            Color dark{color.r * 0.78f, color.g * 0.78f, color.b * 0.78f, color.a};
            painter.shape({centre.x - w * 0.72f, centre.y - h * 0.72f, 1.44f * w, 1.44f * h}, dark, rim,
                          clip);
            // Disc and rim are both painted; the shared call at the end would cover the rim with a
            // second disc.
            return;
        }
        case ParticleShape::Confetti: {
            // A paper strip tumbling: it narrows as it turns edge-on and its face darkens.
            float face = std::fabs(std::cos(p.flutter));
            w = half * 0.55f * std::max(0.15f, face);
            h = half;
            // From 0.65 edge-on to 1 face-on; the alpha stays as it was.
            float shade = 0.65f + 0.35f * face;
            color = {color.r * shade, color.g * shade, color.b * shade, color.a};
            break;
        }
    }
    painter.shape({centre.x - w, centre.y - h, 2 * w, 2 * h}, color, s, clip);
}

void drawWorldParticles(const ParticleEmitters& emitters, const ViewPose& pose, const Mat4& vp,
                        const PixelRect& screen, UiPainter& painter) {
    Vec3 forward = pose.rotation * Vec3::forward();
    // Half the view's height at depth 1. On a 720-pixel screen with a 60 degree view, a metre at
    // depth 10 covers 360 / (10 * 0.577), about 62 pixels.
    float tanHalf = std::tan(pose.fieldOfView * 0.5f * 0.01745329f);
    for (const ParticleEmitter* e : emitters.live) {
        if (e->space != ParticleSpace::World || e->particles().empty()) continue;
        for (const Particle& p : e->particles()) {
            float depth = dot(p.position - pose.eye, forward);
            // Must come before project: at or behind the eye a perspective w is zero or negative,
            // and the point would land in a false place.
            if (depth <= pose.nearClip || depth >= pose.farClip) continue;
            Vec3 n = vp.project(p.position);
            // The margin beyond 1 keeps sprites whose centre is just off the screen while their
            // edge still shows.
            if (n.x < -1.2f || n.x > 1.2f || n.y < -1.2f || n.y > 1.2f) continue;
            // Metres to pixels at that depth (or the orthographic view's fixed scale).
            float perMetre = pose.orthographicSize > 0 ? screen.height * 0.5f / pose.orthographicSize
                                                       : screen.height * 0.5f / (depth * tanHalf);
            Vec2 at{screen.x + (n.x * 0.5f + 0.5f) * screen.width,
                    screen.y + (n.y * 0.5f + 0.5f) * screen.height};
            paintParticle(painter, e->shape, at, e->sizeOf(p) * 0.5f * perMetre, p, e->colorOf(p), screen,
                          n.z);
        }
    }
}

void drawInterfaceParticles(const ParticleEmitters& emitters, const std::vector<UiNode>& nodes,
                            std::size_t first, std::size_t end, UiPainter& painter) {
    // Filled at the first interface emitter with particles and shared by those after it. If an
    // object has several nodes in the range, emplace keeps the first.
    std::unordered_map<const Object*, const UiNode*> byObject;
    for (const ParticleEmitter* e : emitters.live) {
        if (e->space != ParticleSpace::Interface || e->particles().empty()) continue;
        if (byObject.empty())
            for (std::size_t i = first; i < end && i < nodes.size(); ++i)
                byObject.emplace(nodes[i].object, &nodes[i]);
        auto it = byObject.find(&e->object());
        if (it == byObject.end()) continue;  // its canvas is not on screen
        const UiNode& n = *it->second;
        Vec2 centre{n.rect.x + n.rect.width * 0.5f, n.rect.y + n.rect.height * 0.5f};
        // Particles fly out of their panel freely: the whole screen clips them.
        PixelRect all{-1e6f, -1e6f, 2e6f, 2e6f};
        for (const Particle& p : e->particles()) {
            // The offset scales on each axis, but the size follows the vertical scale alone, so a
            // sprite keeps its proportions.
            Vec2 at{centre.x + p.position.x * n.scale.x, centre.y + p.position.y * n.scale.y};
            paintParticle(painter, e->shape, at, e->sizeOf(p) * 0.5f * n.scale.y, p, e->colorOf(p), all);
        }
    }
}

}  // namespace furrow::desktop
