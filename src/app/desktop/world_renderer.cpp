#include "app/desktop/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace furrow::desktop {

namespace {

constexpr float kShadowHalf = 45;  // metres covered around the view's focus
// Round shapes whose half width on screen is over these many pixels get the fine, medium and
// coarse mesh; smaller ones the tiny one. With 18, 10, 6 and 5 sides the outline then strays
// from the true curve by at most about a pixel.
constexpr float kFinePixels = 50, kMediumPixels = 16, kCoarsePixels = 4.5f;
constexpr float kMinPixels = 0.6f;  // half width under which the main view leaves a mesh out
constexpr float kBackdropRadius = 30;  // metres: ground, fields and roads, drawn after the rest

constexpr GLuint kPos = 0, kNormal = 1, kColor = 2;

// Light is worked out per vertex (every face of the flat-shaded shapes is flat anyway), so a
// pixel pays only for its shadow lookup and its fog: on a software rasteriser that is most of
// a frame's cost.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vWorld;
out vec3 vAmbient;
out vec3 vDirect;
out vec4 vLight;
out float vAlpha;
void main() {
    vec3 n = normalize(aNormal);
    float direct = max(dot(n, -uLightDir), 0.0);
    vAmbient = aColor.rgb * mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * uAmbient;
    vDirect = aColor.rgb * uLightColor * direct;
    vAlpha = aColor.a;
    vWorld = aPos;
    vLight = uLightViewProj * vec4(aPos, 1.0);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vAmbient;
in vec3 vDirect;
in vec4 vLight;
in float vAlpha;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uShadowOn;
uniform sampler2DShadow uShadow;
out vec4 outColor;
float lit() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (uShadowOn < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    return texture(uShadow, p);
}
void main() {
    vec3 c = vAmbient;
    if (dot(vDirect, vec3(1.0)) > 0.0) c += vDirect * lit();
    float fog = smoothstep(uFogRange.x, uFogRange.y, length(vWorld - uEye));
    outColor = vec4(mix(c, uFogColor, fog), vAlpha);
}
)";

const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(aPos, 1.0); }
)";

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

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

WorldRenderer::~WorldRenderer() {
    GLuint bufs[2] = {vertexBuffer_, indexBuffer_};
    glDeleteBuffers(2, bufs);
    glDeleteVertexArrays(1, &vao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteFramebuffers(1, &shadowFbo_);
}

bool WorldRenderer::init(std::string& error) {
    if (!lit_.build(kLitVertex, kLitFragment, error)) return false;
    if (!depth_.build(kDepthVertex, kDepthFragment, error)) return false;
    if (!sky_.build(kSkyVertex, kSkyFragment, error)) return false;
    glGenVertexArrays(1, &skyVao_);
    for (int i = 0; i < kShapeCount * kShapeDetails; ++i)
        meshes_[static_cast<std::size_t>(i)] = buildShape(static_cast<MeshShape>(i / kShapeDetails),
                                                          static_cast<ShapeDetail>(i % kShapeDetails));
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    auto stride = static_cast<GLsizei>(sizeof(WorldVertex));
    glEnableVertexAttribArray(kPos);
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, x)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, nx)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, r)));
    glBindVertexArray(0);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // One compare per pixel: a filtered compare reads and blends four texels, which costs a
    // software rasteriser a fifth of the frame for edges a few centimetres softer.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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

// FNV-1a over the values that decide how a mesh looks, to tell a still world from one that moved.
class Fingerprint {
public:
    void add(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) value_ = (value_ ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    }
    void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
    void add(const MeshInstance& m, int shape) {
        add(static_cast<float>(shape));
        add(m.position);
        add(m.rotation.x), add(m.rotation.y), add(m.rotation.z), add(m.rotation.w);
        add(m.scale);
        add(m.stretch);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

std::int8_t packNormal(float v) {
    return static_cast<std::int8_t>(std::lround(std::clamp(v, -1.f, 1.f) * 127.f));
}
std::uint8_t packColour(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

void WorldRenderer::beginFrame(const SceneView& scene, const ViewPose& pose, const Viewport& vp) {
    vertices_.clear();
    indices_.clear();
    objects_.clear();
    passes_.clear();
    instances_.clear();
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
    Fingerprint all, casters;
    for (int shape = 0; shape < kShapeCount; ++shape) {
        bool round = shape != static_cast<int>(MeshShape::Box) && shape != static_cast<int>(MeshShape::Plane);
        for (const MeshInstance& m : scene.shapes[static_cast<std::size_t>(shape)]) {
            float radius = 0.5f * m.scale.length() + m.stretch * std::fabs(m.scale.y);
            // Distance along the view direction: what lies to the side looks no smaller.
            float depth = std::max(dot(m.position - pose.eye, fwd) - radius, pose.nearClip);
            // The silhouette's half width (not the bounding sphere, which overstates it).
            float half = 0.5f * std::max({std::fabs(m.scale.x), std::fabs(m.scale.y), std::fabs(m.scale.z)}) +
                         m.stretch * std::fabs(m.scale.y);
            float pixels = ortho ? half * pixelsPerMetre : half * pixelsPerMetre / depth;
            Placed p;
            p.position = m.position;
            p.radius = radius;
            p.pixels = pixels;
            p.shape = shape;
            p.half = half;
            p.detail = round ? detailFor(pixels) : 0;
            p.instance = static_cast<std::uint32_t>(instances_.size());
            p.seeThrough = m.color.a < 1;
            p.castsShadow = m.castsShadow;
            p.round = round;
            objects_.push_back(p);
            instances_.push_back(&m);
            all.add(m, shape);
            all.add(m.color.r), all.add(m.color.g), all.add(m.color.b), all.add(m.color.a);
            if (m.castsShadow && !p.seeThrough) casters.add(m, shape);
        }
    }
    sceneFingerprint_ = all.value();
    castersFingerprint_ = casters.value();
}

void WorldRenderer::setShadowMapSize(int size) {
    if (size == shadowSize_ || size <= 0) return;
    shadowSize_ = size;
    if (!shadowTex_) return;
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    shadowDrawn_ = false;  // the new texture holds nothing yet
}

bool WorldRenderer::shadowMapCurrent(const Mat4& lightViewProj) const {
    return shadowDrawn_ && shadowReady_ && lightViewProj.m == lightViewProj_.m &&
           castersFingerprint_ == shadowCasters_;
}

std::uint32_t WorldRenderer::place(Placed& p, int detail) {
    auto& base = p.base[static_cast<std::size_t>(detail)];
    if (base != kUnplaced) return base;
    // Square shapes have one mesh; every level shares the first.
    if (!p.round && detail != 0) return base = place(p, 0);
    base = static_cast<std::uint32_t>(vertices_.size());
    const MeshInstance& m = *instances_[p.instance];
    const ShapeMesh& mesh = meshes_[static_cast<std::size_t>(p.shape * kShapeDetails + detail)];
    // Rotation times scale for points; rotation over scale for normals.
    Vec3 ax = m.rotation * Vec3::right(), ay = m.rotation * Vec3::up(), az = m.rotation * Vec3::forward();
    Vec3 s = m.scale;
    auto safe = [](float v) { return std::fabs(v) < 1e-5f ? (v < 0 ? -1e-5f : 1e-5f) : v; };
    Vec3 inv{1 / safe(s.x), 1 / safe(s.y), 1 / safe(s.z)};
    WorldVertex w{};
    w.r = packColour(m.color.r), w.g = packColour(m.color.g), w.b = packColour(m.color.b),
    w.a = packColour(m.color.a);
    for (const ShapeVertex& v : mesh.vertices) {
        float y = v.y + v.cap * m.stretch;
        Vec3 p3 = m.position + ax * (v.x * s.x) + ay * (y * s.y) + az * (v.z * s.z);
        Vec3 n = (ax * (v.nx * inv.x) + ay * (v.ny * inv.y) + az * (v.nz * inv.z)).normalized();
        w.x = p3.x, w.y = p3.y, w.z = p3.z;
        w.nx = packNormal(n.x), w.ny = packNormal(n.y), w.nz = packNormal(n.z);
        vertices_.push_back(w);
    }
    return base;
}

int WorldRenderer::addPass(PassKind kind, const Mat4& vpm, float minRadius) {
    Frustum frustum(vpm);
    Pass pass;
    // Opaque meshes first, then see-through ones, each as one range of the index list.
    for (int seeThrough = 0; seeThrough < 2; ++seeThrough) {
        auto first = static_cast<GLsizei>(indices_.size());
        order_.clear();
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const Placed& p = objects_[i];
            if (p.seeThrough != (seeThrough == 1)) continue;
            if (kind == PassKind::Shadow && (!p.castsShadow || p.seeThrough)) continue;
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
        for (const auto& entry : order_) {
            Placed& p = objects_[entry.second];
            // Shadows are soft-edged and seen at an angle: one level coarser than the view
            // does. The minimap picks by its own scale (`minRadius` is one of its pixels).
            int detail = p.detail;
            if (kind == PassKind::Shadow)
                detail = std::min(p.detail + 1, static_cast<int>(ShapeDetail::Coarse));
            if (kind == PassKind::Minimap && p.round) detail = detailFor(p.half / std::max(minRadius, 1e-4f));
            std::uint32_t base = place(p, detail);
            for (std::uint16_t i :
                 meshes_[static_cast<std::size_t>(p.shape * kShapeDetails + detail)].indices)
                indices_.push_back(base + i);
        }
        auto count = static_cast<GLsizei>(indices_.size()) - first;
        if (seeThrough)
            pass.seeThrough = {first, count};
        else
            pass.opaque = {first, count};
    }
    passes_.push_back(pass);
    return static_cast<int>(passes_.size() - 1);
}

void WorldRenderer::upload() {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(WorldVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

void WorldRenderer::drawRange(const Range& r) const {
    if (r.count <= 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(r.first) * sizeof(std::uint32_t)));
}

Mat4 WorldRenderer::shadowView(const SceneView& scene, const ViewPose& pose) {
    Vec3 fwd = pose.rotation * Vec3::forward();
    Vec3 focus = pose.eye + fwd * std::min(kShadowHalf * 0.7f, pose.farClip);
    Vec3 dir = scene.sun.direction.length() > 1e-4f ? scene.sun.direction.normalized() : Vec3{0, -1, 0};
    Quat rot = Quat::lookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    Mat4 view = Mat4::view(focus - dir * 150.f, rot);
    // Snap to whole shadow texels so edges do not crawl as the camera moves.
    float texel = 2 * kShadowHalf / static_cast<float>(shadowSize_);
    view.at(0, 3) = std::round(view.at(0, 3) / texel) * texel;
    view.at(1, 3) = std::round(view.at(1, 3) / texel) * texel;
    return Mat4::orthographic(kShadowHalf, kShadowHalf, 1, 320) * view;
}

void WorldRenderer::drawShadowMap(int pass, const Mat4& lightViewProj) {
    lightViewProj_ = lightViewProj;
    if (!shadowReady_) return;
    shadowDrawn_ = true;
    shadowCasters_ = castersFingerprint_;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Every shape is closed or two-sided, so the faces turned to the sun make the whole shadow.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    depth_.use();
    glUniformMatrix4fv(depth_.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.data());
    drawRange(passes_[static_cast<std::size_t>(pass)].opaque);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void WorldRenderer::draw(int pass, const SceneView& scene, const ViewPose& pose, const Viewport& vp,
                         bool skyAndFog, Color background) {
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Mat4 vpm = viewProjection(pose, vp.aspect());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    lit_.use();
    glUniformMatrix4fv(lit_.uniform("uViewProj"), 1, GL_FALSE, vpm.data());
    glUniformMatrix4fv(lit_.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.data());
    setVec3(lit_.uniform("uLightDir"), scene.sun.direction.normalized());
    const Color& lc = scene.sun.color;
    float li = scene.sun.intensity;
    setVec3(lit_.uniform("uLightColor"), {lc.r * li, lc.g * li, lc.b * li});
    glUniform1f(lit_.uniform("uAmbient"), scene.sun.ambient);
    setVec3(lit_.uniform("uSkyAmbient"), {0.95f, 1.0f, 1.1f});
    setVec3(lit_.uniform("uGroundAmbient"), {0.7f, 0.65f, 0.55f});
    setVec3(lit_.uniform("uEye"), pose.eye);
    setVec3(lit_.uniform("uFogColor"), kHorizon);
    float range = std::min(std::max(pose.farClip, 10.f), 400.f);
    if (skyAndFog)
        glUniform2f(lit_.uniform("uFogRange"), range * 0.3f, range);
    else
        glUniform2f(lit_.uniform("uFogRange"), 1e9f, 2e9f);
    glUniform1f(lit_.uniform("uShadowOn"), shadowReady_ ? 1.f : 0.f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glUniform1i(lit_.uniform("uShadow"), 1);

    const Pass& p = passes_[static_cast<std::size_t>(pass)];
    glDisable(GL_BLEND);
    drawRange(p.opaque);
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
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        lit_.use();
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawRange(p.seeThrough);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

}  // namespace furrow::desktop
