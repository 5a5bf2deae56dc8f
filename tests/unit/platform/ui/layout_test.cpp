// Interface layout, hit-testing and pointer routing, as the desktop front feeds them.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../support/temp_folder.h"
#include "platform/engine/engine.h"
#include "platform/input/pointer.h"
#include "platform/platform_classes.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

// A held control such as a pedal or the joystick: records what reaches it.
class HoldProbe : public Component, public PointerTarget {
public:
    void pointerDown() override { ++downs; }
    void pointerUp() override { ++ups; }
    void pointerClick() override { ++clicks; }
    void pointerMove(Vec2 offset) override {
        lastOffset = offset;
        ++moves;
    }
    int downs = 0, ups = 0, clicks = 0, moves = 0;
    Vec2 lastOffset{9, 9};
};

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() : engine_(config()) { registerPlatformClasses(); }
    EngineConfig config() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }
    Object& canvas(int sortOrder = 0) {
        Object& o = engine_.createObject("Canvas");
        o.addComponent<Canvas>().sortOrder = sortOrder;
        return o;
    }
    // An element centred at (cx, cy) canvas units from the bottom-left corner.
    Object& element(Object& parent, const char* name, float cx, float cy, float w, float h) {
        Object& o = engine_.createObject(name, &parent);
        UiRect& r = o.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.offset = {cx, cy};
        r.size = {w, h};
        return o;
    }
    Button& button(Object& parent, const char* name, float cx, float cy, float w, float h, int* clicks) {
        Object& o = element(parent, name, cx, cy, w, h);
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        b.onClick.addListener([clicks] { ++*clicks; });
        return b;
    }
    void tap(Vec2 p, std::int64_t finger = 0) {
        router_.pointerDown(engine_, finger, p);
        router_.pointerUp(engine_, finger, p);
    }
    testing::TempFolder data_{"furrow-layout-"};
    Engine engine_;
    PointerRouter router_;
};

TEST_F(LayoutTest, TheTopmostInteractableControlUnderThePointerGetsTheClick) {
    Object& c = canvas();
    int below = 0, above = 0;
    button(c, "Below", 300, 300, 200, 100, &below);
    button(c, "Above", 380, 300, 200, 100, &above);  // a later sibling draws on top

    tap({420, 300});  // where both overlap
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    tap({220, 300});  // only the lower one is there
    EXPECT_EQ(below, 1);
    tap({900, 600});  // nothing there
    EXPECT_EQ(above + below, 2);

    // A canvas with a higher sort order lies over one made earlier.
    Object& front = canvas(5);
    int top = 0;
    button(front, "Top", 300, 300, 100, 100, &top);
    tap({300, 300});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(LayoutTest, APressOnALabelReachesItsButtonAndAPanelShieldsWhatIsBehindIt) {
    Object& c = canvas();
    int clicks = 0, behind = 0;
    button(c, "Behind", 640, 360, 300, 300, &behind);
    Button& b = button(c, "Play", 200, 100, 200, 80, &clicks);
    Object& label = engine_.createObject("Label", &b.object());
    label.addComponent<Text>().text = "PLAY";  // no UiRect: fills the button
    tap({200, 100});
    EXPECT_EQ(clicks, 1);

    Object& panel = element(c, "Panel", 640, 360, 1280, 720);
    panel.addComponent<Image>().color = {0, 0, 0, 0.5f};
    tap({640, 360});
    EXPECT_EQ(behind, 0);
    panel.getComponent<Image>()->catchesTouches = false;
    tap({640, 360});
    EXPECT_EQ(behind, 1);
}

TEST_F(LayoutTest, ADisabledControlGetsNothingAndLetsNothingThrough) {
    Object& c = canvas();
    int below = 0, disabled = 0;
    button(c, "Below", 300, 300, 200, 100, &below);
    Button& off = button(c, "Off", 300, 300, 100, 60, &disabled);
    off.interactable = false;
    router_.pointerDown(engine_, 0, {300, 300});
    EXPECT_FALSE(off.pressed());
    EXPECT_EQ(router_.held(0), nullptr);
    router_.pointerUp(engine_, 0, {300, 300});
    EXPECT_EQ(disabled, 0);
    EXPECT_EQ(below, 0);

    // Hidden or shrunk to nothing, it no longer covers the one below.
    off.object().setLocalScale({0, 0, 0});
    tap({300, 300});
    EXPECT_EQ(below, 1);
    off.object().setLocalScale({1, 1, 1});
    off.object().setActive(false);
    tap({300, 300});
    EXPECT_EQ(below, 2);
}

TEST_F(LayoutTest, ReleasingAwayFromTheControlIsNoClick) {
    Object& c = canvas();
    int clicks = 0;
    Button& b = button(c, "B", 300, 300, 200, 100, &clicks);
    router_.pointerDown(engine_, 0, {300, 300});
    EXPECT_TRUE(b.pressed());
    router_.pointerMove(engine_, 0, {800, 300});
    router_.pointerUp(engine_, 0, {800, 300});
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(LayoutTest, HeldControlsReportPressMovementAndReleasePerFinger) {
    Object& c = canvas();
    HoldProbe& gas = element(c, "Gas", 1100, 150, 100, 200).addComponent<HoldProbe>();
    HoldProbe& stick = element(c, "Stick", 200, 200, 200, 200).addComponent<HoldProbe>();

    router_.pointerDown(engine_, 1, {1100, 150});
    router_.pointerDown(engine_, 2, {200, 200});
    EXPECT_EQ(gas.downs, 1);
    EXPECT_EQ(stick.downs, 1);
    EXPECT_EQ(stick.lastOffset, (Vec2{0, 0}));
    EXPECT_TRUE(router_.holding(1));

    // The stick follows its finger in fractions of its half size, even off its edge.
    for (auto [p, want] : {std::pair{Vec2{300, 200}, Vec2{1, 0}},
                           {Vec2{150, 250}, Vec2{-0.5f, 0.5f}},
                           {Vec2{200, 500}, Vec2{0, 3}}}) {
        router_.pointerMove(engine_, 2, p);
        EXPECT_FLOAT_EQ(stick.lastOffset.x, want.x);
        EXPECT_FLOAT_EQ(stick.lastOffset.y, want.y);
    }
    int gasMoves = gas.moves;
    router_.pointerUp(engine_, 2, {200, 500});
    EXPECT_EQ(stick.ups, 1);
    EXPECT_EQ(stick.clicks, 0);  // released off the stick
    EXPECT_EQ(gas.ups, 0);       // the other finger still holds the pedal
    EXPECT_EQ(gas.moves, gasMoves);
    router_.pointerUp(engine_, 1, {1100, 150});
    EXPECT_EQ(gas.ups, 1);
    EXPECT_EQ(gas.clicks, 1);

    // Losing the window lifts every finger.
    router_.pointerDown(engine_, 3, {1100, 150});
    router_.cancelAll();
    EXPECT_EQ(gas.ups, 2);
    EXPECT_FALSE(router_.holding(3));
}

TEST_F(LayoutTest, ASliderFollowsTheFingerUnlessItIsNotInteractable) {
    Object& c = canvas();
    Object& track = element(c, "Volume", 640, 360, 400, 40);
    Slider& s = track.addComponent<Slider>();
    router_.pointerDown(engine_, 0, {540, 360});  // a quarter along
    EXPECT_FLOAT_EQ(s.value(), 0.25f);
    router_.pointerMove(engine_, 0, {1000, 360});  // past the end
    EXPECT_FLOAT_EQ(s.value(), 1.f);
    router_.pointerUp(engine_, 0, {1000, 360});

    s.interactable = false;
    router_.pointerDown(engine_, 0, {440, 360});
    router_.pointerUp(engine_, 0, {440, 360});
    EXPECT_FLOAT_EQ(s.value(), 1.f);
}

TEST_F(LayoutTest, TextTypedReachesTheFieldBeingEdited) {
    Object& c = canvas();
    Object& o = element(c, "Name", 640, 400, 400, 60);
    InputField& field = o.addComponent<InputField>();
    field.characterLimit = 5;
    int ended = 0;
    field.onEndEdit.addListener([&] { ++ended; });

    router_.typeText("ignored");  // nothing is being edited yet
    EXPECT_EQ(field.text, "");
    tap({640, 400});
    ASSERT_EQ(router_.editing(), &field);
    router_.typeText("Fa");
    router_.typeText("rmé");
    router_.typeText("rs");  // over the limit of five characters
    EXPECT_EQ(field.text, "Farmé");
    router_.backspace();
    EXPECT_EQ(field.text, "Farm");
    router_.submit();  // Return
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(router_.editing(), nullptr);
    router_.typeText("x");
    EXPECT_EQ(field.text, "Farm");

    // A press elsewhere also ends editing.
    tap({640, 400});
    ASSERT_EQ(router_.editing(), &field);
    tap({100, 100});
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(field.editing());
}

TEST_F(LayoutTest, AScrollViewClipsItsContentAndShiftsItByItsPosition) {
    Object& c = canvas();
    Object& view = element(c, "View", 640, 360, 400, 200);
    ScrollView& sv = view.addComponent<ScrollView>();
    Object& content = engine_.createObject("Content", &view);
    UiRect& r = content.addComponent<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {0, 1};
    r.pivot = {0, 0.5f};
    r.size = {1200, 0};  // three views wide, left edge at the view's
    sv.content = &content;
    int far = 0;
    button(content, "Far", 1100, 100, 100, 100, &far);  // at x 1100 of the content: out of view

    tap({440 + 1100, 360});
    EXPECT_EQ(far, 0);
    sv.setHorizontalPosition(1);  // the content's right edge meets the view's: shifted by 800
    tap({440 + 300, 360});
    EXPECT_EQ(far, 1);
}

struct ScreenCase {
    const char* name;
    int width, height;
    ScreenRect safe;
    float scale;
    float canvasWidth;
};

TEST_F(LayoutTest, TheCanvasScalesToTheScreenInsideItsSafeArea) {
    const ScreenCase cases[] = {
        {"reference", 1280, 720, {0, 0, 1280, 720}, 1.f, 1280},
        {"full HD", 1920, 1080, {0, 0, 1920, 1080}, 1.5f, 1280},
        // A 2400x1080 phone held with its notch on the left: the height decides.
        {"phone with notch", 2400, 1080, {132, 0, 2268, 1080}, 1.5f, 1512},
        // A 4:3 tablet: the width decides so nothing falls off the sides.
        {"tablet", 1024, 768, {0, 0, 1024, 768}, 0.8f, 1280},
    };
    for (const ScreenCase& sc : cases) {
        SCOPED_TRACE(sc.name);
        engine_.app().setScreen(sc.width, sc.height);
        engine_.app().setSafeArea(sc.safe);
        CanvasFrame f = canvasFrame(1280, 720, engine_.app().safeArea());
        EXPECT_FLOAT_EQ(f.scale, sc.scale);
        EXPECT_FLOAT_EQ(f.canvas().width, sc.canvasWidth);
    }

    // On the phone a pause button anchored top-left keeps clear of the notch and a coin bar
    // anchored top-right reaches the right edge.
    Object& c = canvas();
    Object& pause = engine_.createObject("Pause", &c);
    UiRect& pr = pause.addComponent<UiRect>();
    pr.anchorMin = pr.anchorMax = {0, 1};
    pr.offset = {50, -110};
    pr.size = {72, 72};
    Object& coins = engine_.createObject("Coins", &c);
    UiRect& cr = coins.addComponent<UiRect>();
    cr.anchorMin = cr.anchorMax = {1, 1};
    cr.pivot = {1, 1};
    cr.size = {220, 52};
    engine_.app().setScreen(2400, 1080);
    engine_.app().setSafeArea({132, 0, 2268, 1080});
    std::vector<UiNode> nodes = layoutInterface(engine_);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].rect, (PixelRect{132 + (50 - 36) * 1.5f, 1080 - (110 + 36) * 1.5f, 108, 108}));
    EXPECT_EQ(nodes[2].rect, (PixelRect{2400 - 330, 1080 - 78, 330, 78}));
    EXPECT_EQ(nodes[1].scale, (Vec2{1.5f, 1.5f}));

    HoldProbe& probe = pause.addComponent<HoldProbe>();
    router_.pointerDown(engine_, 0, {132 + 50 * 1.5f, 1080 - 110 * 1.5f});
    EXPECT_EQ(probe.downs, 1);
    router_.pointerDown(engine_, 1, {50 * 1.5f, 1080 - 110 * 1.5f});  // under the notch: nothing
    EXPECT_EQ(probe.downs, 1);
}

// A backdrop covers the notch too; the controls beside it, and the backdrop's own
// children, are laid out as before, and a touch under the notch still reaches no control.
TEST_F(LayoutTest, ABackdropFillsTheWholeScreenWhileControlsKeepToTheSafeArea) {
    engine_.app().setScreen(2400, 1080);
    engine_.app().setSafeArea({132, 0, 2268, 1080});
    Object& c = canvas();
    Object& backdrop = engine_.createObject("Backdrop", &c);
    UiRect& br = backdrop.addComponent<UiRect>();
    br.anchorMin = {0.2f, 0.2f};  // ignored: the whole screen it is
    br.fillsScreen = true;
    backdrop.addComponent<Image>();
    Object& sky = engine_.createObject("Sky", &backdrop);
    sky.addComponent<UiRect>().fillParent();
    int clicks = 0;
    button(c, "Play", 60, 60, 80, 80, &clicks);

    std::vector<UiNode> nodes = layoutInterface(engine_);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].rect, (PixelRect{132, 0, 2268, 1080}));
    EXPECT_EQ(nodes[1].rect, (PixelRect{0, 0, 2400, 1080}));
    EXPECT_EQ(nodes[1].clip, (PixelRect{0, 0, 2400, 1080}));
    EXPECT_EQ(nodes[2].rect, (PixelRect{0, 0, 2400, 1080}));
    EXPECT_EQ(nodes[2].clip, (PixelRect{0, 0, 2400, 1080}));
    EXPECT_EQ(nodes[3].rect, (PixelRect{132 + 20 * 1.5f, 20 * 1.5f, 120, 120}));

    tap({60, 500});  // under the notch, on the backdrop only
    EXPECT_EQ(clicks, 0);
    tap({132 + 60 * 1.5f, 60 * 1.5f});
    EXPECT_EQ(clicks, 1);

    // Without a notch the backdrop is simply the canvas.
    engine_.app().setScreen(1280, 720);
    engine_.app().setSafeArea({0, 0, 1280, 720});
    nodes = layoutInterface(engine_);
    EXPECT_EQ(nodes[1].rect, (PixelRect{0, 0, 1280, 720}));
}

}  // namespace
}  // namespace furrow
