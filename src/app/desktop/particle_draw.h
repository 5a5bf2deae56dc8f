#pragma once
// Paints the particles of the running game's emitters: world particles seen
// through the view as camera-facing sprites, interface particles around the
// element their emitter sits on. Each goes into the interface batch, so all the
// particles of a layer cost one draw call.

#include <vector>

#include "app/desktop/math3d.h"
#include "app/desktop/scene_view.h"
#include "app/desktop/ui_paint.h"
#include "platform/fx/particle_emitter.h"
#include "platform/ui/layout.h"

namespace furrow::desktop {

// `screen` is the framebuffer in pixels (y up), `viewProjection` the main view's.
void drawWorldParticles(const ParticleEmitters& emitters, const ViewPose& pose, const Mat4& viewProjection,
                        const PixelRect& screen, UiPainter& painter);
// The particles of emitters on nodes[first, end) (one canvas), over that canvas.
void drawInterfaceParticles(const ParticleEmitters& emitters, const std::vector<UiNode>& nodes,
                            std::size_t first, std::size_t end, UiPainter& painter);

// One particle at `centre`, `half` pixels from its centre to its edge; `depth` places a
// world particle in the view's depth (-1 near to 1 far) so the world can hide it.
void paintParticle(UiPainter& painter, ParticleShape shape, Vec2 centre, float half, const Particle& p,
                   Color color, const PixelRect& clip, float depth = 0);

}  // namespace furrow::desktop
