// Saved values outside what the game ever writes (a damaged or hand-edited save) on
// each screen that reads them: the screen falls back to something playable and says
// so in exactly one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "frontend/main_menu_manager.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"

namespace furrow {
namespace {

struct StoredCase {
    const char* key;
    int value;
    const char* scene;
    // The tractor store's Back brought the player to the selection scene.
    bool backFromStore;
    // A mode whose level panel the player opens after the scene started (0: none).
    int openMode;
    const char* logLine;
    // What the screen shows instead.
    const char* shown;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.key << "=" << c.value << " on " << c.scene;
}

class StoredValuesTest : public testing::GameContentTest, public ::testing::WithParamInterface<StoredCase> {
protected:
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-stored-");
    }
    int linesWith(const std::string& fragment) const {
        int n = 0;
        for (const LogLine& line : engine_->log().lines())
            if (line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
    Object* find(const std::string& path) { return engine_->find(path); }
};

TEST_P(StoredValuesTest, FallsBackWithOneLogLine) {
    const StoredCase& c = GetParam();
    engine_->store().setInt(c.key, c.value);
    MainMenu_Manager::backFromPlayerSelection(*engine_) = c.backFromStore;
    const SceneEntry* entry = engine_->scenes().lookup(c.scene);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(engine_->scenes().loadNow(*entry)) << engine_->scenes().lastRefusal();
    engine_->runFrames(1);
    if (c.openMode != 0) {
        std::string button = "Canvas/ModeSelectionPanel/Cards/Mode" + std::to_string(c.openMode) + "Button";
        Object* b = find(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_NE(b->getComponent<Button>(), nullptr);
        b->getComponent<Button>()->pointerClick();
        engine_->run(4.8);
    }
    // The screen goes on running with the fallback.
    engine_->run(1.0);

    EXPECT_EQ(linesWith(c.logLine), 1) << "log line: " << c.logLine;
    Object* shown = find(c.shown);
    ASSERT_NE(shown, nullptr) << c.shown;
    EXPECT_TRUE(shown->activeInHierarchy()) << c.shown;
    // The key itself is left for the player's next action to rewrite, except where the
    // screen always stores its own choice.
    if (std::string(c.key) != "CurrentMode") {
        EXPECT_EQ(engine_->store().getInt(c.key), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StoredValuesTest,
    ::testing::Values(
        StoredCase{"CurrentMode", 9, "Selection", true, 0,
                   "stored mode 9 is outside modes 1 to 4; showing mode 2", "Canvas/Mode2Levels"},
        StoredCase{"CurrentMode", 0, "Selection", true, 0, "stored mode 0 is outside", "Canvas/Mode2Levels"},
        StoredCase{"CurrentMode", -7, "Selection", true, 0, "stored mode -7 is outside",
                   "Canvas/Mode2Levels"},
        StoredCase{"TotalLevelsUnlockedMode1", -3, "Selection", false, 1,
                   "stored progress -3 under \"TotalLevelsUnlockedMode1\" is outside",
                   "Canvas/Mode1Levels/Grid/Content/Level 1/Highlight"},
        StoredCase{"TotalLevelsUnlockedMode3", 999, "Selection", false, 3,
                   "stored progress 999 under \"TotalLevelsUnlockedMode3\" is outside",
                   "Canvas/Mode3Levels/Grid/Content/Level 8/Highlight"},
        StoredCase{"SelectedLevel", -3, "Gameplay", false, 0, "stored level -3 is outside",
                   "Levels/Mode1Levels/Level 1"},
        StoredCase{"SelectedLevel", 999, "Gameplay", false, 0, "stored level 999 is outside",
                   "Levels/Mode1Levels/Level 1"},
        StoredCase{"currentSelectedPlayer", 50, "Gameplay", false, 0, "saved tractor 50 is outside",
                   "Tractors/Tractor Red"},
        StoredCase{"currentSelectedPlayer", -1, "Gameplay", false, 0, "saved tractor -1 is outside",
                   "Tractors/Tractor Red"},
        StoredCase{"Consents", 7, "Profile", false, 0, "stored consent state 7 is neither 0 nor 1",
                   "Canvas/ConsentPanel/Card"},
        StoredCase{"Profile", -2, "Profile", false, 0, "stored profile state -2 is neither 0 nor 1",
                   "Canvas/ConsentPanel/Card"}));

// A value in range says nothing: the fallbacks above are not a log line on every start.
TEST_F(StoredValuesTest, ValuesInRangeLogNothing) {
    Store& store = engine_->store();
    store.setInt("CurrentMode", 3);
    store.setInt("TotalLevelsUnlockedMode3", 7);
    MainMenu_Manager::backFromPlayerSelection(*engine_) = true;
    ASSERT_TRUE(engine_->scenes().loadNow(*engine_->scenes().lookup("Selection")));
    engine_->runFrames(1);
    engine_->run(0.5);
    EXPECT_EQ(linesWith("is outside"), 0);
    ASSERT_NE(find("Canvas/Mode3Levels/Grid/Content/Level 8/Highlight"), nullptr);
    EXPECT_TRUE(find("Canvas/Mode3Levels/Grid/Content/Level 8/Highlight")->activeInHierarchy());
}

// A fresh visit stores mode 2 without reading the old value, so a bad one is not news.
TEST_F(StoredValuesTest, AFreshVisitReplacesABadModeSilently) {
    engine_->store().setInt("CurrentMode", 9);
    ASSERT_TRUE(engine_->scenes().loadNow(*engine_->scenes().lookup("Selection")));
    engine_->runFrames(1);
    EXPECT_EQ(engine_->store().getInt("CurrentMode"), 2);
    EXPECT_EQ(linesWith("stored mode"), 0);
    EXPECT_TRUE(find("Canvas/ModeSelectionPanel")->activeInHierarchy());
}

// Neither step left to ask (a save the game never writes itself): on to the menu
// rather than an empty screen.
TEST_F(StoredValuesTest, NothingLeftToAskGoesOnToTheMenu) {
    engine_->store().setInt("Consents", 0);
    engine_->store().setInt("Profile", 0);
    ASSERT_TRUE(engine_->scenes().loadNow(*engine_->scenes().lookup("Profile")));
    engine_->runFrames(1);
    EXPECT_FALSE(find("Canvas/ConsentPanel")->activeInHierarchy());
    EXPECT_FALSE(find("Canvas/ProfilePanel")->activeInHierarchy());
    EXPECT_TRUE(find("Canvas/LoadingPanel")->activeInHierarchy());
    engine_->run(7.0);
    EXPECT_EQ(engine_->scenes().activeName(), "MainMenu");
}

}  // namespace
}  // namespace furrow
