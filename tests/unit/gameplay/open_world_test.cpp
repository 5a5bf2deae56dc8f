// The open world's controller and its level models on the virtual clock: the loading
// screen and its slider, the cut scene with its skip button, the objective, the back key,
// the level clock each level arms, the end with its unlock and counted balance, and the
// way on to the next level or home after the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_core/game_controller.h"
#include "game_core/store_script_handler.h"
#include "game_fixture.h"
#include "gameplay/gameplay_script_handler.h"
#include "gameplay/timer_script.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scenes.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

// The two durations go into the scene even when their flag is false. The first level relies on
// that: it is untimed but carries 100 seconds, and LevelClockTest expects its clock to stand at
// exactly 100.
struct LevelSpec {
    bool cutScene;
    float cutSeconds;
    bool timed;
    float seconds;
    std::string objective;
};

// `i` counts from 0 and the names from 1, so i = 1 gives "Level 2" with its clock at "Levels/Level
// 2/Timer". The paths must agree with the tree that load() writes. The level and its camera start
// inactive, so a test that finds one active knows it was switched on at run time. The objective is
// pasted in unescaped and has to be free of quotes and backslashes.
std::string levelJson(int i, const LevelSpec& l) {
    std::string me = "Levels/Level " + std::to_string(i + 1);
    return R"({"name": "Level )" + std::to_string(i + 1) + R"(", "active": false,
      "components": [{"type": "LevelModel_Handler", "fields": {
        "primaryObjective": ")" +
           l.objective + R"(", "containsCutScene": )" + (l.cutScene ? "true" : "false") +
           R"(, "cutSceneDuration": )" + std::to_string(l.cutSeconds) + R"(, "timeAloted": )" +
           std::to_string(l.seconds) + R"(, "isTimeOn": )" + (l.timed ? "true" : "false") + R"(,
        "timerScript": ")" +
           me + R"(/Timer", "cutSceneCamera": ")" + me + R"(/Camera"}}],
      "children": [{"name": "Timer", "components": [{"type": "TimerScript", "fields": {"timeBar": "UI/TimeBar"}}]},
                   {"name": "Camera", "active": false}]})";
}

class OpenWorldTest : public testing::GameFixture {
protected:
    // A cut scene without a clock, a clock without a cut scene, and both together. The tests
    // address these levels by index and repeat their texts and seconds, and rewardPerLevels in
    // load() holds one reward for each, so a change here has to be followed there.
    std::vector<LevelSpec> levels = {{true, 6, false, 100, "Drive to the barn"},
                                     {false, 0, true, 40, "Reach the gate"},
                                     {true, 4, true, 30, "Park the plough"}};

    void SetUp() override {
        GameFixture::SetUp();
        writeContent("build.json", R"({"scenes": [{"name": "Splash", "file": "empty.json"},
                                                  {"name": "MainMenu", "file": "empty.json"},
                                                  {"name": "Open", "file": "open.json"}]})");
        writeContent("empty.json", R"({"objects": []})");
    }

    // Writes the open-world scene and loads it; `frames` frames run after the load.
    void load(int selected, int frames = 1) {
        std::string lv;
        std::string list;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            lv += (i ? "," : "") + levelJson(static_cast<int>(i), levels[i]);
            list += std::string(i ? "," : "") + "\"Levels/Level " + std::to_string(i + 1) + "\"";
        }
        writeContent("open.json", R"({"objects": [
          {"name": "Wallet", "components": [{"type": "StoreScriptHandler", "fields": {"rewardPerLevels": [100, 60, 80]}}]},
          {"name": "UI", "children": [
            {"name": "Pause"}, {"name": "Reset"},
            {"name": "ObjDialog", "active": false, "children": [{"name": "ObjText", "components": [{"type": "Text"}]}]},
            {"name": "Skip", "active": false},
            {"name": "PauseScreen", "active": false}, {"name": "Failed", "active": false},
            {"name": "Complete", "active": false},
            {"name": "Total", "components": [{"type": "Text"}]},
            {"name": "TimeBar", "active": false, "children": [{"name": "TimerText", "components": [{"type": "Text"}]}]},
            {"name": "Revive", "active": false},
            {"name": "Loading", "active": false, "children": [
              {"name": "Slider", "components": [{"type": "Slider", "fields": {"value": 0}}]},
              {"name": "Text", "components": [{"type": "Text"}]}]}]},
          {"name": "Levels", "children": [)" +
                                      lv + R"(]},
          {"name": "Open", "components": [{"type": "GameplayScript_Handler", "fields": {
            "objDialoug": "UI/ObjDialog", "objText": "UI/ObjDialog/ObjText", "gpButtons": ["UI/Pause", "UI/Reset"],
            "pauseScreen": "UI/PauseScreen", "failedScreen": "UI/Failed", "completeScreen": "UI/Complete",
            "Levels": [)" + list + R"(], "skipCutScene": "UI/Skip", "totalCoinsEarned": "UI/Total",
            "timerText": "UI/TimeBar/TimerText", "rewardedAd": "UI/Revive", "timeBar": "UI/TimeBar",
            "timeToBeAlotedAfterRewardedVideo": 30, "Isloading": true, "LoadingSlider": "UI/Loading/Slider",
            "loading_Text": "UI/Loading/Text", "loadingScreen": "UI/Loading", "loadingScreenDisplayTime": 2}}]}]})");
        store().setInt("SelectedLevel", selected);
        ASSERT_TRUE(engine().scenes().readBuildList());
        engine().scenes().load("Open");
        // A load takes effect during a later frame, hence the wait; the limit of five ends it when
        // the scene is refused, and the ASSERT below then prints why. On a second load() in one
        // test "Open" may already be the active name, and then the reload has just `frames` frames
        // to happen in.
        for (int i = 0; i < 5 && engine().scenes().activeName() != "Open"; ++i) engine().runFrames(1);
        engine().runFrames(frames);
        ASSERT_EQ(engine().scenes().activeName(), "Open") << engine().scenes().lastRefusal();
        // The handler belongs to the scene and is replaced with it, so the pointer is fetched
        // again on each load. After a next() that reloads the scene, the old pointer must not be
        // used.
        gsh = GameplayScript_Handler::gsh();
        ASSERT_NE(gsh, nullptr);
    }

    bool active(const std::string& path) {
        Object* o = engine().find(path);
        return o && o->activeInHierarchy();
    }
    bool buttonsShown() { return active("UI/Pause") && active("UI/Reset"); }
    bool buttonsHidden() { return !active("UI/Pause") && !active("UI/Reset"); }
    std::string objText() { return engine().find("UI/ObjDialog/ObjText")->getComponent<Text>()->text; }
    TimerScript* timer(int level) {
        return engine().find("Levels/Level " + std::to_string(level) + "/Timer")->getComponent<TimerScript>();
    }
    void pressBack() {
        // One frame sees the key go down and the next sees it released; without the release, a
        // following call would find the key still held and not a new press.
        engine().input().pressKey(Key::Escape);
        engine().runFrames(1);
        engine().input().releaseKey(Key::Escape);
        engine().runFrames(1);
    }

    GameplayScript_Handler* gsh = nullptr;
};

TEST_F(OpenWorldTest, ASixSecondCutSceneShowsSkipAtThreeAndButtonsWithTheObjectiveAtSix) {
    // Measured from the load, the checks fall at about 2.05, 4.95, 5.10, 7.90 and 8.05 seconds.
    // The loading screen ends at 2, so the skip button is due at 2 + 3 = 5 and the objective at 2
    // + 6 = 8, each caught between a check shortly before and one shortly after.
    load(0);
    EXPECT_TRUE(active("Levels/Level 1"));
    EXPECT_FALSE(active("Levels/Level 2"));
    EXPECT_TRUE(active("UI/Loading"));
    EXPECT_TRUE(buttonsHidden());
    engine().run(2.05);  // the loading screen's two seconds
    EXPECT_FALSE(active("UI/Loading"));
    EXPECT_TRUE(active("Levels/Level 1/Camera"));
    engine().run(2.9);
    EXPECT_FALSE(active("UI/Skip"));
    engine().run(0.15);
    EXPECT_TRUE(active("UI/Skip"));
    EXPECT_TRUE(buttonsHidden());
    EXPECT_FALSE(active("UI/ObjDialog"));
    engine().run(2.8);
    EXPECT_FALSE(active("UI/ObjDialog"));
    EXPECT_TRUE(buttonsHidden());
    engine().run(0.15);
    EXPECT_TRUE(active("UI/ObjDialog"));
    EXPECT_EQ(objText(), "Drive to the barn");
    EXPECT_TRUE(buttonsShown());
    EXPECT_FALSE(active("UI/Skip"));
    EXPECT_FALSE(active("Levels/Level 1/Camera"));
}

TEST_F(OpenWorldTest, SkipShowsTheButtonsAndObjectiveAtOnceAndTheEndOfTheCutSceneChangesNothing) {
    load(0);
    engine().run(5.1);  // loading, then three seconds of the cut scene
    ASSERT_TRUE(active("UI/Skip"));
    // Two steps: the first marks the cut scene as skipped, the second brings up the buttons and
    // the objective and puts the camera away. The next test makes the first call alone and sees
    // neither buttons nor objective.
    gsh->skipButtonPressed();
    gsh->skipCurrentCutScene();
    EXPECT_TRUE(gsh->returnLevelModelHandler()->skipCutScene);
    EXPECT_TRUE(buttonsShown());
    EXPECT_TRUE(active("UI/ObjDialog"));
    EXPECT_FALSE(active("UI/Skip"));
    EXPECT_FALSE(active("Levels/Level 1/Camera"));
    // The player closes the objective and plays; the cut scene's own end shows nothing again.
    engine().find("UI/ObjDialog")->setActive(false);
    gsh->hideButtons();
    engine().run(4);
    EXPECT_FALSE(active("UI/ObjDialog"));
    EXPECT_TRUE(buttonsHidden());
}

TEST_F(OpenWorldTest, SkipMarkedAloneLeavesTheButtonsAndObjectiveHidden) {
    load(0);
    engine().run(5.1);
    gsh->skipButtonPressed();
    // Runs to 9.1 seconds, past the end at 8 where an unskipped cut scene brings up the objective.
    // The mark cancels that, so whoever sets it must also call skipCurrentCutScene().
    engine().run(4);
    EXPECT_TRUE(buttonsHidden());
    EXPECT_FALSE(active("UI/ObjDialog"));
}

TEST_F(OpenWorldTest, ALevelWithoutACutSceneShowsItsObjectiveWhenTheLoadingScreenCloses) {
    load(1);
    engine().run(1.9);
    EXPECT_FALSE(active("UI/ObjDialog"));
    engine().run(0.15);
    EXPECT_TRUE(active("UI/ObjDialog"));
    EXPECT_EQ(objText(), "Reach the gate");
    EXPECT_FALSE(active("UI/Skip"));
    // Shown once per scene load.
    engine().find("UI/ObjDialog")->setActive(false);
    gsh->ObjectiveDialoug();
    EXPECT_FALSE(active("UI/ObjDialog"));
}

struct LevelClock {
    int selected;
    bool timed;
    float seconds;
};

class LevelClockTest : public OpenWorldTest, public ::testing::WithParamInterface<LevelClock> {};

TEST_P(LevelClockTest, EachLevelArmsItsOwnClockAfterTheClocksOwnStartUp) {
    const LevelClock c = GetParam();
    // Two frames, because the level sets the clock after the clock's own start-up has run; the
    // flags are read once both are done.
    load(c.selected, 2);
    TimerScript* t = timer(c.selected + 1);
    EXPECT_EQ(t->stopTimer, !c.timed);
    EXPECT_EQ(t->stopSpinner, !c.timed);
    EXPECT_EQ(t->object().activeSelf(), c.timed);
    EXPECT_EQ(active("UI/TimeBar"), c.timed);
    EXPECT_EQ(t->timerText.get(), gsh->timerText.get());
    // The clock runs through the loading screen and waits while the objective is read.
    double start = engine().time().gameTime(), objectiveAt = -1;
    // `objectiveAt` keeps the moment the dialog is first seen, or -1 if that does not happen
    // within five seconds. Level 2 shows it at about 2, when loading ends, so its clock stands at
    // 40 - 2 = 38. Level 3 would show it at 2 + 4 = 6, so its clock runs the full five: 30 - 5 =
    // 25.
    while (engine().time().gameTime() - start < 5) {
        engine().runFrames(1);
        if (objectiveAt < 0 && active("UI/ObjDialog")) objectiveAt = engine().time().gameTime() - start;
    }
    double ran = objectiveAt < 0 ? 5 : objectiveAt;
    if (c.timed)
        EXPECT_NEAR(t->time, c.seconds - ran, 0.05);
    else
        EXPECT_FLOAT_EQ(t->time, c.seconds);
    // Closing the dialog lets the clock go on, so one more second gives 37 for level 2. Level 3
    // had no dialog open yet and comes to 24. An untimed clock has to keep its value exactly.
    engine().find("UI/ObjDialog")->setActive(false);
    engine().run(1);
    if (c.timed)
        EXPECT_NEAR(t->time, c.seconds - ran - 1, 0.05);
    else
        EXPECT_FLOAT_EQ(t->time, c.seconds);
}

INSTANTIATE_TEST_SUITE_P(OpenWorld, LevelClockTest,
                         ::testing::Values(LevelClock{0, false, 100}, LevelClock{1, true, 40},
                                           LevelClock{2, true, 30}),
                         [](const ::testing::TestParamInfo<LevelClock>& test) {
                             return "level_" + std::to_string(test.param.selected + 1);
                         });

TEST_F(OpenWorldTest, TheBackKeyPausesAndBackAgainResumes) {
    load(1);
    pressBack();
    EXPECT_TRUE(active("UI/PauseScreen"));
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.01f);
    pressBack();
    EXPECT_FALSE(active("UI/PauseScreen"));
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.f);
    pressBack();
    EXPECT_TRUE(active("UI/PauseScreen"));
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.01f);
    gsh->resumeGameplay();
    EXPECT_FALSE(active("UI/PauseScreen"));
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.f);
}

TEST_F(OpenWorldTest, TheLoadingSliderFillsIn167StepsAndStops) {
    // No extra frames after the load, so no slider step is missed by the count. The fixed frame of
    // 0.02 seconds makes it repeatable: 167 frames are 3.34 seconds, longer than the two seconds
    // the screen is displayed, so the slider keeps filling after the screen has closed. The limit
    // of 400 ends the loop if Isloading stays set.
    load(1, 0);
    Slider* slider = engine().find("UI/Loading/Slider")->getComponent<Slider>();
    Text* text = engine().find("UI/Loading/Text")->getComponent<Text>();
    int steps = 0;
    while (gsh->Isloading && steps < 400) {
        engine().runFrames(1, 0.02);
        ++steps;
    }
    EXPECT_EQ(steps, 167);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    EXPECT_EQ(text->text, "");  // the slider alone moves
    engine().runFrames(10, 0.02);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

TEST_F(OpenWorldTest, ABalanceOfExactly100CountsUpTo75AndStops) {
    // From a stored 0, the win adds the first entry of rewardPerLevels, 100, which makes the
    // balance exactly 100.
    store().setInt("TotalCoinsEarned", 0);
    load(0);
    gsh->levelFail_CompleteStatusEvent(1);
    EXPECT_TRUE(buttonsHidden());
    engine().run(1.95);
    EXPECT_FALSE(active("UI/Complete"));
    std::vector<std::string> shown;
    Text* total = engine().find("UI/Total")->getComponent<Text>();
    for (int i = 0; i < 120; ++i) {
        engine().runFrames(1);
        // Keeps a text only when it differs from the last one, so the list does not depend on how
        // many frames each number stays up. The leading empty text is from before the count
        // starts. The label ends at 75 while the stored balance is 100, so the two are checked
        // apart.
        if (shown.empty() || shown.back() != total->text) shown.push_back(total->text);
    }
    EXPECT_TRUE(active("UI/Complete"));
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 100);
    EXPECT_EQ(gsh->totalCoins, 100);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "0", "25", "50", "75"}));
}

struct LevelEnd {
    int level, unlocked, after;
};

class LevelEndUnlock : public OpenWorldTest, public ::testing::WithParamInterface<LevelEnd> {};

TEST_P(LevelEndUnlock, TheEndUnlocksOnlyFromTheHighestLevelAndNeverPastTheLast) {
    const LevelEnd c = GetParam();
    // The saved number is the highest unlocked index, and it goes up by one when that level is
    // won: level 0 with 0 saved gives 1. Level 0 with 1 saved is a replay and leaves 1, and level
    // 2 with 2 saved stays at 2, since there is no fourth level.
    store().setInt("TotalLevelsUnlocked", c.unlocked);
    load(c.level);
    gsh->levelFail_CompleteStatusEvent(1);
    engine().run(2.1);
    EXPECT_EQ(store().getInt("TotalLevelsUnlocked"), c.after);
    EXPECT_EQ(gsh->unlockedLevel, c.after);
}

INSTANTIATE_TEST_SUITE_P(OpenWorld, LevelEndUnlock,
                         ::testing::Values(LevelEnd{0, 0, 1}, LevelEnd{0, 1, 1}, LevelEnd{1, 1, 2},
                                           LevelEnd{2, 2, 2}),
                         [](const ::testing::TestParamInfo<LevelEnd>& test) {
                             return "level_" + std::to_string(test.param.level + 1) + "_with_" +
                                    std::to_string(test.param.unlocked) + "_unlocked";
                         });

TEST_F(OpenWorldTest, ALostLevelShowsTheFailureDialogAfterTwoSecondsAndSlowsTheGame) {
    load(1);
    gsh->levelFail_CompleteStatusEvent(0);
    engine().run(1.9);
    EXPECT_FALSE(active("UI/Failed"));
    engine().run(0.15);
    EXPECT_TRUE(active("UI/Failed"));
    EXPECT_FALSE(active("UI/Complete"));
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.01f);
}

TEST_F(OpenWorldTest, NextReloadsWithTheFollowingLevelAndGoesHomeAfterTheLast) {
    load(0);
    gsh->next();
    engine().runFrames(2);
    EXPECT_EQ(engine().scenes().activeName(), "Open");
    EXPECT_EQ(store().getInt("SelectedLevel"), 1);
    EXPECT_TRUE(active("Levels/Level 2"));
    EXPECT_FALSE(active("Levels/Level 1"));

    load(2);
    // The slow time scale, as a lost level leaves it, is set by hand; next() must bring it back to
    // 1 before the way home starts. The saved index stays at 2, since 3 would name no level.
    engine().time().setTimeScale(0.01f);
    GameplayScript_Handler::gsh()->next();
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.f);
    EXPECT_TRUE(active("UI/Loading"));
    for (int i = 0; i < 120 && engine().scenes().activeName() != "MainMenu"; ++i) engine().runFrames(1);
    EXPECT_EQ(engine().scenes().activeName(), "MainMenu");
    EXPECT_EQ(store().getInt("SelectedLevel"), 2);
}

TEST_F(OpenWorldTest, ARevivePutsTheBonusOnTheLevelsOwnClock) {
    load(1);
    TimerScript* t = timer(2);
    // The clock stops with about 0.4 seconds left, before it reaches zero, and keeps that
    // remainder. The revive adds timeToBeAlotedAfterRewardedVideo to it: 0.4 + 30 = 30.4. The two
    // stop flags are separate: the clock runs again while stopSpinner is still set.
    t->time = 0.4f;
    engine().runFrames(2);
    ASSERT_TRUE(t->stopTimer);
    gsh->VideoRewarded();
    EXPECT_FALSE(t->stopTimer);
    EXPECT_TRUE(t->stopSpinner);
    EXPECT_NEAR(t->time, 30.4f, 0.05f);
    EXPECT_FALSE(active("UI/Revive"));
}

class ModeSwitch : public OpenWorldTest, public ::testing::WithParamInterface<ModeType> {};

TEST_P(ModeSwitch, TheSwitchShowsItsObjectsOnlyInItsMode) {
    const ModeType mode = GetParam();
    // The mode is set before the load so that the switch finds it at start-up. "Open" is written
    // inactive, so seeing it active proves that the switch turned it on. The rewritten build list
    // replaces the one from SetUp() and has to be read again before the load.
    Game_Controller::Instance()->Mode = mode;
    writeContent("switch.json", R"({"objects": [{"name": "Open", "active": false},
        {"name": "Switch", "components": [{"type": "ActiveInMode", "fields": {"mode": "Mode_4", "objects": ["Open"]}}]}]})");
    writeContent("build.json", R"({"scenes": [{"name": "Switch", "file": "switch.json"}]})");
    ASSERT_TRUE(engine().scenes().readBuildList());
    engine().scenes().load("Switch");
    engine().runFrames(2);
    EXPECT_EQ(active("Open"), mode == ModeType::Mode_4);
}

INSTANTIATE_TEST_SUITE_P(OpenWorld, ModeSwitch,
                         ::testing::Values(ModeType::Mode_1, ModeType::Mode_2, ModeType::Mode_3,
                                           ModeType::Mode_4),
                         [](const ::testing::TestParamInfo<ModeType>& test) {
                             return "Mode_" + std::to_string(static_cast<int>(test.param) + 1);
                         });

}  // namespace
}  // namespace furrow
