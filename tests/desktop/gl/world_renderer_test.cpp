// The world renderer on a real GL context (run under a virtual display): what it sends to
// the GPU from frame to frame, and where meshes and their shadows land on the picture.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/offscreen.h"
#include "app/desktop/world_renderer.h"
#include "shared_window.h"

namespace furrow::desktop {
namespace {

constexpr int kWidth = 200, kHeight = 150;
constexpr std::uint64_t kGround = 1, kBox = 2;

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

class WorldRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_NE(sharedGlWindow(error), nullptr) << error;
    }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(target_.create(kWidth, kHeight, error)) << error;
        renderer_ = std::make_unique<WorldRenderer>();
        ASSERT_TRUE(renderer_->init(error)) << error;
        // Looking down at the ground from the south, the sun straight overhead.
        pose_.eye = {0, 12, -14};
        pose_.rotation = Quat::lookRotation(Vec3{0, 0, 0} - pose_.eye);
        pose_.fieldOfView = 50;
        scene_.sun.direction = {0, -1, 0};
        scene_.shapes[static_cast<std::size_t>(MeshShape::Box)].push_back(
            mesh(kGround, {0, -0.5f, 0}, {60, 1, 60}, {0.3f, 0.6f, 0.3f, 1}));
    }
    void TearDown() override { renderer_.reset(); }

    static MeshInstance mesh(std::uint64_t key, Vec3 at, Vec3 size, Color c) {
        MeshInstance m;
        m.key = key, m.position = at, m.scale = size, m.color = c;
        return m;
    }
    std::vector<MeshInstance>& boxes() { return scene_.shapes[static_cast<std::size_t>(MeshShape::Box)]; }
    MeshInstance& box(std::uint64_t key) {
        for (MeshInstance& m : boxes())
            if (m.key == key) return m;
        ADD_FAILURE() << "no mesh " << key;
        return boxes().front();
    }

    // One frame as the game's renderer draws it: the passes, one upload, the shadow map
    // when it needs it, the view; then the picture is read back.
    void frame() {
        Viewport vp{0, 0, kWidth, kHeight};
        renderer_->beginFrame(scene_, pose_, vp);
        Mat4 light = renderer_->shadowView(scene_, pose_);
        int shadow = renderer_->shadowMapCurrent(light) ? -1 : renderer_->addPass(PassKind::Shadow, light);
        int main = renderer_->addPass(PassKind::Main, viewProjection(pose_, vp.aspect()));
        renderer_->upload();
        if (shadow >= 0) renderer_->drawShadowMap(shadow, light);
        target_.bind();
        renderer_->draw(main, scene_, pose_, vp, true, {0, 0, 0, 1});
        pixels_ = target_.readRgba();
    }
    // The colour where a world point shows on the last picture.
    Rgb at(Vec3 world) const {
        Vec3 n = viewProjection(pose_, static_cast<float>(kWidth) / kHeight).project(world);
        int x = static_cast<int>((n.x * 0.5f + 0.5f) * kWidth);
        int y = static_cast<int>((0.5f - n.y * 0.5f) * kHeight);  // rows from the top
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off the picture";
        x = std::clamp(x, 0, kWidth - 1), y = std::clamp(y, 0, kHeight - 1);
        auto i = static_cast<std::size_t>((y * kWidth + x) * 4);
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    static bool red(Rgb c) { return c.r > 100 && c.r > 2 * c.g && c.r > 2 * c.b; }
    static bool groundGreen(Rgb c) { return c.g > c.r && c.g > c.b && c.g > 60; }

    OffscreenTarget target_;
    std::unique_ptr<WorldRenderer> renderer_;
    SceneView scene_;
    ViewPose pose_;
    std::vector<std::uint8_t> pixels_;
};

TEST_F(WorldRendererTest, StillSceneSendsItsVerticesOnceThenOnlyItsIndices) {
    boxes().push_back(mesh(kBox, {-3, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1}));
    frame();
    std::size_t first = renderer_->counts().vertices;
    EXPECT_GT(first, 0u);
    std::vector<std::uint8_t> picture = pixels_;
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(renderer_->counts().vertices, 0u) << "frame " << i + 2;
        EXPECT_GT(renderer_->counts().drawCalls, 0);
    }
    EXPECT_EQ(pixels_, picture);
    EXPECT_EQ(renderer_->movingMeshes(), 0u);
    EXPECT_EQ(renderer_->stillShadowDraws(), 1u);
    EXPECT_TRUE(red(at({-3, 2, 0}))) << "the box's top";
}

TEST_F(WorldRendererTest, StillMeshesTrianglesAreSentAgainOnlyWhenWhatTheViewListsChanges) {
    boxes().push_back(mesh(kBox, {-3, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1}));
    frame();
    EXPECT_GT(renderer_->counts().bytes, 0u);
    frame();
    // Nothing moves and the view lists the same meshes: nothing at all goes up.
    EXPECT_EQ(renderer_->counts().bytes, 0u);
    EXPECT_TRUE(red(at({-3, 2, 0})));

    // A new still mesh: its vertices and the view's new list go up, and it is drawn.
    boxes().push_back(mesh(kBox + 1, {3, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1}));
    frame();
    // More than its vertices (20 bytes each): the view's list of triangles went up too.
    EXPECT_GT(renderer_->counts().bytes, renderer_->counts().vertices * 20);
    EXPECT_TRUE(red(at({3, 2, 0})));
    EXPECT_TRUE(red(at({-3, 2, 0})));
    std::vector<std::uint8_t> both = pixels_;

    // One of them starts moving: the still list loses it, the moving one draws it.
    box(kBox + 1).position = {3, 1, -5};
    frame();
    EXPECT_TRUE(red(at({3, 2, -5})));
    EXPECT_FALSE(red(at({3, 2, 0})));
    EXPECT_TRUE(red(at({-3, 2, 0})));

    // Back where it was and settled: the same picture as before it moved.
    box(kBox + 1).position = {3, 1, 0};
    for (int i = 0; i <= WorldRenderer::kSettleFrames; ++i) frame();
    EXPECT_EQ(renderer_->movingMeshes(), 0u);
    frame();
    EXPECT_EQ(renderer_->counts().bytes, 0u);
    EXPECT_EQ(pixels_, both);
}

TEST_F(WorldRendererTest, MovedMeshIsDrawnWhereItNowIsWithoutResendingTheWorld) {
    boxes().push_back(mesh(kBox, {-3, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1}));
    frame();
    ASSERT_TRUE(red(at({-3, 2, 0})));
    ASSERT_TRUE(groundGreen(at({3, 0, -3})));

    box(kBox).position = {3, 1, 0};
    frame();
    EXPECT_EQ(renderer_->movingMeshes(), 1u);
    // Only the moving box's unit shape went up, none of the world's placed vertices.
    EXPECT_EQ(renderer_->counts().vertices, buildShape(MeshShape::Box).vertices.size());
    EXPECT_TRUE(red(at({3, 2, 0})));
    EXPECT_FALSE(red(at({-3, 2, 0})));

    // Moving on sends its transform only.
    box(kBox).position = {0, 1, 3};
    box(kBox).rotation = Quat::euler(0, 30, 0);
    frame();
    EXPECT_EQ(renderer_->counts().vertices, 0u);
    EXPECT_TRUE(red(at({0, 2, 3})));
    EXPECT_FALSE(red(at({3, 2, 0})));
}

TEST_F(WorldRendererTest, MovingMeshThatSettlesIsPlacedForGoodAndLooksTheSame) {
    boxes().push_back(mesh(kBox, {-3, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1}));
    frame();
    box(kBox).position = {2, 1, 2};
    frame();
    ASSERT_EQ(renderer_->movingMeshes(), 1u);
    std::vector<std::uint8_t> moving = pixels_;
    for (int i = 0; i < WorldRenderer::kSettleFrames; ++i) frame();
    EXPECT_EQ(renderer_->movingMeshes(), 0u);
    EXPECT_EQ(renderer_->stillMeshes(), 2u);
    frame();
    EXPECT_EQ(renderer_->counts().vertices, 0u);
    // The same picture from either path, but for rounding of the packed colour.
    ASSERT_EQ(pixels_.size(), moving.size());
    int worst = 0;
    for (std::size_t i = 0; i < moving.size(); ++i) worst = std::max(worst, std::abs(pixels_[i] - moving[i]));
    EXPECT_LE(worst, 2);
}

TEST_F(WorldRendererTest, ShadowOfAMovingMeshFollowsIt) {
    // A slab floating over the ground, the sun overhead: its shadow lies right under it.
    boxes().push_back(mesh(kBox, {-4, 3, 0}, {3, 0.4f, 3}, {0.9f, 0.1f, 0.1f, 1}));
    frame();
    Vec3 left{-4, 0, -1.2f}, right{4, 0, -1.2f};
    Rgb lit = at(right);
    auto shaded = [&](Vec3 p) { return at(p).sum() * 10 < lit.sum() * 8; };
    auto sunlit = [&](Vec3 p) { return at(p).sum() * 10 >= lit.sum() * 9; };
    ASSERT_TRUE(shaded(left)) << "the still slab's shadow";

    box(kBox).position = {4, 3, 0};
    frame();
    EXPECT_TRUE(shaded(right));
    EXPECT_TRUE(sunlit(left));
    std::uint64_t stillDraws = renderer_->stillShadowDraws();
    // Back and forth while it moves: each frame wipes the last frame's shadow off the copy
    // of the still casters' map and draws the new one; that map itself is not drawn again.
    for (int i = 0; i < 4; ++i) {
        bool toLeft = i % 2 == 0;
        box(kBox).position = {toLeft ? -4.f : 4.f, 3, 0};
        frame();
        EXPECT_TRUE(shaded(toLeft ? left : right)) << "frame " << i;
        EXPECT_TRUE(sunlit(toLeft ? right : left)) << "frame " << i;
    }
    EXPECT_EQ(renderer_->stillShadowDraws(), stillDraws);
}

TEST_F(WorldRendererTest, MeshThatLeavesTheSceneIsNoLongerDrawn) {
    boxes().push_back(mesh(kBox, {-3, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1}));
    frame();
    ASSERT_TRUE(red(at({-3, 2, 0})));
    boxes().pop_back();
    frame();
    EXPECT_FALSE(red(at({-3, 2, 0})));
    EXPECT_TRUE(groundGreen(at({-3, 0, 0})));
    EXPECT_EQ(renderer_->stillMeshes(), 1u);
}

}  // namespace
}  // namespace furrow::desktop
