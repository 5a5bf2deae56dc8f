/*
 * Builds a running level out of plain objects and gives tests direct pointers to its parts. A test
 * calls buildLevel first, since these pointers are null until then. It creates the fader, the
 * panel and the level script, lets the test change that script, and then wires and wakes the
 * controller and runs two frames. From there tests call the level, the panel or the player manager
 * and read the outcome from the texts, buttons, timer and route.
 */
#pragma once
// A small level world for the level script, the zones and the ride and tool
// sequences: the avatar rig (farmer, tractors, player manager), a screen fader,
// the instruction panel, a gameplay controller with its buttons and timer, and
// one level with three checkpoints.

#include <string>
#include <vector>

#include "avatar_fixture.h"
#include "game_core/game_controller.h"
#include "game_core/store_script_handler.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/timer_script.h"
#include "platform/core/object.h"
#include "platform/kits/minimap_route.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "world/instruction_manager_crop_mode.h"
#include "world/level_meta.h"
#include "world/ui_fader.h"

namespace furrow::testing {

// Call buildLevel once per test. The tasks, arrows and dests vectors are appended to and never
// cleared, so after a second call the indexes 0 to 2 would still mean the first level's objects.
class LevelRig : public AvatarFixture {
protected:
    static constexpr int kCheckpoints = 3;

    // Lays the world out; `setUp` may change the level script before anything starts.
    template <class SetUpLevel>
    void buildLevel(SetUpLevel setUp) {
        build(3);
        Object& faderObject = make("UIFader");
        fader = &faderObject.addComponent<UIFader>();
        overlay = &make("Overlay", &faderObject).addComponent<Image>();
        // The overlay starts clear and disabled, so darkness() begins at 0.
        overlay->color = {0, 0, 0, 0};
        overlay->setEnabled(false);
        fader->img = overlay;

        Object& ui = make("UI");
        // Created inactive and switched on after its fields are set, so the panel script wakes
        // with its object and both texts in place.
        Object& im = make("InstructionManager", &ui, false);
        panel = &im.addComponent<InstructionManager_CropMode>();
        panelObject = &make("InstructionPanel", &im, false);
        // The bar hangs under the UI root and not under the panel, so closing the panel does not
        // hide it.
        bar = &make("Bar", &ui).addComponent<Text>();
        typed = &make("Typed", panelObject).addComponent<Text>();
        panel->instrctionPanel = panelObject;
        panel->instructionBarTxt = bar;
        panel->instructionPanelTxt = typed;
        im.setActive(true);

        Object& w = make("Wallet");
        w.addComponent<StoreScriptHandler>();

        Object& levels = make("Levels");
        // The level stays inactive while it is filled in, and the rig never switches it on itself;
        // the controller reaches it through currentLevelsParent.
        Object& levelObject = make("Level 1", &levels, false);
        level = &levelObject.addComponent<LevelMeta>();
        // Dialogue numbers are indexes into this list from 0, so number 1 is the drive to the
        // tools.
        level->dialogues = {"Walk to the tractor.", "Drive to the tools.", "Park for the lifter.",
                            "Take the crop home."};
        level->tpPos = &pose("FarmerStart", {1, 0, 2}, 0);
        level->truckPos = &pose("TractorStart", {10, 0, 0}, 90);
        level->tractorSpawnPosToLoad = &pose("LoadingSpot", {-20, 0, 15}, 180);
        // Each checkpoint gets a task, an arrow path and a destination at the same index.
        // Destination 2, for example, lies at x 20 and z -10, so no two share an x or a z and the
        // route's target tells which one is current. Tasks and arrows start inactive, so an active
        // one was switched on by the code under test.
        for (int i = 0; i < kCheckpoints; ++i) {
            std::string n = std::to_string(i);
            tasks.push_back(&make("Task " + n, &levelObject, false));
            arrows.push_back(&make("Arrows " + n, &levelObject, false));
            dests.push_back(&pose("Destination " + n, {float(10 * i), 0, float(-5 * i)}, 0));
            level->levelTaskTriggers.push_back(tasks.back());
            level->levelTaskArrowPaths.push_back(arrows.back());
            level->triggers_Map_DesPoint.push_back(dests.back());
        }
        // Runs after the defaults and before the controller exists, so a test can override
        // anything set above.
        setUp(*level);

        Object& gm = make("GameManager", nullptr, false);
        gpm = &gm.addComponent<GamePlayManager>();
        timer = &gm.addComponent<TimerScript>();
        gpm->soundSlider = &make("Sound", &ui).addComponent<Slider>();
        gpm->musicSlider = &make("Music", &ui).addComponent<Slider>();
        gpm->gameOverAllCoins = &make("Coins", &ui).addComponent<Text>();
        gpm->currentLevelsParent = &levels;
        gpm->isLoading = false;
        gpm->loadingScreenDisplayTime = 0;
        pauseButton = &make("PauseButton", &ui);
        gpm->gpButtons.push_back(pauseButton);
        rideButton = &make("RideButton", &ui, false);
        dismountButton = &make("DismountButton", &ui, false);
        attachButton = &make("AttachButton", &ui, false);
        releaseButton = &make("ReleaseButton", &ui, false);
        Object& reset = make("ResetButton", &ui);
        resetButton = &reset.addComponent<Button>();
        gpm->rideTractorBtn = rideButton;
        gpm->dismountTractorBtn = dismountButton;
        gpm->attachToolBtn = attachButton;
        gpm->releaseToolBtn = releaseButton;
        gpm->resetBtn = &reset;
        shop = &make("ShopPanel", &ui, false);
        gpm->shopPanel = shop;
        Object& routes = make("MinimapRoutes");
        route = &routes.addComponent<MinimapRoute>();
        gpm->_minimapRoutes = &routes;
        timer->timerText = &make("TimerText", &ui).addComponent<Text>();
        timer->rewardedAd = &make("Revive", &ui, false);
        // Woken last, because the controller and the timer need the references assigned above. The
        // two frames that follow let the start-up work run before the test's first step.
        gm.setActive(true);
        engine().runFrames(2);
    }
    void buildLevel() {
        buildLevel([](LevelMeta&) {});
    }

    // Dereferences the instance unchecked, so one must exist. It does not depend on buildLevel: a
    // test may set values here before laying out the level.
    Game_Controller& gc() { return *Game_Controller::Instance(); }
    // A disabled overlay counts as no darkness, whatever alpha its colour still has.
    float darkness() const { return overlay->enabled() ? overlay->color.a : 0.f; }
    // The gameplay controller has been told the level is won: it stops the countdown at once.
    bool completionReported() const { return timer->stopTimer; }
    // Call this before relying on completionReported(), since a stopped timer reads as a reported
    // win. The 1000 seconds keep the countdown from running out and stopping by itself during a
    // short test.
    void armTimer() {
        timer->time = 1000;
        timer->stopTimer = false;
    }
    // Exactly the index `n` of the checkpoint arrays is active.
    void expectCheckpoint(int n) {
        // Looks at every index, so a checkpoint left active beside the right one fails as well.
        for (int i = 0; i < kCheckpoints; ++i) {
            EXPECT_EQ(tasks[std::size_t(i)]->activeSelf(), i == n) << "task " << i;
            EXPECT_EQ(arrows[std::size_t(i)]->activeSelf(), i == n) << "arrows " << i;
        }
        EXPECT_EQ(level->checkPointnum, n);
    }
    // The farmer has got into the tractor at its start, as the ride sequence leaves him.
    void drive() {
        // Needs a built level: the tractor is first placed at the level's start position, and only
        // then does the farmer ride it.
        pm->InitilizeTractor(level->truckPos.get());
        pm->RideTractor();
    }
    // Creates a bare object with the given tag, for zones that judge a visitor by its tag.
    Object& tagged(const std::string& tag) {
        Object& o = make("Body " + tag);
        o.setTag(tag);
        return o;
    }

    UIFader* fader = nullptr;
    Image* overlay = nullptr;
    InstructionManager_CropMode* panel = nullptr;
    Object* panelObject = nullptr;
    Text* bar = nullptr;
    Text* typed = nullptr;
    LevelMeta* level = nullptr;
    // Parallel vectors in checkpoint order: one index means the same checkpoint in all three.
    std::vector<Object*> tasks, arrows, dests;
    GamePlayManager* gpm = nullptr;
    TimerScript* timer = nullptr;
    Object* pauseButton = nullptr;
    Object* rideButton = nullptr;
    Object* dismountButton = nullptr;
    Object* attachButton = nullptr;
    Object* releaseButton = nullptr;
    Button* resetButton = nullptr;
    Object* shop = nullptr;
    MinimapRoute* route = nullptr;
};

}  // namespace furrow::testing
