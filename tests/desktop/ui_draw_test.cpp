// How interface elements look, recorded as the drawing calls they make.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../unit/support/temp_folder.h"
#include "app/desktop/ui_draw.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow::desktop {
namespace {

// One painter call, flattened so that all kinds share a list in drawing order. Fields that a kind
// doesn't use keep their defaults.
struct Call {
    std::string kind;  // "shape", "line" or "text"
    PixelRect rect;
    Color colour;
    ShapeStyle style;
    std::string text;
    float pixelSize = 0;
};

class Recorder : public UiPainter {
public:
    // The last rectangle is dropped here and in the other calls, so no test can check it.
    void shape(const PixelRect& r, Color c, const ShapeStyle& s, const PixelRect&) override {
        calls.push_back({"shape", r, c, s, {}, 0});
    }
    // Only the colour is kept; end points and thickness are not recorded.
    void line(Vec2, Vec2, float, Color c, const PixelRect&) override {
        calls.push_back({"line", {}, c, {}, {}, 0});
    }
    void text(const PixelRect& r, const std::string& t, Color c, float px, TextAlign,
              const PixelRect&) override {
        calls.push_back({"text", r, c, {}, t, px});
    }
    // Half the pixel size per byte, so widths need no font: "PLAY" at 20 px measures 40. Text
    // outside ASCII counts more than once per character.
    float textWidth(const std::string& t, float px) override {
        return static_cast<float>(t.size()) * px * 0.5f;
    }
    std::vector<Call> calls;
};

class UiDrawTest : public ::testing::Test {
protected:
    // config() reads data_, which must therefore be declared before engine_. Members are destroyed
    // in reverse, so the engine also goes before its folder does.
    UiDrawTest() : engine_(config()) {
        canvas_ = &engine_.createObject("Canvas");
        canvas_->addComponent<Canvas>();
    }
    EngineConfig config() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }
    // A null parent means the canvas itself. The size is in canvas units, which equal pixels only
    // while the canvas scale is 1.
    Object& element(const char* name, float w, float h, Object* parent = nullptr) {
        Object& o = engine_.createObject(name, parent ? parent : canvas_);
        UiRect& r = o.addComponent<UiRect>();
        r.size = {w, h};  // centred on the canvas
        return o;
    }
    // Lays out afresh on each call, so a test can change a component and draw again to see the
    // effect. The time drives the caret's blink, and editing names the field that has the caret.
    std::vector<Call> draw(double time = 0, const InputField* editing = nullptr) {
        Recorder rec;
        drawInterface(layoutInterface(engine_), rec, time, editing, {0, 0, 1280, 720});
        return rec.calls;
    }
    testing::TempFolder data_{"furrow-uidraw-"};
    Engine engine_;
    Object* canvas_ = nullptr;
};

// The bar is cut by narrowing its rectangle: 400 * 0.25 = 100, with the left edge staying at 640 -
// 200 = 440. The spinner keeps its whole rectangle and passes its fraction on in the style.
TEST_F(UiDrawTest, FillAmountsCutImagesAndTheSpinnerFillsClockwise) {
    Image& bar = element("Bar", 400, 20).addComponent<Image>();
    bar.fillMethod = FillMethod::Horizontal;
    bar.setFillAmount(0.25f);
    Image& spinner = element("Spinner", 140, 140).addComponent<Image>();
    spinner.fillMethod = FillMethod::Radial;
    spinner.setFillAmount(0.6f);
    std::vector<Call> calls = draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(calls[0].rect.width, 100);
    EXPECT_FLOAT_EQ(calls[0].rect.x, 640 - 200);  // filled from the left
    EXPECT_FLOAT_EQ(calls[1].style.radialFill, 0.6f);
    EXPECT_FLOAT_EQ(calls[1].rect.width, 140);

    // At zero no call is made at all, not even one with an empty rectangle.
    bar.setFillAmount(0);
    spinner.setFillAmount(0);
    EXPECT_TRUE(draw().empty());
}

TEST_F(UiDrawTest, ButtonsShowPressedAndDisabledAndTheirLabelsFadeWithThem) {
    Object& o = element("Play", 200, 80);
    Image& img = o.addComponent<Image>();
    img.color = {0.2f, 0.6f, 0.2f, 1};
    Button& b = o.addComponent<Button>();
    Object& label = engine_.createObject("Label", &o);
    label.addComponent<Text>().text = "PLAY";

    // The button's image comes first and its label second, and the indexes below rely on that
    // order.
    std::vector<Call> normal = draw();
    ASSERT_EQ(normal.size(), 2u);
    EXPECT_EQ(normal[0].colour, img.color);
    EXPECT_GT(normal[0].style.cornerRadius, 0);  // a floating button is rounded
    EXPECT_EQ(normal[1].text, "PLAY");

    b.pointerDown();
    std::vector<Call> pressed = draw();
    EXPECT_LT(pressed[0].colour.g, img.color.g);
    // Released before disabling, so that the next drawing shows the disabled look alone.
    b.pointerUp();

    b.interactable = false;
    std::vector<Call> off = draw();
    // Equal red and green stand for grey, as the image's own colour has 0.2 and 0.6.
    EXPECT_NEAR(off[0].colour.r, off[0].colour.g, 1e-6);  // grey
    EXPECT_LT(off[0].colour.a, 1);
    EXPECT_LT(off[1].colour.a, 1);
}

TEST_F(UiDrawTest, SlidersFillToTheirValueAndOnlyDraggableOnesHaveAHandle) {
    Object& o = element("Volume", 400, 30);
    Slider& s = o.addComponent<Slider>();
    s.setValue(0.5f);
    std::vector<Call> calls = draw();
    ASSERT_EQ(calls.size(), 3u);  // track, fill, handle
    EXPECT_EQ(calls[1].colour, kSliderFill);
    // Measured from the drawing rather than fixed, so the padding may change without breaking the
    // test. The fill is then half of what the track leaves between both insets.
    float inset = calls[1].rect.x - calls[0].rect.x;  // the fill sits inside the track
    EXPECT_NEAR(calls[1].rect.width, (400 - 2 * inset) * 0.5f, 1e-3);
    EXPECT_TRUE(calls[2].style.ellipse);
    // The handle is centred on the value: 0.5 along a track centred at 640 is 640 itself.
    EXPECT_NEAR(calls[2].rect.x + calls[2].rect.width / 2, 640, 1e-3);

    // The handle goes, while track and fill remain.
    s.interactable = false;  // a loading bar
    EXPECT_EQ(draw().size(), 2u);
}

TEST_F(UiDrawTest, AnInputFieldShowsItsPlaceholderAndABlinkingCaretWhileEdited) {
    Object& o = element("Name", 400, 60);
    o.addComponent<Image>().color = {1, 1, 1, 1};
    InputField& f = o.addComponent<InputField>();
    f.placeholder = "Your name";
    auto texts = [](const std::vector<Call>& calls) {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.kind == "text") out.push_back(c.text);
        return out;
    };
    auto shapes = [](const std::vector<Call>& calls) {
        int n = 0;
        for (auto& c : calls) n += c.kind == "shape";
        return n;
    };
    EXPECT_EQ(texts(draw()), std::vector<std::string>{"Your name"});
    // The click comes before the typing, as it would for a player.
    f.pointerClick();
    f.typeText("Ada");
    EXPECT_EQ(texts(draw(0.2, &f)), std::vector<std::string>{"Ada"});
    // At 0.2 s the caret is in the visible half of its blink, and at 0.7 s in the hidden half.
    EXPECT_EQ(shapes(draw(0.2, &f)), 2);  // background and caret
    EXPECT_EQ(shapes(draw(0.7, &f)), 1);  // the caret's off half of the blink
    // Same moment as the visible caret above, but with no field being edited only the background
    // is left.
    EXPECT_EQ(shapes(draw(0.2, nullptr)), 1);
}

TEST_F(UiDrawTest, ABackdropReachesUnderTheNotchButPanelsStayInTheSafeArea) {
    engine_.app().setScreen(2400, 1080);
    // The safe area starts at 132 and is 2268 wide, so it ends at the screen's right edge.
    engine_.app().setSafeArea({132, 0, 2268, 1080});
    Object& backdrop = engine_.createObject("Backdrop", canvas_);
    backdrop.addComponent<UiRect>().fillParent();
    backdrop.addComponent<Image>().color = {0, 0, 0, 0.75f};
    element("Dialog", 640, 300, &backdrop).addComponent<Image>();
    Recorder rec;
    // Called directly because draw() passes a 1280 by 720 rectangle.
    drawInterface(layoutInterface(engine_), rec, 0, nullptr, {0, 0, 2400, 1080});
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].rect, (PixelRect{0, 0, 2400, 1080}));
    // At scale 1.5 the safe area is 2268 / 1.5 = 1512 units wide, with its middle at 756. Half the
    // dialog is 320, so its left edge is 132 + 436 * 1.5 = 786.
    EXPECT_FLOAT_EQ(rec.calls[1].rect.x, 132 + (756 - 320) * 1.5f);  // centred in the safe area
}

TEST_F(UiDrawTest, TextGrowsWithTheCanvasScale) {
    element("Title", 600, 100).addComponent<Text>().text = "furrow";
    // 1920 by 1080 is 1.5 times 1280 by 720, so the 600 unit box becomes 900 px wide. No font size
    // is set, so 28 is the default.
    engine_.app().setScreen(1920, 1080);
    std::vector<Call> calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].pixelSize, 28 * 1.5f);
    EXPECT_FLOAT_EQ(calls[0].rect.width, 900);
}

}  // namespace
}  // namespace furrow::desktop
