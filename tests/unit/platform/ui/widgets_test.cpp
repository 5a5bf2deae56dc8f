// The interface widgets as a finger and the game's code use them.
#include <gtest/gtest.h>

#include "../../support/temp_folder.h"
#include "platform/engine/engine.h"
#include "platform/platform_classes.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace furrow {
namespace {

// Exercises the widgets by calling their own methods directly, with no pointer routing and no
// frames run. make() puts one widget on a new object; the test then changes fields, sends clicks
// or values and reads back the state, often with a listener counting the reports. The engine
// supplies the objects and the log that receives a listener's error.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() : engine_(config()) { registerPlatformClasses(); }
    EngineConfig config() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }
    template <class T>
    T& make(const char* name) {
        return engine_.createObject(name).addComponent<T>();
    }
    testing::TempFolder data_{"furrow-widgets-"};
    Engine engine_;
};

TEST_F(WidgetTest, AThrowingListenerIsLoggedOnceAndTheOthersStillRun) {
    Button& b = make<Button>("Ok");
    int after = 0;
    b.onClick.addListener([] { throw MissingReference("the panel is missing"); });
    b.onClick.addListener([&] { ++after; });
    b.pointerClick();
    EXPECT_EQ(after, 1);
    std::size_t errors = 0;
    for (const LogLine& line : engine_.log().lines())
        if (line.level == LogLevel::Error) {
            ++errors;
            EXPECT_EQ(line.text, "Ok (Button) listener: the panel is missing");
        }
    EXPECT_EQ(errors, 1u);
}

TEST_F(WidgetTest, AButtonClicksOnlyWhileInteractableAndActive) {
    Button& b = make<Button>("Button");
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    b.pointerClick();
    b.interactable = false;
    b.pointerDown();
    EXPECT_FALSE(b.pressed());
    b.pointerClick();
    b.interactable = true;
    b.object().setActive(false);
    b.pointerClick();
    // Of the three clicks only the first counts: the second finds the button not interactable, the
    // third finds its object inactive.
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ASliderClampsToItsRangeAndReportsOnlyRealChanges) {
    Slider& s = make<Slider>("Slider");
    s.minValue = 0;
    s.maxValue = 1;
    int changes = 0;
    s.onValueChanged.addListener([&] { ++changes; });
    for (auto [set, got] : {std::pair{0.5f, 0.5f}, {1.7f, 1.f}, {-2.f, 0.f}}) {
        s.setValue(set);
        EXPECT_FLOAT_EQ(s.value(), got);
    }
    s.setValue(0.f);  // unchanged: no report
    EXPECT_EQ(changes, 3);
    s.setValueWithoutNotify(0.25f);
    EXPECT_EQ(changes, 3);
    s.wholeNumbers = true;
    // The range is widened before the set, or 6.6 would be clamped to 1 instead of rounded to 7.
    s.maxValue = 10;
    s.setValue(6.6f);
    EXPECT_FLOAT_EQ(s.value(), 7);
    s.interactable = false;
    s.dragTo(0.1f);
    EXPECT_FLOAT_EQ(s.value(), 7);
}

TEST_F(WidgetTest, AToggleFlipsOnAClickAndReports) {
    Toggle& t = make<Toggle>("Toggle");
    int changes = 0;
    t.onValueChanged.addListener([&] { ++changes; });
    EXPECT_TRUE(t.isOn());
    t.pointerClick();
    EXPECT_FALSE(t.isOn());
    t.setIsOn(false);
    t.setIsOnWithoutNotify(true);
    // Only the click is reported: setIsOn(false) finds the toggle already off, and the last call
    // changes it silently.
    EXPECT_EQ(changes, 1);
}

TEST_F(WidgetTest, AnInputFieldTakesTextWhileEditingUpToItsLimit) {
    InputField& f = make<InputField>("Name");
    f.characterLimit = 5;
    std::string ended;
    f.onEndEdit.addListener([&] { ended = f.text; });
    f.typeText("ignored");  // not editing yet
    EXPECT_EQ(f.text, "");
    f.pointerClick();
    EXPECT_TRUE(f.editing());
    f.typeText("Zoë");
    f.typeText("Farmer");
    EXPECT_EQ(f.text, "ZoëFa");  // five characters, the ë counting as one
    f.backspace();
    EXPECT_EQ(f.text, "ZoëF");
    // The first of these two calls removes the F and the second the whole ë, though that takes two
    // bytes in UTF-8.
    f.backspace();
    f.backspace();
    EXPECT_EQ(f.text, "Zo");
    // The newline ends editing, so the listener sees Zoe; the limit of five would still have let
    // two more characters in.
    f.typeText("e\nmore");
    EXPECT_FALSE(f.editing());
    EXPECT_EQ(ended, "Zoe");
}

TEST_F(WidgetTest, FillAndScrollPositionsStayWithinZeroAndOne) {
    Image& img = make<Image>("Spinner");
    ScrollView& view = make<ScrollView>("View");
    for (auto [set, got] : {std::pair{0.4f, 0.4f}, {1.3f, 1.f}, {-0.2f, 0.f}}) {
        img.setFillAmount(set);
        view.setHorizontalPosition(set);
        EXPECT_FLOAT_EQ(img.fillAmount(), got);
        EXPECT_FLOAT_EQ(view.horizontalPosition(), got);
    }
}

TEST_F(WidgetTest, RectsResolveInsideTheirParent) {
    UiRect& r = make<UiRect>("Rect");
    PixelRect screen{0, 0, 1280, 720};
    r.anchorMin = r.anchorMax = {1, 1};
    r.size = {200, 50};
    r.offset = {-110, -35};
    // The anchor point (1280, 720) plus the offset gives the centre (1170, 685); taking off half
    // the size, 100 and 25, gives the corner (1070, 660).
    EXPECT_EQ(r.resolve(screen), (PixelRect{1070, 660, 200, 50}));
    r.fillParent();
    EXPECT_EQ(r.resolve(screen), screen);
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    // With the anchors apart, size is added to the span between them: 1280 - 40 = 1240 wide and 0
    // + 60 high. Half of 1240 to the left of the middle at 640 gives x 20. The earlier offset
    // plays no part, as fillParent() has cleared it.
    r.size = {-40, 60};
    r.pivot = {0.5f, 0};
    EXPECT_EQ(r.resolve(screen), (PixelRect{20, 0, 1240, 60}));
}

}  // namespace
}  // namespace furrow
