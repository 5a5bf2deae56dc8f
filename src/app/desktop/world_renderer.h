#pragma once
// Draws the world. Meshes are followed from frame to frame by their key: one that
// stays put is "still", and its vertices are placed in world space once, at the levels
// of detail its passes ask for, into a vertex buffer that stays on the GPU. A mesh that
// moves, turns, resizes or changes colour becomes "moving": its unit shape sits in a
// second lasting buffer, tagged with a slot, and each frame only the slots' transforms
// and colours go up as uniforms. A moving mesh that keeps still for a while is made
// still again. Each pass (shadow map, main view, minimap) lists the triangles of the
// meshes its view can see and draws the still ones with one call and the moving ones
// with one call per batch of slots: software drawers pay for every draw call, so few
// large draws run fastest there.
//
// The sun lights the world with a shadow map. The light's view is snapped to a grid,
// so the still casters' map is drawn only when the view crosses a grid line or the
// still casters change; each frame the moving casters are drawn over a copy of it.
// The main view fogs the world towards a sky gradient.
//
// A frame: beginFrame, shadowView, addPass for every view, upload, then the draws.

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/desktop/frame_stats.h"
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
    // Frames a moving mesh must keep still before its vertices are placed for good.
    static constexpr int kSettleFrames = 30;
    // Metres of the grid the shadow map's view is snapped to.
    static constexpr float kShadowGrid = 6;

    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool init(std::string& error);

    // Takes the scene's meshes for this frame; round shapes that look large from `pose`
    // into `vp` get finer meshes. Starts this frame's counts.
    void beginFrame(const SceneView& scene, const ViewPose& pose, const Viewport& vp);
    // The sun's view for the shadow map, around where `pose` looks, snapped to the grid.
    Mat4 shadowView(const SceneView& scene, const ViewPose& pose);
    // Picks the meshes a view sees, leaving out those under `minRadius` metres; returns the
    // pass's number. A shadow pass also decides whether the still casters' map is redrawn.
    int addPass(PassKind kind, const Mat4& viewProjection, float minRadius = 0);
    void upload();

    // Brings the shadow map up to date for this light view with the pass from addPass.
    void drawShadowMap(int pass, const Mat4& lightViewProjection);
    // Texels on a side of the shadow map; a change takes a new, empty map.
    void setShadowMapSize(int size);
    int shadowMapSize() const { return shadowSize_; }
    // True when the shadow map already holds this light's view of the same casters, so
    // neither its pass nor its drawing is needed this frame.
    bool shadowMapCurrent(const Mat4& lightViewProjection) const;
    // Changes whenever any mesh of the scene appears, goes, moves, turns, resizes or
    // changes colour.
    std::uint64_t sceneVersion() const { return sceneVersion_; }
    // The world seen from `pose` into `vp` of the bound framebuffer. Without the sky the
    // viewport is cleared to `background`.
    void draw(int pass, const SceneView& scene, const ViewPose& pose, const Viewport& vp, bool skyAndFog,
              Color background);

    // Since beginFrame.
    const DrawCounts& counts() const { return counts_; }
    std::size_t stillMeshes() const { return stillCount_; }
    std::size_t movingMeshes() const { return movingCount_; }
    // How many times the still casters' shadow map has been drawn.
    std::uint64_t stillShadowDraws() const { return stillShadowDraws_; }

private:
    static constexpr std::uint32_t kUnplaced = 0xffffffffu;
    struct StillVertex {
        float x, y, z;
        std::int8_t nx, ny, nz, pad;
        std::uint8_t r, g, b, a;
    };
    struct MovingVertex {
        float x, y, z;  // the unit shape's
        std::int8_t nx, ny, nz, cap;
        std::uint8_t slot, pad[3];
    };
    // A mesh followed across frames.
    struct Tracked {
        MeshInstance mesh;
        int shape = 0;
        std::uint64_t seen = 0;  // the last frame it was in the scene
        int stillFor = 0;        // frames without a change
        bool moving = false;
        std::uint32_t slot = 0;  // while moving
        // First vertex of each level of detail in the still or the moving buffer.
        std::array<std::uint32_t, kShapeDetails> base{kUnplaced, kUnplaced, kUnplaced, kUnplaced};
    };
    // This frame's view of a tracked mesh.
    struct Placed {
        Vec3 position;
        float radius = 0;
        float half = 0;    // half the widest side, in metres
        float pixels = 0;  // `half` on the main view's screen
        int detail = 0;
        std::uint32_t tracked = 0;
        bool seeThrough = false, castsShadow = true, round = false, moving = false;
    };
    struct Range {
        GLsizei first = 0, count = 0;
    };
    struct Draws {
        Range still;
        std::vector<Range> moving;  // one per batch of slots
    };
    // A pass's still triangles, kept between frames: while a pass of its kind lists the same
    // meshes at the same levels of detail, its indices are neither rebuilt nor sent again.
    struct StillList {
        PassKind kind = PassKind::Main;
        bool seeThrough = false;
        std::uint64_t usedIn = 0;           // the frame that last drew it
        std::vector<std::uint64_t> meshes;  // first vertex and mesh of each, in drawing order
        std::vector<std::uint32_t> indices;
        GLsizei first = 0;  // where it sits in the still index buffer
    };
    struct Pass {
        Draws opaque, seeThrough;
        int stillList[2] = {-1, -1};  // opaque, see-through: into stillLists_
        PassKind kind = PassKind::Main;
        // A shadow pass: whether it redraws the still casters' map, and where on the map
        // the moving casters fall (texels).
        bool redrawStill = false;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };
    // A lasting vertex buffer with its copy in memory; only what was added since the last
    // upload is sent, unless the buffer had to grow.
    template <class V>
    struct Store {  // V: the vertex
        std::vector<V> vertices;
        std::size_t sent = 0, capacity = 0, dropped = 0;
        GLuint buffer = 0, vao = 0;
    };

    void track(const SceneView& scene);
    void makeMoving(Tracked& t);
    void makeStill(Tracked& t);
    void dropPlaced(Tracked& t);
    std::uint32_t place(Placed& p, int detail);  // returns the first vertex
    template <class V>
    void send(Store<V>& store);
    void compact();
    int keepStillList(PassKind kind, bool seeThrough);
    void drawRange(const Range& r, GLuint vao);
    void drawMoving(const std::vector<Range>& batches, GLint slotsAt);
    void sendSlots(int batch, GLint slotsAt);
    void useLit(const GlProgram& p, const Mat4& vpm, const SceneView& scene, const ViewPose& pose, bool fog);
    void drawCasters(const Pass& pass, bool still, bool moving);
    bool stillMapCurrent(const Mat4& lightViewProjection) const;
    static bool anyDrawn(const std::vector<Range>& batches);

    std::array<ShapeMesh, kShapeCount * kShapeDetails> meshes_;
    std::unordered_map<std::uint64_t, std::uint32_t> byKey_;  // mesh key -> index into tracked_
    std::vector<Tracked> tracked_;
    std::vector<std::uint32_t> freeTracked_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint32_t slotCount_ = 0;  // slots handed out so far (some may be free)
    std::vector<float> slotData_;  // five vec4 a slot: three rows of the transform, scale, colour
    int slotsPerBatch_ = 64;
    Store<StillVertex> still_;
    Store<MovingVertex> moving_;
    std::vector<std::uint32_t> indices_;  // this frame's, for the moving meshes
    GLuint indexBuffer_ = 0;
    std::vector<StillList> stillLists_;
    std::vector<std::uint64_t> stillMeshes_;   // the pass being listed
    std::vector<std::uint32_t> stillIndices_;  // every still list, as sent
    GLuint stillIndexBuffer_ = 0;
    bool stillIndicesChanged_ = true;
    std::vector<Placed> objects_;
    std::vector<std::pair<float, std::uint32_t>> order_;  // one pass's meshes, with their sort key
    std::vector<std::vector<std::uint32_t>> batchIndices_;
    Vec3 eye_{}, forward_{};
    std::vector<Pass> passes_;
    std::uint64_t frame_ = 0, sceneVersion_ = 0, stillCasters_ = 0;
    std::size_t stillCount_ = 0, movingCount_ = 0;
    DrawCounts counts_;

    GlProgram lit_, litMoving_, depth_, depthMoving_, sky_;
    GLuint skyVao_ = 0;
    // The still casters' map, and the one the view samples: the still map with the moving
    // casters drawn over it.
    GLuint stillTex_ = 0, stillFbo_ = 0, shadowTex_ = 0, shadowFbo_ = 0;
    int shadowSize_ = 1024;
    Mat4 lightViewProj_;
    bool shadowReady_ = false, stillDrawn_ = false, shadowCopied_ = false;
    Mat4 stillLight_;                    // the light view the still map was drawn with
    std::uint64_t stillMapCasters_ = 0;  // stillCasters_ when it was drawn
    std::uint64_t stillShadowDraws_ = 0;
    int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = -1, dirtyY1_ = -1;  // moving casters drawn last frame
    std::size_t movingCasters_ = 0;                                // this frame's
    bool movingShadow_ = false;  // the view samples the map with moving casters drawn over
};

}  // namespace furrow::desktop
