// The interface batch's particle and backdrop looks on a real GL context: a star's
// tips and notches, a puff thinning out to its edge, a turned strip, a backdrop
// darker in its corners than at its centre, and world sprites hidden by what the
// world drew in front of them.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/desktop/font.h"
#include "app/desktop/offscreen.h"
#include "app/desktop/ui_batch.h"
#include "shared_window.h"

namespace furrow::desktop {
namespace {

constexpr int kSize = 200;

class UiLooksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_NE(sharedGlWindow(error), nullptr) << error;
    }
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(target_.create(kSize, kSize, error)) << error;
        batch_ = std::make_unique<UiBatch>(font_);
        ASSERT_TRUE(batch_->init(error)) << error;
    }
    // Paints over white with `paint`, then reads the picture back. The depth buffer holds
    // `worldDepth` (0 near to 1 far) everywhere, as if the world stood there.
    template <class F>
    void draw(F paint, bool depthTest = false, float worldDepth = 1) {
        target_.bind();
        glViewport(0, 0, kSize, kSize);
        glClearColor(1, 1, 1, 1);
        glClearDepthf(worldDepth);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepthf(1);
        batch_->begin(kSize, kSize);
        paint(*batch_);
        batch_->flush(depthTest);
        pixels_ = target_.readRgba();
    }
    // The red channel at (x, y), y up from the bottom like interface pixels.
    int red(int x, int y) const {
        auto i = static_cast<std::size_t>(((kSize - 1 - y) * kSize + x) * 4);
        return pixels_[i];
    }
    Font font_;
    OffscreenTarget target_;
    std::unique_ptr<UiBatch> batch_;
    std::vector<std::uint8_t> pixels_;
    const PixelRect all_{0, 0, kSize, kSize};
};

TEST_F(UiLooksTest, AStarHasFiveTipsAndNotchesBetween) {
    ShapeStyle s;
    s.look = ShapeLook::Star;
    draw([&](UiBatch& b) { b.shape({20, 20, 160, 160}, {0, 0, 0, 1}, s, all_); });
    EXPECT_LT(red(100, 100), 40) << "filled at its centre";
    EXPECT_LT(red(100, 165), 40) << "the top tip";
    // Between the top tip and the next, at 36 degrees and most of the radius out: empty.
    EXPECT_GT(red(100 + 37, 100 + 51), 215);
    EXPECT_GT(red(25, 25), 215) << "outside it";
}

TEST_F(UiLooksTest, APuffThinsOutTowardsItsEdge) {
    ShapeStyle s;
    s.look = ShapeLook::Puff;
    draw([&](UiBatch& b) { b.shape({0, 0, 200, 200}, {0, 0, 0, 1}, s, all_); });
    EXPECT_LT(red(100, 100), red(100, 150));
    EXPECT_LT(red(100, 150), red(100, 190));
    EXPECT_GT(red(2, 2), 250) << "nothing past its round edge";
}

TEST_F(UiLooksTest, ARotationTurnsTheShapeAboutItsCentre) {
    ShapeStyle s;
    s.rotation = 90;
    // A tall strip turned a quarter: it lies across.
    draw([&](UiBatch& b) { b.shape({90, 40, 20, 120}, {0, 0, 0, 1}, s, all_); });
    EXPECT_LT(red(50, 100), 40);
    EXPECT_LT(red(150, 100), 40);
    EXPECT_GT(red(35, 100), 215) << "past its turned ends";
    EXPECT_GT(red(100, 45), 215);
    EXPECT_GT(red(100, 155), 215);
}

TEST_F(UiLooksTest, ABackdropIsDarkerInItsCornersThanAtItsCentre) {
    ShapeStyle s;
    s.look = ShapeLook::Vignette;
    draw([&](UiBatch& b) { b.shape(all_, {0, 0, 0, 0.6f}, s, all_); });
    int centre = red(100, 100), corner = red(3, 3);
    EXPECT_LT(corner + 40, centre);
    // Dimmed everywhere: no pixel keeps the white behind it.
    EXPECT_LT(centre, 200);
}

TEST_F(UiLooksTest, WorldSpritesAreHiddenByWhatStandsInFrontOfThem) {
    ShapeStyle nearer, farther;
    nearer.depth = -0.8f;  // 0.1 in the depth buffer
    farther.depth = 0.2f;  // 0.6
    auto paint = [&](UiBatch& b) {
        b.shape({10, 50, 80, 100}, {0, 0, 0, 1}, nearer, all_);
        b.shape({110, 50, 80, 100}, {0, 0, 0, 1}, farther, all_);
    };
    draw(paint, true, 0.4f);
    EXPECT_LT(red(50, 100), 40) << "in front of the world";
    EXPECT_GT(red(150, 100), 250) << "behind it";
    // The interface itself ignores depth.
    draw(paint, false, 0.4f);
    EXPECT_LT(red(150, 100), 40);
}

}  // namespace
}  // namespace furrow::desktop
