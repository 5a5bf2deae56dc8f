// The back key reaches the topmost closable panel, once per press.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../support/temp_folder.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/platform_classes.h"
#include "platform/ui/back_action.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"

namespace furrow {
namespace {

// Runs engine frames with a simulated Escape key to find out which panel's back action answers. A
// test builds canvases and panels with the helpers, steps the engine, then compares handled_. The
// listeners append their panel's name there as they run, so one comparison checks the choice of
// panel, the order and the number of calls. Nothing clears handled_ between presses, so later
// expectations include the earlier names.
class BackActionTest : public ::testing::Test {
protected:
    BackActionTest() : engine_(config()) { registerPlatformClasses(); }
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
    // A full-screen panel whose back action records its name and, like a dialog, hides it.
    Object& panel(Object& parent, const std::string& name, bool closes = true) {
        Object& o = engine_.createObject(name, &parent);
        o.addComponent<UiRect>().fillParent();
        o.addComponent<Image>();
        BackAction& back = o.addComponent<BackAction>();
        Object* self = &o;
        back.onBack.addListener([this, self, name, closes] {
            handled_.push_back(name);
            if (closes) self->setActive(false);
        });
        return o;
    }
    // The second frame, with the key up, lets the next call count as a new press; a key that stays
    // down is answered once.
    void pressBack() {
        engine_.input().pressKey(Key::Escape);
        engine_.frame(1.0 / 60);
        engine_.input().releaseKey(Key::Escape);
        engine_.frame(1.0 / 60);
    }
    // Declared before engine_ because config() reads its path while engine_ is being constructed,
    // and members are built in declaration order.
    testing::TempFolder data_{"furrow-back-"};
    Engine engine_;
    std::vector<std::string> handled_;
};

TEST_F(BackActionTest, EachPressClosesOnlyTheTopPanel) {
    Object& c = canvas();
    panel(c, "Settings");
    Object& dialog = panel(c, "Confirm");  // a later sibling draws on top

    pressBack();
    EXPECT_EQ(handled_, (std::vector<std::string>{"Confirm"}));
    EXPECT_FALSE(dialog.activeSelf());

    pressBack();
    EXPECT_EQ(handled_, (std::vector<std::string>{"Confirm", "Settings"}));

    pressBack();  // nothing left open: back does nothing
    EXPECT_EQ(handled_.size(), 2u);
}

TEST_F(BackActionTest, APanelThatStaysOpenStillTakesThePress) {
    Object& c = canvas();
    panel(c, "Below");
    panel(c, "Above", /*closes=*/false);
    pressBack();
    pressBack();
    EXPECT_EQ(handled_, (std::vector<std::string>{"Above", "Above"}));
}

TEST_F(BackActionTest, HiddenPanelsAndDisabledActionsAreSkipped) {
    Object& c = canvas();
    panel(c, "Open");
    Object& hidden = panel(c, "Hidden");
    // Hidden and Disabled are later siblings than Open, so either would take the press first if it
    // were not skipped.
    hidden.setActive(false);
    Object& disabled = panel(c, "Disabled");
    disabled.getComponent<BackAction>()->setEnabled(false);

    pressBack();
    EXPECT_EQ(handled_, (std::vector<std::string>{"Open"}));
}

TEST_F(BackActionTest, ALaterCanvasIsOnTopWhateverTheSceneOrder) {
    // Created first, so scene order alone would put it below the other canvas; sortOrder 5 against
    // 0 is what raises it.
    Object& top = canvas(/*sortOrder=*/5);
    Object& bottom = canvas(0);
    panel(bottom, "Bottom");
    panel(top, "Top");
    pressBack();
    EXPECT_EQ(handled_, (std::vector<std::string>{"Top"}));
}

TEST_F(BackActionTest, HeldBackIsOnePress) {
    Object& c = canvas();
    panel(c, "First");
    panel(c, "Second");
    engine_.input().pressKey(Key::Escape);
    // The key is never released; if each frame counted as a press, Second would hide and First
    // would follow in handled_.
    for (int i = 0; i < 10; ++i) engine_.frame(1.0 / 60);
    EXPECT_EQ(handled_, (std::vector<std::string>{"Second"}));
}

}  // namespace
}  // namespace furrow
