#include "app/desktop/world_renderer.h"

#include "app/desktop/gl_timing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

namespace furrow::desktop {

namespace {

constexpr float kShadowHalf = 45;  // metres covered around the view's focus
// Round shapes whose half width on screen is over these many pixels get the fine, medium and
// coarse mesh; smaller ones the tiny one. With 18, 10, 6 and 5 sides the outline then strays
// from the true curve by at most about a pixel.
constexpr float kFinePixels = 50, kMediumPixels = 16, kCoarsePixels = 4.5f;
constexpr float kMinPixels = 0.6f;     // half width under which the main view leaves a mesh out
constexpr float kBackdropRadius = 30;  // metres: ground, fields and roads, drawn after the rest
constexpr int kSlotVec4s = 5;          // three transform rows, inverse scale and stretch, colour
constexpr int kMaxSlotsPerBatch = 128;

constexpr GLuint kPos = 0, kNormal = 1, kColor = 2, kSlot = 2, kCap = 3;

// Still meshes arrive in world space with their colour; moving ones as the unit shape with a
// slot, whose transform, stretch and colour come from the slot uniforms.
const char* kPlaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
#ifdef MOVING
layout(location = 2) in float aSlot;
layout(location = 3) in float aCap;
uniform vec4 uSlots[SLOTS * 5];
#else
layout(location = 2) in vec4 aColor;
#endif
vec3 world;
vec3 normal;
vec4 colour;
void placeVertex() {
#ifdef MOVING
    int s = int(aSlot) * 5;
    vec4 r0 = uSlots[s], r1 = uSlots[s + 1], r2 = uSlots[s + 2], inv = uSlots[s + 3];
    vec4 local = vec4(aPos.x, aPos.y + aCap * inv.w, aPos.z, 1.0);
    world = vec3(dot(r0, local), dot(r1, local), dot(r2, local));
    // The inverse transpose of rotation times scale: rotation over scale.
    vec3 m = aNormal * inv.xyz * inv.xyz;
    normal = vec3(dot(r0.xyz, m), dot(r1.xyz, m), dot(r2.xyz, m));
    colour = uSlots[s + 4];
#else
    world = aPos;
    normal = aNormal;
    colour = aColor;
#endif
}
)";

// Light is worked out per vertex (every face of the flat-shaded shapes is flat anyway), so a
// pixel pays only for its shadow lookup and its fog: on a software rasteriser that is most of
// a frame's cost.
const char* kLitVertex = R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
out vec3 vFromEye;
out vec4 vAmbient;  // alpha in w
out vec3 vDirect;
out vec3 vLight;
void main() {
    placeVertex();
    vec3 n = normalize(normal);
    float direct = max(dot(n, -uLightDir), 0.0);
    vAmbient = vec4(colour.rgb * mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * uAmbient, colour.a);
    vDirect = colour.rgb * uLightColor * direct;
    vFromEye = world - uEye;
    // The sun's view is orthographic (w is 1): its map coordinates are linear in the world.
    vLight = (uLightViewProj * vec4(world, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vFromEye;
in vec4 vAmbient;
in vec3 vDirect;
in vec3 vLight;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uShadowOn;
uniform sampler2DShadow uShadow;
out vec4 outColor;
float lit() {
    // Outside the map (or before anything was drawn into it) everything is in the sun.
    vec3 off = abs(vLight - 0.5);
    if (uShadowOn < 0.5 || max(off.x, max(off.y, off.z)) >= 0.5) return 1.0;
    return texture(uShadow, vLight);
}
void main() {
    vec3 c = vAmbient.rgb;
    if (dot(vDirect, vec3(1.0)) > 0.0) c += vDirect * lit();
    float fog = smoothstep(uFogRange.x, uFogRange.y, length(vFromEye));
    outColor = vec4(mix(c, uFogColor, fog), vAmbient.a);
}
)";

const char* kDepthVertex = R"(
uniform mat4 uLightViewProj;
void main() {
    placeVertex();
    gl_Position = uLightViewProj * vec4(world, 1.0);
}
)";

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

std::string vertexSource(const char* body, bool moving, int slots) {
    std::string s = "#version 300 es\n";
    if (moving) s += "#define MOVING 1\n#define SLOTS " + std::to_string(slots) + "\n";
    return s + kPlaceVertex + body;
}

// The far plane's point under each pixel is linear across the screen before its divide, so
// the vertices work it out and each pixel only divides and normalises.
const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vFar = uInverseViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec4 vFar;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
out vec4 outColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uEye);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, pow(up, 0.6));
    // The sun's glow and disc: its cosine to the 8th and 256th power, by squaring.
    float s2 = max(dot(dir, -uSunDir), 0.0);
    s2 *= s2;
    float s8 = s2 * s2;
    s8 *= s8;
    float s256 = s8 * s8;
    s256 *= s256;
    s256 *= s256;
    s256 *= s256;
    s256 *= s256;
    c += vec3(1.0, 0.9, 0.7) * s256 * 0.8 + vec3(0.3, 0.25, 0.15) * s8 * 0.3;
    outColor = vec4(c, 1.0);
}
)";

// Sky and fog colours: the horizon haze is the fog, so far objects melt into the sky.
constexpr Vec3 kZenith{0.30f, 0.52f, 0.82f};
constexpr Vec3 kHorizon{0.76f, 0.85f, 0.92f};

void setVec3(GLint at, Vec3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}

}  // namespace

Mat4 viewProjection(const ViewPose& pose, float aspect) {
    float n = std::max(0.01f, pose.nearClip), f = std::max(n + 0.1f, pose.farClip);
    Mat4 proj = pose.orthographicSize > 0
                    ? Mat4::orthographic(pose.orthographicSize * aspect, pose.orthographicSize, n, f)
                    : Mat4::perspective(std::clamp(pose.fieldOfView, 1.f, 179.f), aspect, n, f);
    return proj * Mat4::view(pose.eye, pose.rotation);
}

Frustum::Frustum(const Mat4& m) {
    // Each plane is the last row plus or minus one of the first three.
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = i % 2 == 0 ? 1.f : -1.f;
        auto& p = planes_[static_cast<std::size_t>(i)];
        for (int c = 0; c < 4; ++c) p[static_cast<std::size_t>(c)] = m.at(3, c) + sign * m.at(row, c);
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len > 1e-12f)
            for (float& v : p) v /= len;
    }
}

bool Frustum::sees(Vec3 c, float r) const {
    for (auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

namespace {

int detailFor(float pixels) {
    auto d = pixels > kFinePixels     ? ShapeDetail::Fine
             : pixels > kMediumPixels ? ShapeDetail::Medium
             : pixels > kCoarsePixels ? ShapeDetail::Coarse
                                      : ShapeDetail::Tiny;
    return static_cast<int>(d);
}

std::int8_t packNormal(float v) {
    return static_cast<std::int8_t>(std::lround(std::clamp(v, -1.f, 1.f) * 127.f));
}
std::uint8_t packColour(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Whether a mesh looks exactly as it did: any change at all makes it a moving one.
bool sameLook(const MeshInstance& a, const MeshInstance& b) {
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale &&
           a.stretch == b.stretch && a.color == b.color && a.castsShadow == b.castsShadow;
}

bool isRound(int shape) {
    return shape != static_cast<int>(MeshShape::Box) && shape != static_cast<int>(MeshShape::Plane);
}

Vec3 safeInverse(Vec3 s) {
    auto safe = [](float v) { return std::fabs(v) < 1e-5f ? (v < 0 ? -1e-5f : 1e-5f) : v; };
    return {1 / safe(s.x), 1 / safe(s.y), 1 / safe(s.z)};
}

void setupVertexArray(GLuint& vao, GLuint& buffer, GLuint indexBuffer) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}

void attribute(GLuint at, GLint size, GLenum type, bool normalised, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, type, normalised ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
}

}  // namespace

WorldRenderer::~WorldRenderer() {
    GLuint bufs[4] = {still_.buffer, moving_.buffer, indexBuffer_, stillIndexBuffer_};
    glDeleteBuffers(4, bufs);
    GLuint vaos[3] = {still_.vao, moving_.vao, skyVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint tex[2] = {stillTex_, shadowTex_};
    glDeleteTextures(2, tex);
    GLuint fbos[2] = {stillFbo_, shadowFbo_};
    glDeleteFramebuffers(2, fbos);
}

namespace {
void makeDepthMap(GLuint& tex, GLuint& fbo, int size, bool& ok) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // One compare per pixel: a filtered compare reads and blends four texels, which costs a
    // software rasteriser a fifth of the frame for edges a few centimetres softer.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
}  // namespace

bool WorldRenderer::init(std::string& error) {
    // The slots of a batch share the vertex stage's uniforms with the view's matrices and light.
    GLint vectors = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vectors);
    slotsPerBatch_ = std::clamp((vectors - 48) / kSlotVec4s, 1, kMaxSlotsPerBatch);
    std::string litStill = vertexSource(kLitVertex, false, 0),
                litMoving = vertexSource(kLitVertex, true, slotsPerBatch_);
    std::string depthStill = vertexSource(kDepthVertex, false, 0),
                depthMoving = vertexSource(kDepthVertex, true, slotsPerBatch_);
    if (!lit_.build(litStill.c_str(), kLitFragment, error)) return false;
    if (!litMoving_.build(litMoving.c_str(), kLitFragment, error)) return false;
    if (!depth_.build(depthStill.c_str(), kDepthFragment, error)) return false;
    if (!depthMoving_.build(depthMoving.c_str(), kDepthFragment, error)) return false;
    if (!sky_.build(kSkyVertex, kSkyFragment, error)) return false;
    glGenVertexArrays(1, &skyVao_);
    for (int i = 0; i < kShapeCount * kShapeDetails; ++i)
        meshes_[static_cast<std::size_t>(i)] = buildShape(static_cast<MeshShape>(i / kShapeDetails),
                                                          static_cast<ShapeDetail>(i % kShapeDetails));
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &stillIndexBuffer_);

    setupVertexArray(still_.vao, still_.buffer, stillIndexBuffer_);
    auto stride = static_cast<GLsizei>(sizeof(StillVertex));
    attribute(kPos, 3, GL_FLOAT, false, stride, offsetof(StillVertex, x));
    attribute(kNormal, 3, GL_BYTE, true, stride, offsetof(StillVertex, nx));
    attribute(kColor, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(StillVertex, r));

    setupVertexArray(moving_.vao, moving_.buffer, indexBuffer_);
    stride = static_cast<GLsizei>(sizeof(MovingVertex));
    attribute(kPos, 3, GL_FLOAT, false, stride, offsetof(MovingVertex, x));
    attribute(kNormal, 3, GL_BYTE, true, stride, offsetof(MovingVertex, nx));
    attribute(kCap, 1, GL_BYTE, false, stride, offsetof(MovingVertex, cap));
    attribute(kSlot, 1, GL_UNSIGNED_BYTE, false, stride, offsetof(MovingVertex, slot));
    glBindVertexArray(0);

    shadowReady_ = true;
    makeDepthMap(stillTex_, stillFbo_, shadowSize_, shadowReady_);
    makeDepthMap(shadowTex_, shadowFbo_, shadowSize_, shadowReady_);
    return true;
}

void WorldRenderer::dropPlaced(Tracked& t) {
    std::size_t& dropped = t.moving ? moving_.dropped : still_.dropped;
    for (int d = 0; d < kShapeDetails; ++d) {
        auto& base = t.base[static_cast<std::size_t>(d)];
        if (base == kUnplaced) continue;
        dropped += meshes_[static_cast<std::size_t>(t.shape * kShapeDetails + d)].vertices.size();
        base = kUnplaced;
    }
}

void WorldRenderer::makeMoving(Tracked& t) {
    dropPlaced(t);
    t.moving = true;
    if (!freeSlots_.empty()) {
        t.slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        t.slot = slotCount_++;
    }
}

void WorldRenderer::makeStill(Tracked& t) {
    dropPlaced(t);
    t.moving = false;
    freeSlots_.push_back(t.slot);
}

void WorldRenderer::track(const SceneView& scene) {
    ++frame_;
    bool changed = false, castersChanged = false;
    objects_.clear();
    for (int shape = 0; shape < kShapeCount; ++shape) {
        for (const MeshInstance& m : scene.shapes[static_cast<std::size_t>(shape)]) {
            auto [it, added] = byKey_.try_emplace(m.key, 0);
            if (added) {
                std::uint32_t i = 0;
                if (!freeTracked_.empty()) {
                    i = freeTracked_.back();
                    freeTracked_.pop_back();
                    tracked_[i] = Tracked{};
                } else {
                    i = static_cast<std::uint32_t>(tracked_.size());
                    tracked_.emplace_back();
                }
                it->second = i;
                Tracked& t = tracked_[i];
                t.mesh = m;
                t.shape = shape;
                changed = true;
                castersChanged = castersChanged || m.castsShadow;
            }
            Tracked& t = tracked_[it->second];
            if (t.seen == frame_) continue;  // the same key twice: drawn once
            if (!added) {
                if (t.shape != shape) {
                    // Another shape under the same key: nothing placed for it fits.
                    if (t.moving) makeStill(t);
                    dropPlaced(t);
                    t.shape = shape;
                    t.mesh = m;
                    t.stillFor = 0;
                    changed = castersChanged = true;
                } else if (!sameLook(t.mesh, m)) {
                    if (!t.moving) {
                        makeMoving(t);
                        castersChanged = castersChanged || t.mesh.castsShadow || m.castsShadow;
                    }
                    t.mesh = m;
                    t.stillFor = 0;
                    changed = true;
                } else if (t.moving && ++t.stillFor >= kSettleFrames) {
                    makeStill(t);
                    castersChanged = castersChanged || m.castsShadow;
                }
            }
            t.seen = frame_;
            Placed p;
            p.tracked = it->second;
            objects_.push_back(p);
        }
    }
    // Meshes that left the scene.
    for (auto it = byKey_.begin(); it != byKey_.end();) {
        Tracked& t = tracked_[it->second];
        if (t.seen == frame_) {
            ++it;
            continue;
        }
        if (t.moving) makeStill(t);
        dropPlaced(t);
        changed = true;
        castersChanged = castersChanged || t.mesh.castsShadow;
        freeTracked_.push_back(it->second);
        it = byKey_.erase(it);
    }
    if (changed) ++sceneVersion_;
    if (castersChanged) ++stillCasters_;
}

void WorldRenderer::compact() {
    // Once over half a buffer holds vertices no mesh uses, it is laid out again from the
    // meshes that are left; they are placed anew as the passes ask for them.
    auto wasteful = [](std::size_t dropped, std::size_t size) {
        return dropped > 4096 && dropped * 2 > size;
    };
    bool still = wasteful(still_.dropped, still_.vertices.size());
    bool moving = wasteful(moving_.dropped, moving_.vertices.size());
    if (!still && !moving) return;
    for (auto& [key, i] : byKey_) {
        Tracked& t = tracked_[i];
        if (t.moving ? moving : still) t.base = {kUnplaced, kUnplaced, kUnplaced, kUnplaced};
    }
    if (still) still_.vertices.clear(), still_.sent = 0, still_.dropped = 0;
    if (moving) moving_.vertices.clear(), moving_.sent = 0, moving_.dropped = 0;
}

void WorldRenderer::beginFrame(const SceneView& scene, const ViewPose& pose, const Viewport& vp) {
    counts_ = {};
    indices_.clear();
    passes_.clear();
    track(scene);
    compact();
    // How many pixels one metre covers at one metre's distance (perspective) or anywhere
    // (orthographic): an object's size on screen picks its mesh.
    float height = static_cast<float>(std::max(1, vp.height));
    bool ortho = pose.orthographicSize > 0;
    float pixelsPerMetre =
        ortho ? 0.5f * height / pose.orthographicSize
              : 0.5f * height / std::tan(std::clamp(pose.fieldOfView, 1.f, 179.f) * 0.00872665f);
    Vec3 fwd = pose.rotation * Vec3::forward();
    eye_ = pose.eye;
    forward_ = fwd;
    stillCount_ = movingCount_ = 0;
    movingCasters_ = 0;
    slotData_.resize(static_cast<std::size_t>(slotCount_) * kSlotVec4s * 4);
    for (Placed& p : objects_) {
        Tracked& t = tracked_[p.tracked];
        const MeshInstance& m = t.mesh;
        float radius = 0.5f * m.scale.length() + m.stretch * std::fabs(m.scale.y);
        // Distance along the view direction: what lies to the side looks no smaller.
        float depth = std::max(dot(m.position - pose.eye, fwd) - radius, pose.nearClip);
        // The silhouette's half width (not the bounding sphere, which overstates it).
        float half = 0.5f * std::max({std::fabs(m.scale.x), std::fabs(m.scale.y), std::fabs(m.scale.z)}) +
                     m.stretch * std::fabs(m.scale.y);
        float pixels = ortho ? half * pixelsPerMetre : half * pixelsPerMetre / depth;
        p.position = m.position;
        p.radius = radius;
        p.pixels = pixels;
        p.half = half;
        p.round = isRound(t.shape);
        p.detail = p.round ? detailFor(pixels) : 0;
        p.seeThrough = m.color.a < 1;
        p.castsShadow = m.castsShadow;
        p.moving = t.moving;
        if (!t.moving) {
            ++stillCount_;
            continue;
        }
        ++movingCount_;
        if (m.castsShadow && !p.seeThrough) ++movingCasters_;
        // Rotation times scale, and where the mesh is, as three rows; then the inverse scale
        // (for normals) with the capsule stretch, and the colour.
        Vec3 ax = m.rotation * Vec3::right(), ay = m.rotation * Vec3::up(), az = m.rotation * Vec3::forward();
        Vec3 s = m.scale, inv = safeInverse(s);
        float* out = &slotData_[static_cast<std::size_t>(t.slot) * kSlotVec4s * 4];
        const float rows[kSlotVec4s * 4] = {ax.x * s.x, ay.x * s.y, az.x * s.z, m.position.x,  //
                                            ax.y * s.x, ay.y * s.y, az.y * s.z, m.position.y,  //
                                            ax.z * s.x, ay.z * s.y, az.z * s.z, m.position.z,  //
                                            inv.x,      inv.y,      inv.z,      m.stretch,     //
                                            m.color.r,  m.color.g,  m.color.b,  m.color.a};
        std::memcpy(out, rows, sizeof rows);
    }
}

void WorldRenderer::setShadowMapSize(int size) {
    if (size == shadowSize_ || size <= 0) return;
    shadowSize_ = size;
    for (GLuint tex : {stillTex_, shadowTex_}) {
        if (!tex) continue;
        glBindTexture(GL_TEXTURE_2D, tex);
        timedGl([&] {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                         GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        });
    }
    stillDrawn_ = false;  // the new textures hold nothing yet
    shadowCopied_ = false;
}

bool WorldRenderer::stillMapCurrent(const Mat4& lightViewProj) const {
    return stillDrawn_ && lightViewProj.m == stillLight_.m && stillCasters_ == stillMapCasters_;
}

bool WorldRenderer::shadowMapCurrent(const Mat4& lightViewProj) const {
    return shadowReady_ && stillMapCurrent(lightViewProj) && movingCasters_ == 0 && !movingShadow_ &&
           lightViewProj.m == lightViewProj_.m;
}

std::uint32_t WorldRenderer::place(Placed& p, int detail) {
    Tracked& t = tracked_[p.tracked];
    // Square shapes have one mesh; every level uses it.
    if (!p.round) detail = 0;
    auto& base = t.base[static_cast<std::size_t>(detail)];
    if (base != kUnplaced) return base;
    const ShapeMesh& mesh = meshes_[static_cast<std::size_t>(t.shape * kShapeDetails + detail)];
    if (t.moving) {
        base = static_cast<std::uint32_t>(moving_.vertices.size());
        MovingVertex w{};
        w.slot = static_cast<std::uint8_t>(t.slot % static_cast<std::uint32_t>(slotsPerBatch_));
        for (const ShapeVertex& v : mesh.vertices) {
            w.x = v.x, w.y = v.y, w.z = v.z;
            w.nx = packNormal(v.nx), w.ny = packNormal(v.ny), w.nz = packNormal(v.nz);
            w.cap = static_cast<std::int8_t>(std::lround(v.cap));
            moving_.vertices.push_back(w);
        }
        return base;
    }
    base = static_cast<std::uint32_t>(still_.vertices.size());
    const MeshInstance& m = t.mesh;
    // Rotation times scale for points; rotation over scale for normals.
    Vec3 ax = m.rotation * Vec3::right(), ay = m.rotation * Vec3::up(), az = m.rotation * Vec3::forward();
    Vec3 s = m.scale, inv = safeInverse(s);
    StillVertex w{};
    w.r = packColour(m.color.r), w.g = packColour(m.color.g), w.b = packColour(m.color.b),
    w.a = packColour(m.color.a);
    for (const ShapeVertex& v : mesh.vertices) {
        float y = v.y + v.cap * m.stretch;
        Vec3 p3 = m.position + ax * (v.x * s.x) + ay * (y * s.y) + az * (v.z * s.z);
        Vec3 n = (ax * (v.nx * inv.x) + ay * (v.ny * inv.y) + az * (v.nz * inv.z)).normalized();
        w.x = p3.x, w.y = p3.y, w.z = p3.z;
        w.nx = packNormal(n.x), w.ny = packNormal(n.y), w.nz = packNormal(n.z);
        still_.vertices.push_back(w);
    }
    return base;
}

int WorldRenderer::addPass(PassKind kind, const Mat4& vpm, float minRadius) {
    Frustum frustum(vpm);
    Pass pass;
    pass.kind = kind;
    bool shadow = kind == PassKind::Shadow;
    pass.redrawStill = shadow && !stillMapCurrent(vpm);
    int batches = static_cast<int>((slotCount_ + static_cast<std::uint32_t>(slotsPerBatch_) - 1) /
                                   static_cast<std::uint32_t>(slotsPerBatch_));
    float texelsPerMetre = static_cast<float>(shadowSize_) / (2 * kShadowHalf);
    // Opaque meshes first, then see-through ones, each as one range of the index list for
    // the still meshes and one for each batch of moving ones.
    for (int seeThrough = 0; seeThrough < 2; ++seeThrough) {
        order_.clear();
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const Placed& p = objects_[i];
            if (p.seeThrough != (seeThrough == 1)) continue;
            if (shadow && (!p.castsShadow || p.seeThrough || (!p.moving && !pass.redrawStill))) continue;
            // Under a pixel across in the main view: nothing a player could see.
            if (kind == PassKind::Main && p.pixels < kMinPixels) continue;
            if (p.radius < minRadius || !frustum.sees(p.position, p.radius)) continue;
            order_.push_back({0.f, static_cast<std::uint32_t>(i)});
        }
        // The main view's opaque meshes go nearest first, so the depth test spares the pixels
        // they hide from shading; the ground and fields under everything go last.
        if (kind == PassKind::Main && seeThrough == 0) {
            for (auto& [key, i] : order_) {
                const Placed& p = objects_[i];
                float depth = dot(p.position - eye_, forward_);
                key = p.radius > kBackdropRadius ? 1e7f + depth : depth;
            }
            std::stable_sort(order_.begin(), order_.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        batchIndices_.resize(static_cast<std::size_t>(batches));
        for (auto& b : batchIndices_) b.clear();
        Draws& draws = seeThrough ? pass.seeThrough : pass.opaque;
        stillMeshes_.clear();
        for (const auto& entry : order_) {
            Placed& p = objects_[entry.second];
            // Shadows are soft-edged and seen at an angle: one level coarser than the view
            // does. The minimap picks by its own scale (`minRadius` is one of its pixels).
            int detail = p.detail;
            if (shadow) detail = std::min(p.detail + 1, static_cast<int>(ShapeDetail::Coarse));
            if (kind == PassKind::Minimap && p.round) detail = detailFor(p.half / std::max(minRadius, 1e-4f));
            std::uint32_t base = place(p, detail);
            auto meshAt =
                static_cast<std::size_t>(tracked_[p.tracked].shape * kShapeDetails + (p.round ? detail : 0));
            if (!p.moving) {
                // Its indices are the mesh's offset by its first vertex: these two say them all.
                stillMeshes_.push_back(static_cast<std::uint64_t>(base) << 32 | meshAt);
                continue;
            }
            std::vector<std::uint32_t>& out =
                batchIndices_[tracked_[p.tracked].slot / static_cast<std::uint32_t>(slotsPerBatch_)];
            if (shadow) {
                // Where the moving casters fall on the map, so the next frame can wipe them.
                Vec3 c = vpm.transformPoint(p.position);
                float x = (c.x * 0.5f + 0.5f) * static_cast<float>(shadowSize_);
                float y = (c.y * 0.5f + 0.5f) * static_cast<float>(shadowSize_);
                float r = p.radius * texelsPerMetre + 2;
                int x0 = static_cast<int>(std::floor(x - r)), x1 = static_cast<int>(std::ceil(x + r));
                int y0 = static_cast<int>(std::floor(y - r)), y1 = static_cast<int>(std::ceil(y + r));
                if (pass.x1 < pass.x0) {
                    pass.x0 = x0, pass.x1 = x1, pass.y0 = y0, pass.y1 = y1;
                } else {
                    pass.x0 = std::min(pass.x0, x0), pass.x1 = std::max(pass.x1, x1);
                    pass.y0 = std::min(pass.y0, y0), pass.y1 = std::max(pass.y1, y1);
                }
            }
            for (std::uint16_t i : meshes_[meshAt].indices) out.push_back(base + i);
        }
        if (!stillMeshes_.empty()) pass.stillList[seeThrough] = keepStillList(kind, seeThrough == 1);
        draws.still = {};
        draws.moving.clear();
        for (const auto& b : batchIndices_) {
            auto at = static_cast<GLsizei>(indices_.size());
            indices_.insert(indices_.end(), b.begin(), b.end());
            draws.moving.push_back({at, static_cast<GLsizei>(b.size())});
        }
    }
    if (pass.x1 >= pass.x0) {
        pass.x0 = std::max(pass.x0, 0), pass.y0 = std::max(pass.y0, 0);
        pass.x1 = std::min(pass.x1, shadowSize_), pass.y1 = std::min(pass.y1, shadowSize_);
    }
    passes_.push_back(std::move(pass));
    return static_cast<int>(passes_.size() - 1);
}

int WorldRenderer::keepStillList(PassKind kind, bool seeThrough) {
    // The list this kind of pass used last, unless a pass of this frame has it already.
    int at = -1;
    for (std::size_t i = 0; i < stillLists_.size(); ++i) {
        const StillList& l = stillLists_[i];
        if (l.kind == kind && l.seeThrough == seeThrough && l.usedIn != frame_) {
            at = static_cast<int>(i);
            break;
        }
    }
    if (at < 0) {
        at = static_cast<int>(stillLists_.size());
        stillLists_.emplace_back();
        stillLists_.back().kind = kind;
        stillLists_.back().seeThrough = seeThrough;
    }
    StillList& l = stillLists_[static_cast<std::size_t>(at)];
    l.usedIn = frame_;
    if (l.meshes == stillMeshes_) return at;
    l.meshes = stillMeshes_;
    l.indices.clear();
    for (std::uint64_t m : l.meshes) {
        auto base = static_cast<std::uint32_t>(m >> 32);
        for (std::uint16_t i : meshes_[static_cast<std::size_t>(m & 0xffffffffu)].indices)
            l.indices.push_back(base + i);
    }
    stillIndicesChanged_ = true;
    return at;
}

template <class V>
void WorldRenderer::send(Store<V>& store) {
    std::size_t size = store.vertices.size();
    if (size == store.sent && size <= store.capacity) return;
    glBindBuffer(GL_ARRAY_BUFFER, store.buffer);
    std::size_t from = store.sent;
    if (size > store.capacity) {
        // Grown with room to spare, so meshes placed later go in without a new buffer.
        store.capacity = std::max<std::size_t>(size + size / 2, 4096);
        timedGl([&] {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(store.capacity * sizeof(V)), nullptr,
                         GL_STATIC_DRAW);
        });
        from = 0;
    }
    timedGl([&] {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(from * sizeof(V)),
                        static_cast<GLsizeiptr>((size - from) * sizeof(V)), store.vertices.data() + from);
    });
    counts_.vertices += size - from;
    counts_.bytes += (size - from) * sizeof(V);
    store.sent = size;
}

void WorldRenderer::upload() {
    glBindVertexArray(0);
    send(still_);
    send(moving_);
    if (stillIndicesChanged_) {
        // Laid out again and sent whole; frames that list the same meshes send nothing.
        stillIndices_.clear();
        for (StillList& l : stillLists_) {
            l.first = static_cast<GLsizei>(stillIndices_.size());
            stillIndices_.insert(stillIndices_.end(), l.indices.begin(), l.indices.end());
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stillIndexBuffer_);
        timedGl([&] {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(stillIndices_.size() * sizeof(std::uint32_t)),
                         stillIndices_.data(), GL_STATIC_DRAW);
        });
        counts_.bytes += stillIndices_.size() * sizeof(std::uint32_t);
        stillIndicesChanged_ = false;
    }
    for (Pass& pass : passes_) {
        for (int s = 0; s < 2; ++s) {
            if (pass.stillList[s] < 0) continue;
            const StillList& l = stillLists_[static_cast<std::size_t>(pass.stillList[s])];
            (s ? pass.seeThrough : pass.opaque).still = {l.first, static_cast<GLsizei>(l.indices.size())};
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    timedGl([&] {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                     GL_STREAM_DRAW);
    });
    counts_.bytes += indices_.size() * sizeof(std::uint32_t);
}

void WorldRenderer::drawRange(const Range& r, GLuint vao) {
    if (r.count <= 0) return;
    glBindVertexArray(vao);
    timedGl([&] {
        glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(r.first) * sizeof(std::uint32_t)));
    });
    ++counts_.drawCalls;
}

void WorldRenderer::sendSlots(int batch, GLint slotsAt) {
    auto first = static_cast<std::uint32_t>(batch * slotsPerBatch_);
    auto count = std::min<std::uint32_t>(static_cast<std::uint32_t>(slotsPerBatch_), slotCount_ - first);
    glUniform4fv(slotsAt, static_cast<GLsizei>(count * kSlotVec4s), &slotData_[first * kSlotVec4s * 4]);
    counts_.bytes += count * kSlotVec4s * 4 * sizeof(float);
}

void WorldRenderer::drawMoving(const std::vector<Range>& batches, GLint slotsAt) {
    for (std::size_t b = 0; b < batches.size(); ++b) {
        if (batches[b].count <= 0) continue;
        sendSlots(static_cast<int>(b), slotsAt);
        drawRange(batches[b], moving_.vao);
    }
}

bool WorldRenderer::anyDrawn(const std::vector<Range>& batches) {
    return std::any_of(batches.begin(), batches.end(), [](const auto& r) { return r.count > 0; });
}

Mat4 WorldRenderer::shadowView(const SceneView& scene, const ViewPose& pose) {
    Vec3 fwd = pose.rotation * Vec3::forward();
    Vec3 focus = pose.eye + fwd * std::min(kShadowHalf * 0.7f, pose.farClip);
    // On a grid, so the light's view (and the still casters' map) stays put while the camera
    // moves within a cell.
    auto snap = [](float v) { return std::round(v / kShadowGrid) * kShadowGrid; };
    focus = {snap(focus.x), snap(focus.y), snap(focus.z)};
    Vec3 dir = scene.sun.direction.length() > 1e-4f ? scene.sun.direction.normalized() : Vec3{0, -1, 0};
    Quat rot = Quat::lookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    Mat4 view = Mat4::view(focus - dir * 150.f, rot);
    // Snap to whole shadow texels so edges do not crawl as the grid cell changes.
    float texel = 2 * kShadowHalf / static_cast<float>(shadowSize_);
    view.at(0, 3) = std::round(view.at(0, 3) / texel) * texel;
    view.at(1, 3) = std::round(view.at(1, 3) / texel) * texel;
    return Mat4::orthographic(kShadowHalf, kShadowHalf, 1, 320) * view;
}

void WorldRenderer::drawCasters(const Pass& pass, bool still, bool moving) {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Every shape is closed or two-sided, so the faces turned to the sun make the whole shadow.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    if (still) {
        depth_.use();
        glUniformMatrix4fv(depth_.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.data());
        drawRange(pass.opaque.still, still_.vao);
    }
    if (moving) {
        depthMoving_.use();
        glUniformMatrix4fv(depthMoving_.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.data());
        drawMoving(pass.opaque.moving, depthMoving_.uniform("uSlots"));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void WorldRenderer::drawShadowMap(int index, const Mat4& lightViewProj) {
    lightViewProj_ = lightViewProj;
    if (!shadowReady_) return;
    const Pass& pass = passes_[static_cast<std::size_t>(index)];
    if (pass.redrawStill) {
        timedGl([&] { glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_); });
        glViewport(0, 0, shadowSize_, shadowSize_);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        timedGl([] { glClear(GL_DEPTH_BUFFER_BIT); });
        drawCasters(pass, true, false);
        stillDrawn_ = true;
        stillLight_ = lightViewProj;
        stillMapCasters_ = stillCasters_;
        shadowCopied_ = false;
        ++stillShadowDraws_;
    }
    movingShadow_ = anyDrawn(pass.opaque.moving);
    if (!movingShadow_) return;  // the view samples the still map itself
    // The map the view samples: the still map, with last frame's moving casters wiped off
    // (or all of it copied when the still map was redrawn), and this frame's drawn over it.
    glDisable(GL_SCISSOR_TEST);
    timedGl([&] {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
    });
    if (!shadowCopied_) {
        timedGl([&] {
            glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        });
        shadowCopied_ = true;
    } else if (dirtyX1_ > dirtyX0_ && dirtyY1_ > dirtyY0_) {
        timedGl([&] {
            glBlitFramebuffer(dirtyX0_, dirtyY0_, dirtyX1_, dirtyY1_, dirtyX0_, dirtyY0_, dirtyX1_, dirtyY1_,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        });
    }
    timedGl([&] { glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_); });
    glViewport(0, 0, shadowSize_, shadowSize_);
    drawCasters(pass, false, true);
    dirtyX0_ = pass.x0, dirtyY0_ = pass.y0, dirtyX1_ = pass.x1, dirtyY1_ = pass.y1;
}

void WorldRenderer::useLit(const GlProgram& prog, const Mat4& vpm, const SceneView& scene,
                           const ViewPose& pose, bool fog) {
    prog.use();
    glUniformMatrix4fv(prog.uniform("uViewProj"), 1, GL_FALSE, vpm.data());
    glUniformMatrix4fv(prog.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.data());
    setVec3(prog.uniform("uLightDir"), scene.sun.direction.normalized());
    const Color& lc = scene.sun.color;
    float li = scene.sun.intensity;
    setVec3(prog.uniform("uLightColor"), {lc.r * li, lc.g * li, lc.b * li});
    glUniform1f(prog.uniform("uAmbient"), scene.sun.ambient);
    setVec3(prog.uniform("uSkyAmbient"), {0.95f, 1.0f, 1.1f});
    setVec3(prog.uniform("uGroundAmbient"), {0.7f, 0.65f, 0.55f});
    setVec3(prog.uniform("uEye"), pose.eye);
    setVec3(prog.uniform("uFogColor"), kHorizon);
    float range = std::min(std::max(pose.farClip, 10.f), 400.f);
    if (fog)
        glUniform2f(prog.uniform("uFogRange"), range * 0.3f, range);
    else
        glUniform2f(prog.uniform("uFogRange"), 1e9f, 2e9f);
    glUniform1f(prog.uniform("uShadowOn"), shadowReady_ && stillDrawn_ ? 1.f : 0.f);
    glUniform1i(prog.uniform("uShadow"), 1);
}

void WorldRenderer::draw(int index, const SceneView& scene, const ViewPose& pose, const Viewport& vp,
                         bool skyAndFog, Color background) {
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1);
    // With the sky every pixel nothing covers is drawn over: only depth needs clearing.
    timedGl([&] { glClear(skyAndFog ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
    Mat4 vpm = viewProjection(pose, vp.aspect());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, movingShadow_ ? shadowTex_ : stillTex_);

    const Pass& p = passes_[static_cast<std::size_t>(index)];
    bool moving = anyDrawn(p.opaque.moving) || anyDrawn(p.seeThrough.moving);
    glDisable(GL_BLEND);
    // Moving meshes are the player's tractor and what it carries, close to the camera: drawn
    // first, they hide the most.
    if (moving) {
        useLit(litMoving_, vpm, scene, pose, skyAndFog);
        drawMoving(p.opaque.moving, litMoving_.uniform("uSlots"));
    }
    useLit(lit_, vpm, scene, pose, skyAndFog);
    drawRange(p.opaque.still, still_.vao);
    if (skyAndFog) {
        // After the opaque world, on the far plane: only the pixels nothing covers pay for it.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        sky_.use();
        glUniformMatrix4fv(sky_.uniform("uInverseViewProj"), 1, GL_FALSE, inverse(vpm).data());
        setVec3(sky_.uniform("uEye"), pose.eye);
        setVec3(sky_.uniform("uZenith"), kZenith);
        setVec3(sky_.uniform("uHorizon"), kHorizon);
        setVec3(sky_.uniform("uSunDir"), scene.sun.direction.normalized());
        glBindVertexArray(skyVao_);
        timedGl([] { glDrawArrays(GL_TRIANGLES, 0, 3); });
        ++counts_.drawCalls;
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        lit_.use();
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawRange(p.seeThrough.still, still_.vao);
    if (anyDrawn(p.seeThrough.moving)) {
        useLit(litMoving_, vpm, scene, pose, skyAndFog);
        drawMoving(p.seeThrough.moving, litMoving_.uniform("uSlots"));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

}  // namespace furrow::desktop
