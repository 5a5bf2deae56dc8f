/*
 * Draws a whole game frame into whatever framebuffer the caller has bound: shadow map, world,
 * world particles, minimap, then interface. The scene and the interface layout are gathered first,
 * and a fingerprint of them can show that nothing needs drawing. The shadow map and the minimap's
 * picture are kept between frames and redrawn only when needed. All passes choose their meshes
 * before the single upload, and drawing starts after it. Each drawn frame leaves its times and
 * counts in lastFrame_.
 */
#include "app/desktop/renderer.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "app/desktop/frame_fingerprint.h"
#include "app/desktop/gl_timing.h"
#include "app/desktop/particle_draw.h"
#include "app/desktop/render_quality.h"
#include "app/desktop/ui_draw.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/ui/layout.h"

#ifndef FURROW_FONT_DIR
// Used when the build sets no font folder of its own; init adds the file name.
#define FURROW_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace furrow::desktop {

namespace {
constexpr Color kMinimapGround{0.36f, 0.5f, 0.3f, 1};
constexpr int kMinimapRefresh = 3;  // frames between redraws of the map's picture
constexpr Color kRouteColour{1.0f, 0.82f, 0.25f, 1};

// The minimap's picture, pixel for pixel over the viewport it is drawn into.
const char* kMapVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(gl_VertexID % 2 == 0 ? -1.0 : 1.0, gl_VertexID < 2 ? -1.0 : 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
// Subtracting the viewport's corner turns a framebuffer position into a texel: with uOrigin (1060,
// 434), the pixel (1065, 440) reads texel (5, 6). No filtering or scaling takes place.
const char* kMapFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uMap;
uniform ivec2 uOrigin;
out vec4 outColor;
void main() { outColor = texelFetch(uMap, ivec2(gl_FragCoord.xy) - uOrigin, 0); }
)";

// CPU time of the calling thread only, so time spent asleep or in other threads does not count.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times the drawing code of one frame: this thread's CPU time and the clock's.
class CostTimer {
public:
    // Keeps the running totals at the start; stop subtracts them from the totals then. The CPU and
    // driver totals belong to a thread, so both calls must come from the same one.
    CostTimer() : cpu_(threadSeconds()), wall_(Clock::now()), driver_(glDriverSeconds()) {}
    void stop(RendererFrame& out) const {
        out.cpuSeconds = threadSeconds() - cpu_;
        out.wallSeconds = std::chrono::duration<double>(Clock::now() - wall_).count();
        out.driverSeconds = glDriverSeconds() - driver_;
    }

private:
    using Clock = std::chrono::steady_clock;
    double cpu_;
    Clock::time_point wall_;
    double driver_;
};
}  // namespace

// The result is in framebuffer pixels with y up, so the top offset is taken from the canvas
// height. For a 1280x720 canvas at scale 1 with its corner at 0, x is 1280 - 20 - 200 = 1060 and y
// is 720 - 86 - 200 = 434.
PixelRect minimapRect(const ScreenRect& safe) {
    CanvasFrame f = canvasFrame(1280, 720, safe);
    PixelRect c = f.canvas();
    // 200 units square, 20 from the right edge, clear of the 72-unit top bar.
    float size = 200, margin = 20, top = 72 + 14;
    return {f.screen.x + (c.width - margin - size) * f.scale, f.screen.y + (c.height - top - size) * f.scale,
            size * f.scale, size * f.scale};
}

Renderer::Renderer() = default;
// Names still 0, when no minimap was ever drawn, are ignored by GL. The context must still be
// current.
Renderer::~Renderer() {
    glDeleteFramebuffers(1, &mapFbo_);
    glDeleteTextures(1, &mapColour_);
    glDeleteRenderbuffers(1, &mapDepth_);
    glDeleteVertexArrays(1, &mapVao_);
}

bool Renderer::init(std::string& error) {
    std::string fontFile = std::string(FURROW_FONT_DIR) + "/DejaVuSans.ttf";
    if (!font_.load(fontFile)) {
        error = "cannot read the interface font " + fontFile + " (Debian package fonts-dejavu-core)";
        return false;
    }
    if (!mapCopy_.build(kMapVertex, kMapFragment, error)) return false;
    mapOriginAt_ = mapCopy_.uniform("uOrigin");
    // Holds no attributes: the map's vertex shader makes its corners from gl_VertexID alone.
    glGenVertexArrays(1, &mapVao_);
    return world_.init(error) && ui_.init(error);
}

// The timer starts before the scene is gathered and the interface laid out, so their cost counts
// as the renderer's too.
void Renderer::drawFrame(Engine& engine, int width, int height, const InputField* editing) {
    CostTimer timer;
    draw(engine, gatherScene(engine), layoutInterface(engine), width, height, editing);
    timer.stop(lastFrame_);
}

// Returns false without touching the framebuffer when the picture would be the same; lastFrame_
// then still describes the last frame drawn. Anything new that changes the picture must also go
// into the fingerprint, or its changes will not show.
bool Renderer::drawFrameIfChanged(Engine& engine, int width, int height, const InputField* editing) {
    CostTimer timer;
    SceneView scene = gatherScene(engine);
    std::vector<UiNode> nodes = layoutInterface(engine);
    PixelRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    FrameFingerprint f;
    f.add(static_cast<std::uint64_t>(width)), f.add(static_cast<std::uint64_t>(height));
    ScreenRect safe = engine.app().safeArea();
    f.add(PixelRect{safe.x, safe.y, safe.width, safe.height});
    f.add(static_cast<std::uint64_t>(engine.app().qualityLevel()));
    f.add(scene);
    f.addInterface(nodes, engine.time().realTime(), editing, screen);
    f.add(ParticleEmitters::of(engine));
    // A stale minimap forces drawing even when the fingerprint matches. Otherwise a scene that
    // stops right after a change would keep an outdated map, since the refresh waits for mapAge_
    // to grow with drawn frames.
    if (lastValid_ && !mapStale_ && f.value() == last_) return false;
    draw(engine, scene, nodes, width, height, editing);
    timer.stop(lastFrame_);
    last_ = f.value();
    lastValid_ = true;
    return true;
}

void Renderer::draw(Engine& engine, const SceneView& scene, const std::vector<UiNode>& nodes, int width,
                    int height, const InputField* editing) {
    drawn_ = scene.drawn;
    ViewPose pose = scene.camera ? *scene.camera : framingView(scene);
    RenderDetail detail = renderDetailFor(engine.app().qualityLevel());
    world_.setShadowMapSize(detail.shadowMapSize);
    // Only ever shortens the view: at quality level 2 a far clip of 1000 becomes 400, while one of
    // 300 stays.
    pose.farClip = std::min(pose.farClip, detail.drawDistance);
    Viewport full{0, 0, width, height};
    std::optional<PixelRect> map;
    if (scene.minimap) {
        PixelRect r = minimapRect(engine.app().safeArea());
        // A map under 8 pixels on a side is left out altogether.
        if (r.width >= 8 && r.height >= 8) map = r;
    }

    // Every pass picks its meshes first, so one upload serves them all.
    world_.beginFrame(scene, pose, full);
    Mat4 light = world_.shadowView(scene, pose);
    // A still sun over still casters leaves the shadow map as it was.
    bool redrawShadow = !world_.shadowMapCurrent(light);
    // The -1 is never used as a pass, because drawShadowMap runs under the same condition.
    int shadowPass = redrawShadow ? world_.addPass(PassKind::Shadow, light) : -1;
    int mainPass = world_.addPass(PassKind::Main, viewProjection(pose, full.aspect()));
    int mapPass = -1;
    bool redrawMap = false;
    if (map) {
        int w = static_cast<int>(std::lround(map->width)), h = static_cast<int>(std::lround(map->height));
        // Capped at the refresh interval, as only reaching it matters.
        mapAge_ = std::min(mapAge_ + 1, kMinimapRefresh);
        const ViewPose& mp = scene.minimap->pose;
        Mat4 mapView = viewProjection(mp, map->width / map->height);
        // Redrawn every few frames, and only when its view or something in the world changed.
        bool changed = mapView.m != mapViewProj_.m || world_.sceneVersion() != mapScene_;
        // A missing picture or a new size cannot wait and redraws at once. Otherwise a change
        // waits for the third frame: after a refresh the age goes 1, 2, 3, and the picture is
        // redrawn at 3.
        redrawMap =
            !mapValid_ || w != mapWidth_ || h != mapHeight_ || (mapAge_ >= kMinimapRefresh && changed);
        // Remembers a change that was held back, so drawFrameIfChanged keeps drawing until the map
        // has caught up.
        mapStale_ = changed && !redrawMap;
        if (redrawMap) {
            // What would cover less than two pixels of the map is left off it.
            float span = mp.orthographicSize > 0
                             ? 2 * mp.orthographicSize
                             : 2 * std::tan(mp.fieldOfView * 0.00872665f) * std::max(1.f, mp.eye.y);
            // Stored only on a redraw, so these always describe the picture in the texture and not
            // the current frame.
            mapViewProj_ = mapView;
            mapScene_ = world_.sceneVersion();
            mapPass = world_.addPass(PassKind::Minimap, mapViewProj_, span / map->height);
        }
    } else {
        // A map that comes back later is then redrawn at once, and a hidden one no longer forces
        // frames to be drawn.
        mapValid_ = false;
        mapStale_ = false;
    }
    // Has to follow the last addPass and precede the first draw.
    world_.upload();

    GLint target = 0;  // the shadow pass draws elsewhere; come back to the caller's framebuffer
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (redrawShadow) world_.drawShadowMap(shadowPass, light);
    timedGl([&] { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target)); });
    if (redrawMap) {
        refreshMinimap(scene, mapPass, static_cast<int>(std::lround(map->width)),
                       static_cast<int>(std::lround(map->height)));
        timedGl([&] { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target)); });
    }
    world_.draw(mainPass, scene, pose, full, true, {0.76f, 0.85f, 0.92f, 1});

    ui_.begin(width, height);
    PixelRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const ParticleEmitters& particles = ParticleEmitters::of(engine);
    if (!particles.live.empty()) {
        // In the world, hidden by what stands in front of them; under the minimap and the
        // interface.
        drawWorldParticles(particles, pose, viewProjection(pose, full.aspect()), screen, ui_);
        // Flushed before the minimap, whose quad is drawn immediately: particles still waiting in
        // the batch would land on top of it.
        ui_.flush(true);
    }
    mapDraws_ = 0;
    if (map) drawMinimap(scene, *map, static_cast<GLuint>(target));
    // Stays empty without particles. The lambda refers to locals of this call, so it must not be
    // kept beyond drawInterface.
    std::function<void(std::size_t, std::size_t)> canvasParticles;
    if (!particles.live.empty())
        canvasParticles = [&](std::size_t first, std::size_t end) {
            drawInterfaceParticles(particles, nodes, first, end, ui_);
        };
    drawInterface(nodes, ui_, engine.time().realTime(), editing, screen, canvasParticles);
    ui_.flush();
    lastFrame_.world = world_.counts();
    // The minimap's quad is drawn outside both world_ and ui_, so neither counts it. Its corners
    // come from the shader, so there are no vertices or bytes to add.
    lastFrame_.world.drawCalls += mapDraws_;
    lastFrame_.interface = ui_.counts();
}

// Redraws the kept picture, first making new storage if the size changed or none exists yet.
// Leaves mapFbo_ bound; the caller must bind its own framebuffer again.
void Renderer::refreshMinimap(const SceneView& scene, int pass, int w, int h) {
    if (w != mapWidth_ || h != mapHeight_ || !mapFbo_) {
        glDeleteFramebuffers(1, &mapFbo_);
        glDeleteTextures(1, &mapColour_);
        glDeleteRenderbuffers(1, &mapDepth_);
        glGenFramebuffers(1, &mapFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, mapFbo_);
        glGenTextures(1, &mapColour_);
        glBindTexture(GL_TEXTURE_2D, mapColour_);
        timedGl(
            [&] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr); });
        // The default minifying filter expects mipmaps, and without them this one-level texture
        // would be incomplete and unreadable.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mapColour_, 0);
        glGenRenderbuffers(1, &mapDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, mapDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mapDepth_);
        mapWidth_ = w;
        mapHeight_ = h;
    }
    timedGl([&] { glBindFramebuffer(GL_FRAMEBUFFER, mapFbo_); });
    world_.draw(pass, scene, scene.minimap->pose, Viewport{0, 0, w, h}, false, kMinimapGround);
    // If the framebuffer is incomplete, drawMinimap skips the map and the next frame tries again.
    mapValid_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    mapAge_ = 0;
}

void Renderer::drawMinimap(const SceneView& scene, const PixelRect& r, GLuint target) {
    if (!mapValid_) return;
    // The viewport and uOrigin must use the same rounded corner, or the picture would be shifted
    // against its texels.
    int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
    // The picture goes on as a quad in the frame's own drawing rather than a copy between
    // framebuffers, which would wait for the world view to be finished first.
    timedGl([&] { glBindFramebuffer(GL_FRAMEBUFFER, target); });
    // State left by earlier drawing could clip the quad, hide it or mix it with the world behind
    // it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glViewport(x, y, mapWidth_, mapHeight_);
    mapCopy_.use();
    glUniform2i(mapOriginAt_, x, y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mapColour_);
    glUniform1i(mapCopy_.uniform("uMap"), 0);
    glBindVertexArray(mapVao_);
    timedGl([] { glDrawArrays(GL_TRIANGLE_STRIP, 0, 4); });
    glBindVertexArray(0);
    ++mapDraws_;
    const MinimapView& m = *scene.minimap;
    // Marker and route use the picture's view, so they sit on it even between redraws.
    const Mat4& vpm = mapViewProj_;
    // Maps -1..1 onto the rectangle: with r.x 1060 and a width of 200, an n.x of 0.5 lands at 1060
    // + 0.75 * 200 = 1210.
    auto toScreen = [&](Vec3 p) {
        Vec3 n = vpm.project(p);
        return Vec2{r.x + (n.x * 0.5f + 0.5f) * r.width, r.y + (n.y * 0.5f + 0.5f) * r.height};
    };
    // Pixels per canvas unit, as the map is 200 units wide; marker, route and frame scale with it.
    float unit = r.width / 200.f;
    // Starting at 1 means a route of no points or one point draws nothing.
    for (std::size_t i = 1; i < m.route.size(); ++i)
        ui_.line(toScreen(m.route[i - 1]), toScreen(m.route[i]), 4 * unit, kRouteColour, r);
    if (m.player) {
        Vec2 at = toScreen(*m.player);
        // The dot's radius is 8 units, so a player outside the map's view is shown whole at its
        // edge.
        at.x = std::clamp(at.x, r.x + 8 * unit, r.x + r.width - 8 * unit);
        at.y = std::clamp(at.y, r.y + 8 * unit, r.y + r.height - 8 * unit);
        Vec2 ahead = toScreen(*m.player + m.playerForward.normalized() * 4.f);
        float dx = ahead.x - at.x - 0, dy = ahead.y - at.y;
        float len = std::sqrt(dx * dx + dy * dy);
        // Guards the division when both points fall on the same spot, as when looking straight
        // along the map's view. The pointer is 14 units long whatever the map's zoom, so 6 units
        // show beyond the dot drawn over it.
        if (len > 1e-3f)
            ui_.line(at, {at.x + dx / len * 14 * unit, at.y + dy / len * 14 * unit}, 4 * unit, {1, 1, 1, 1},
                     r);
        ShapeStyle dot;
        dot.ellipse = true;
        // White first, then the smaller red dot, which leaves a white rim 2.5 units wide.
        ui_.shape({at.x - 8 * unit, at.y - 8 * unit, 16 * unit, 16 * unit}, {1, 1, 1, 1}, dot, r);
        ui_.shape({at.x - 5.5f * unit, at.y - 5.5f * unit, 11 * unit, 11 * unit}, {0.9f, 0.2f, 0.15f, 1}, dot,
                  r);
    }
    // A frame around the map.
    float b = 3 * unit;
    Color edge{0.1f, 0.1f, 0.1f, 0.85f};
    // The frame lies outside r, so clipping to r as above would remove it.
    PixelRect all{0, 0, 1e6f, 1e6f};
    // The bottom and top strips include the corners and the side strips stop short of them. The
    // colour is translucent, so overlapping strips would show darker corners.
    ui_.shape({r.x - b, r.y - b, r.width + 2 * b, b}, edge, {}, all);
    ui_.shape({r.x - b, r.y + r.height, r.width + 2 * b, b}, edge, {}, all);
    ui_.shape({r.x - b, r.y, b, r.height}, edge, {}, all);
    ui_.shape({r.x + r.width, r.y, b, r.height}, edge, {}, all);
}

}  // namespace furrow::desktop
