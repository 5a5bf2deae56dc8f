// How particles reach the screen, recorded as drawing calls: world particles
// projected through the view at their size in metres, interface particles around
// their element and over their own canvas only, and each shape's look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../unit/support/temp_folder.h"
#include "app/desktop/frame_fingerprint.h"
#include "app/desktop/particle_draw.h"
#include "app/desktop/ui_draw.h"
#include "app/desktop/world_renderer.h"
#include "platform/engine/engine.h"
#include "platform/fx/particle_emitter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect.h"

namespace furrow::desktop {
namespace {

// One recorded shape() call with its rectangle, colour and style as they were passed. The clip
// rectangle is not kept, so these tests say nothing about clipping.
struct Shape {
    PixelRect rect;
    Color colour;
    ShapeStyle style;
};

// A painter that keeps shapes in the order they were drawn, so index 0 lies under index 1 on the
// screen. Lines and text are dropped and never add to the count. Text is measured as its bytes
// times the pixel size: "abc" at 10 gives 30.
class Recorder : public UiPainter {
public:
    void shape(const PixelRect& r, Color c, const ShapeStyle& s, const PixelRect&) override {
        shapes.push_back({r, c, s});
    }
    void line(Vec2, Vec2, float, Color, const PixelRect&) override {}
    void text(const PixelRect&, const std::string&, Color, float, TextAlign, const PixelRect&) override {}
    float textWidth(const std::string& t, float px) override { return static_cast<float>(t.size()) * px; }
    std::vector<Shape> shapes;
};

Vec2 centreOf(const PixelRect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// data_ is declared before engine_ because members are built in that order and config() reads the
// folder's path while engine_ is being built. Destruction runs the other way, so the folder
// outlives the engine.
class ParticleDrawTest : public ::testing::Test {
protected:
    ParticleDrawTest() : engine_(config()) {}
    EngineConfig config() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }
    // One still particle of `size` at the emitter's place (plus `speed` along x).
    ParticleEmitter& single(Object& o, ParticleSpace space, ParticleShape shape, float size,
                            float speed = 0) {
        // The object is off while the emitter is added and filled in, and goes on last, so the
        // emitter becomes active with these settings already in place.
        o.setActive(false);
        ParticleEmitter& e = o.addComponent<ParticleEmitter>();
        e.space = space;
        e.shape = shape;
        e.bursts = {{Amount{0}, 1}};
        // Each pair holds the same number twice, leaving no range to vary in, so the tests can
        // expect exact sizes and distances. A lifetime of 10 outlasts the longest run here, about
        // one second.
        e.lifetime = {10, 10};
        e.size = {size, size};
        e.speed = {speed, speed};
        e.direction = {1, 0, 0};
        e.spread = Amount{0};
        o.setActive(true);
        return e;
    }
    testing::TempFolder data_{"furrow-particledraw-"};
    Engine engine_;
};

// Both particles sit on the view axis and differ only in depth, 10 ahead against 5 behind. A
// single recorded shape at the centre must therefore be the one ahead.
TEST_F(ParticleDrawTest, WorldParticlesAreProjectedAtTheirSizeAndLeftOutBehindTheCamera) {
    Object& ahead = engine_.createObject("Ahead");
    ahead.setPosition({0, 0, 10});
    single(ahead, ParticleSpace::World, ParticleShape::Quad, 1.0f);
    Object& behind = engine_.createObject("Behind");
    behind.setPosition({0, 0, -5});
    single(behind, ParticleSpace::World, ParticleShape::Quad, 1.0f);
    engine_.runFrames(1);

    ViewPose pose;  // at the origin looking along +z, 60 degrees high
    PixelRect screen{0, 0, 1280, 720};
    Recorder rec;
    drawWorldParticles(ParticleEmitters::of(engine_), pose, viewProjection(pose, 1280.f / 720.f), screen,
                       rec);
    ASSERT_EQ(rec.shapes.size(), 1u) << "the particle behind the camera is not drawn";
    Vec2 c = centreOf(rec.shapes[0].rect);
    EXPECT_NEAR(c.x, 640, 0.5f);
    EXPECT_NEAR(c.y, 360, 0.5f);
    // One metre at 10 m through a 60-degree view on 720 pixels.
    float expected = 360.f / (10 * std::tan(30.f * 3.14159265f / 180.f));
    EXPECT_NEAR(rec.shapes[0].rect.height, expected, 0.5f);
}

TEST_F(ParticleDrawTest, InterfaceParticlesFollowTheirElementAndStayOnTheirCanvas) {
    Object& lower = engine_.createObject("Lower");
    lower.addComponent<Canvas>().sortOrder = 0;
    Object& panel = engine_.createObject("Panel", &lower);
    UiRect& r = panel.addComponent<UiRect>();
    r.size = {100, 100};
    r.offset = {200, 0};
    // The panel has no Image and so adds no shape of its own; the star is all that the lower
    // canvas records.
    single(panel, ParticleSpace::Interface, ParticleShape::Star, 20, 100);

    Object& upper = engine_.createObject("Upper");
    upper.addComponent<Canvas>().sortOrder = 1;
    Object& cover = engine_.createObject("Cover", &upper);
    cover.addComponent<UiRect>().size = {50, 50};
    cover.addComponent<Image>().color = {0, 0, 1, 1};
    engine_.runFrames(1);
    engine_.run(1.0);  // 100 units to the right

    std::vector<UiNode> nodes = layoutInterface(engine_);
    Recorder rec;
    // The callback is given a range of nodes and paints their particles into the same recorder.
    // The interface's shapes and the particles thus share one list, whose order is the drawing
    // order across both.
    drawInterface(nodes, rec, 0, nullptr, {0, 0, 1280, 720}, [&](std::size_t first, std::size_t end) {
        drawInterfaceParticles(ParticleEmitters::of(engine_), nodes, first, end, rec);
    });
    ASSERT_EQ(rec.shapes.size(), 2u);
    const Shape& star = rec.shapes[0];
    EXPECT_EQ(star.style.look, ShapeLook::Star) << "the particle comes before the canvas above it";
    EXPECT_EQ(rec.shapes[1].colour, (Color{0, 0, 1, 1}));
    Vec2 c = centreOf(star.rect);
    // Screen centre 640, the panel's offset 200, then 100 units a second for one second: 940. The
    // tolerance of 2 pixels allows 0.02 s of extra travel, since a frame has already run before
    // the timed second.
    EXPECT_NEAR(c.x, 640 + 200 + 100, 2.f);
    EXPECT_NEAR(c.y, 360, 0.5f);
    EXPECT_NEAR(star.rect.width, 20, 0.01f);
}

// Within one canvas an element's particles go over it and under the elements drawn after
// it: confetti behind the completion card never covers the card's buttons.
TEST_F(ParticleDrawTest, InterfaceParticlesGoUnderTheElementsDrawnAfterTheirOwn) {
    Object& canvas = engine_.createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& rain = engine_.createObject("Rain", &canvas);
    rain.addComponent<UiRect>().size = {10, 10};
    // At speed 0 the star stays in the middle, where the 300x300 card also lies, so the drawing
    // order decides which one is seen.
    single(rain, ParticleSpace::Interface, ParticleShape::Star, 20, 0);
    Object& card = engine_.createObject("Card", &canvas);
    card.addComponent<UiRect>().size = {300, 300};
    card.addComponent<Image>().color = {0, 0, 1, 1};
    engine_.runFrames(1);
    engine_.run(0.2);

    std::vector<UiNode> nodes = layoutInterface(engine_);
    Recorder rec;
    drawInterface(nodes, rec, 0, nullptr, {0, 0, 1280, 720}, [&](std::size_t first, std::size_t end) {
        drawInterfaceParticles(ParticleEmitters::of(engine_), nodes, first, end, rec);
    });
    ASSERT_EQ(rec.shapes.size(), 2u);
    EXPECT_EQ(rec.shapes[0].style.look, ShapeLook::Star) << "the card drawn later covers the particle";
    EXPECT_EQ(rec.shapes[1].colour, (Color{0, 0, 1, 1}));
}

TEST_F(ParticleDrawTest, EachShapeHasItsLook) {
    Particle p;
    p.angle = 30;
    struct Case {
        ParticleShape shape;
        ShapeLook look;
        bool ellipse;
        std::size_t calls;
    } cases[] = {
        {ParticleShape::Quad, ShapeLook::Plain, false, 1},
        {ParticleShape::Star, ShapeLook::Star, false, 1},
        {ParticleShape::Puff, ShapeLook::Puff, false, 1},
        {ParticleShape::Confetti, ShapeLook::Plain, false, 1},
        {ParticleShape::Coin, ShapeLook::Plain, true, 2},  // the disc and its rim
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case keeps the count to that shape's own calls.
        Recorder rec;
        paintParticle(rec, c.shape, {100, 100}, 10, p, {1, 1, 1, 1}, {0, 0, 1280, 720});
        // This must stop the test on a mismatch, because the lines below read the first shape.
        ASSERT_EQ(rec.shapes.size(), c.calls) << static_cast<int>(c.shape);
        EXPECT_EQ(rec.shapes[0].style.look, c.look);
        EXPECT_EQ(rec.shapes[0].style.ellipse, c.ellipse);
    }
    // A confetti strip is narrow and turned; seen edge-on it is a sliver and darker.
    Recorder face, edge;
    paintParticle(face, ParticleShape::Confetti, {0, 0}, 10, p, {1, 1, 1, 1}, {0, 0, 1, 1});
    // A quarter turn. The face-on strip is already recorded, so changing p here affects only the
    // second painting.
    p.flutter = 3.14159265f / 2;
    paintParticle(edge, ParticleShape::Confetti, {0, 0}, 10, p, {1, 1, 1, 1}, {0, 0, 1, 1});
    EXPECT_LT(face.shapes[0].rect.width, face.shapes[0].rect.height);
    EXPECT_FLOAT_EQ(face.shapes[0].style.rotation, 30);
    EXPECT_LT(edge.shapes[0].rect.width, face.shapes[0].rect.width * 0.5f);
    EXPECT_LT(edge.shapes[0].colour.r, face.shapes[0].colour.r);
    // Too small or see-through particles are not drawn at all.
    Recorder none;
    // Each call breaks one condition only: the first is opaque but 0.1 in size, the second is 10
    // in size but has zero alpha.
    paintParticle(none, ParticleShape::Quad, {0, 0}, 0.1f, p, {1, 1, 1, 1}, {0, 0, 1, 1});
    paintParticle(none, ParticleShape::Quad, {0, 0}, 10, p, {1, 1, 1, 0}, {0, 0, 1, 1});
    EXPECT_TRUE(none.shapes.empty());
}

TEST_F(ParticleDrawTest, MovingParticlesChangeTheFramesFingerprint) {
    Object& o = engine_.createObject("Dust");
    single(o, ParticleSpace::World, ParticleShape::Puff, 1, 2);
    engine_.runFrames(1);
    // Every call starts a new fingerprint, so nothing carries over from the previous one.
    auto print = [&] {
        FrameFingerprint f;
        f.add(ParticleEmitters::of(engine_));
        return f.value();
    };
    std::uint64_t before = print();
    // With no frame run in between, the value must repeat. Otherwise the difference checked after
    // the next frame would not prove that the particle's movement caused it.
    EXPECT_EQ(print(), before);
    engine_.runFrames(1);
    EXPECT_NE(print(), before);
}

// This test builds its own engine, with the folder again declared first. No frame is run: the
// layout is taken straight from the objects. Dim has no UiRect, yet its shape must span the full
// 1280 pixels. No particle callback is passed, so the image is the only shape.
TEST(BackdropLook, ABackdropImageIsVignetted) {
    const testing::TempFolder data("furrow-backdrop-");
    EngineConfig config;
    config.echoLog = false;
    config.dataDir = data.path();
    Engine engine(config);
    Object& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& dim = engine.createObject("Dim", &canvas);
    Image& img = dim.addComponent<Image>();
    img.color = {0, 0, 0, 0.6f};
    img.sprite = "backdrop";
    Recorder rec;
    drawInterface(layoutInterface(engine), rec, 0, nullptr, {0, 0, 1280, 720});
    ASSERT_EQ(rec.shapes.size(), 1u);
    EXPECT_EQ(rec.shapes[0].style.look, ShapeLook::Vignette);
    EXPECT_FLOAT_EQ(rec.shapes[0].rect.width, 1280);
}

}  // namespace
}  // namespace furrow::desktop
