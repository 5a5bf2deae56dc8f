#pragma once
// Draws the world. Once a frame the meshes a pass needs are placed in world space
// (the unit shape's vertices moved, turned and scaled on the CPU, at the level of
// detail that pass wants) into one vertex buffer; each pass (shadow map, main view,
// minimap) lists the triangles of the meshes its view can see and draws them with a
// single call. Software drawers
// pay for every draw call and instance, so few large draws run fastest there.
// The sun lights the world with a shadow map, and the main view fogs it towards
// a sky gradient.
//
// A frame: beginFrame, addPass for every view, upload, then the draws.

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/gl_program.h"
#include "app/desktop/math3d.h"
#include "app/desktop/scene_view.h"

namespace furrow::desktop {

struct Viewport {
    int x = 0, y = 0, width = 1, height = 1;
    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f; }
};

Mat4 viewProjection(const ViewPose& pose, float aspect);

// The six planes of a view volume, for keeping what a view cannot see out of its pass.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    bool sees(Vec3 centre, float radius) const;

private:
    std::array<std::array<float, 4>, 6> planes_{};
};

enum class PassKind { Shadow, Main, Minimap };

class WorldRenderer {
public:
    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool init(std::string& error);

    // Takes the scene's meshes for this frame; round shapes that look large from `pose`
    // into `vp` get finer meshes. Meshes are put in world space as the passes need them.
    void beginFrame(const SceneView& scene, const ViewPose& pose, const Viewport& vp);
    // The sun's view for the shadow map, around where `pose` looks.
    Mat4 shadowView(const SceneView& scene, const ViewPose& pose);
    // Picks the meshes a view sees, leaving out those under `minRadius` metres; returns the
    // pass's number.
    int addPass(PassKind kind, const Mat4& viewProjection, float minRadius = 0);
    void upload();

    void drawShadowMap(int pass, const Mat4& lightViewProjection);
    // Texels on a side of the shadow map; a change takes a new, empty map.
    void setShadowMapSize(int size);
    int shadowMapSize() const { return shadowSize_; }
    // True when the shadow map already holds this light's view of the same casters, so
    // neither its pass nor its drawing is needed this frame.
    bool shadowMapCurrent(const Mat4& lightViewProjection) const;
    // Changes whenever any mesh of the scene moves, turns, resizes or changes colour.
    std::uint64_t sceneFingerprint() const { return sceneFingerprint_; }
    // The world seen from `pose` into `vp` of the bound framebuffer. Without the sky the
    // viewport is cleared to `background`.
    void draw(int pass, const SceneView& scene, const ViewPose& pose, const Viewport& vp, bool skyAndFog,
              Color background);

private:
    static constexpr std::uint32_t kUnplaced = 0xffffffffu;
    struct WorldVertex {
        float x, y, z;
        std::int8_t nx, ny, nz, pad;
        std::uint8_t r, g, b, a;
    };
    struct Placed {
        Vec3 position;
        float radius = 0;
        float half = 0;    // half the widest side, in metres
        float pixels = 0;  // `half` on the main view's screen
        int shape = 0, detail = 0;
        std::uint32_t instance = 0;
        // First vertex of each level of detail once placed in the vertex buffer.
        std::array<std::uint32_t, kShapeDetails> base{kUnplaced, kUnplaced, kUnplaced, kUnplaced};
        bool seeThrough = false, castsShadow = true, round = false;
    };
    struct Range {
        GLsizei first = 0, count = 0;
    };
    struct Pass {
        Range opaque, seeThrough;
    };
    void drawRange(const Range& r) const;
    std::uint32_t place(Placed& p, int detail);  // returns the first vertex

    std::array<ShapeMesh, kShapeCount * kShapeDetails> meshes_;
    std::vector<const MeshInstance*> instances_;
    std::vector<WorldVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Placed> objects_;
    std::vector<std::pair<float, std::uint32_t>> order_;  // one pass's meshes, with their sort key
    Vec3 eye_{}, forward_{};
    std::vector<Pass> passes_;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;

    GlProgram lit_, depth_, sky_;
    GLuint skyVao_ = 0;
    GLuint shadowTex_ = 0, shadowFbo_ = 0;
    int shadowSize_ = 1024;
    Mat4 lightViewProj_;
    bool shadowReady_ = false, shadowDrawn_ = false;
    std::uint64_t sceneFingerprint_ = 0, castersFingerprint_ = 0, shadowCasters_ = 0;
};

}  // namespace furrow::desktop
