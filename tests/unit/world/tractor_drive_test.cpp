// The four tractors of the gameplay scene, driven headless: each is picked by
// the saved index, drives on its pedal, and they differ in how fast they go.
// The engine note follows the speed, and a hitched tool is heard while moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/pointer.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/orbit_camera.h"
#include "platform/kits/pedal_control.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/kits/vehicle_input.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/layout.h"
#include "world/player_manager.h"
#include "world/tools_handler.h"
#include "world/tractor_sound.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

class TractorDriveTest : public ::testing::Test {
protected:
    void SetUp() override { registerGameClasses(); }
    void TearDown() override { engine_.reset(); }

    // The gameplay scene with tractor `index` saved as the player's choice, past its loading screen.
    PlayerManager& loadWith(int index) {
        engine_.reset();
        engine_ = testing::makeGameEngine(data_.path());
        engine_->store().setInt("currentSelectedPlayer", index);
        EXPECT_TRUE(engine_->scenes().readBuildList());
        const SceneEntry* gameplay = engine_->scenes().byName("Gameplay");
        EXPECT_NE(gameplay, nullptr);
        EXPECT_TRUE(gameplay && engine_->scenes().loadNow(*gameplay)) << engine_->scenes().lastRefusal();
        engine_->run(0.1);
        Object* pmObject = engine_->find("PlayerManager");
        EXPECT_NE(pmObject, nullptr);
        return *pmObject->getComponent<PlayerManager>();
    }

    // Rides the tractor from the scene's tractor spawn and holds the gas pedal for `seconds`;
    // returns the highest forward speed.
    float drive(PlayerManager& pm, double seconds) {
        pm.InitilizeFarmer(engine_->find("AvatarSpawns/FarmerSpawn"));
        pm.InitilizeIdleTractor(engine_->find("AvatarSpawns/TractorSpawn"));
        engine_->run(0.5);
        pm.InitilizeTractor(pm.currentTractor.get());
        pm.RideTractor();
        engine_->run(1.0);  // onto its wheels
        PedalControl* gas = engine_->find("Canvas/TractorControls/Gas")->getComponent<PedalControl>();
        gas->pointerDown();
        float top = 0;
        for (double t = 0; t < seconds; t += 0.1) {
            engine_->run(0.1);
            top = std::max(top, pm.vehicle()->speed());
        }
        gas->pointerUp();
        return top;
    }

    testing::TempFolder data_{"furrow-drive-"};
    std::unique_ptr<Engine> engine_;
};

TEST_F(TractorDriveTest, TheFourTractorsAreDistinctAndDifferInTopSpeedAndMass) {
    float top[4] = {};
    float mass[4] = {};
    std::string names[4];
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        PlayerManager& pm = loadWith(i);
        ASSERT_EQ(pm.allTractors.size(), 4u);
        ASSERT_EQ(pm.currentTractor.get(), pm.allTractors[static_cast<std::size_t>(i)].get());
        names[i] = pm.currentTractor->name();
        // Every tractor carries the whole rig: eight tools and seven loads on cart and trolley.
        ToolsHandler* tools = pm.tools();
        ASSERT_NE(tools, nullptr);
        EXPECT_EQ(tools->tractorTools.size(), 8u);
        EXPECT_EQ(tools->cartItemLoaded.size(), 7u);
        EXPECT_EQ(tools->trollyItemLoaded.size(), 7u);
        for (auto& t : tools->tractorTools) EXPECT_TRUE(t.alive());
        EXPECT_TRUE(tools->farmerRespawnPos.alive());
        EXPECT_TRUE(tools->customCOM_Pos.alive());
        top[i] = drive(pm, 14);
        mass[i] = pm.vehicle()->body()->mass;
        // Still under its own limit, and going.
        EXPECT_LE(top[i], pm.vehicle()->maxSpeed + 0.3f) << names[i];
        EXPECT_GT(top[i], 5.f) << names[i];
        EXPECT_TRUE(engine_->find("Canvas/TractorControls")->activeInHierarchy());
        EXPECT_FALSE(engine_->find("Canvas/TPControls")->activeInHierarchy());
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            EXPECT_NE(names[a], names[b]);
            EXPECT_GT(std::fabs(top[a] - top[b]), 1.f) << names[a] << " vs " << names[b];
            EXPECT_NE(mass[a], mass[b]);
        }
}

TEST_F(TractorDriveTest, TheEngineNoteRisesWithSpeedAndTheToolIsHeardOnlyWhileMoving) {
    PlayerManager& pm = loadWith(1);
    Object* tractor = pm.currentTractor.get();
    auto* sound = tractor->getComponent<TractorSound>();
    ASSERT_NE(sound, nullptr);
    AudioSource* engineNote = sound->engineSource.get();
    AudioSource* tool = sound->toolSource.get();
    ASSERT_TRUE(engineNote && tool);

    pm.InitilizeIdleTractor(engine_->find("AvatarSpawns/TractorSpawn"));
    engine_->run(0.5);
    EXPECT_FALSE(engineNote->isPlaying());  // parked: engine off

    pm.tools()->DisableAllTools();
    pm.tools()->EnableTractorTool(0);  // the plough
    pm.InitilizeTractor(tractor);
    pm.RideTractor();
    engine_->run(1.0);
    EXPECT_TRUE(engineNote->isPlaying());
    EXPECT_FALSE(tool->isPlaying());  // standing still
    float idle = engineNote->playbackRate;
    EXPECT_NEAR(idle, sound->idleRate, 0.05f);
    // The chase camera keeps the no-tool preset for the plough.
    EXPECT_FLOAT_EQ(pm.tractorCam->distance, pm.tools()->defaultCamDistance);

    PedalControl* gas = engine_->find("Canvas/TractorControls/Gas")->getComponent<PedalControl>();
    gas->pointerDown();
    engine_->run(6);
    EXPECT_GT(pm.vehicle()->speed(), 3.f);
    EXPECT_GT(engineNote->playbackRate, idle + 0.4f);
    EXPECT_GT(engineNote->volume, sound->idleVolume + 0.2f);
    EXPECT_TRUE(tool->isPlaying());
    gas->pointerUp();

    // The horn button and key H sound the horn of the tractor being driven.
    engine_->input().pressKey(Key::H);
    engine_->run(0.05);
    EXPECT_TRUE(sound->hornSource->isPlaying());
    EXPECT_EQ(sound->hornSource->playCount(), 1);
    engine_->input().releaseKey(Key::H);
    engine_->run(1.0);
    EXPECT_FALSE(sound->hornSource->isPlaying());

    pm.InitilizeIdleTractor(tractor);
    engine_->run(0.1);
    EXPECT_FALSE(engineNote->isPlaying());
    EXPECT_FALSE(tool->isPlaying());
}

TEST_F(TractorDriveTest, ArrowKeysWorkTheOnScreenPedalsWhileTheTractorControlsShow) {
    PlayerManager& pm = loadWith(0);
    pm.InitilizeIdleTractor(engine_->find("AvatarSpawns/TractorSpawn"));
    pm.InitilizeTractor(pm.currentTractor.get());
    pm.RideTractor();
    engine_->run(1.0);
    Vec3 start = pm.currentTractor->position();
    auto* gas = engine_->find("Canvas/TractorControls/Gas")->getComponent<PedalControl>();
    auto* left = engine_->find("Canvas/TractorControls/Left")->getComponent<PedalControl>();
    engine_->input().pressKey(Key::Up);
    engine_->input().pressKey(Key::A);
    engine_->run(0.1);
    EXPECT_TRUE(gas->held());
    EXPECT_TRUE(left->held());
    engine_->run(3);
    engine_->input().releaseKey(Key::Up);
    engine_->input().releaseKey(Key::A);
    engine_->run(0.1);
    EXPECT_FALSE(gas->held());
    EXPECT_FALSE(left->held());
    Vec3 moved = pm.currentTractor->position() - start;
    EXPECT_GT(moved.z, 2.f);
    EXPECT_LT(moved.x, -0.5f);  // it turned left

    // On foot the tractor controls are gone and the keys walk the farmer instead.
    pm.InitilizeFarmer(engine_->find("AvatarSpawns/FarmerSpawn"));
    engine_->input().pressKey(Key::Up);
    engine_->run(0.2);
    EXPECT_FALSE(gas->held());
    engine_->input().releaseKey(Key::Up);
}

TEST_F(TractorDriveTest, OnANotchedPhoneEveryControlIsThumbSizedInsideTheSafeAreaAndReachable) {
    PlayerManager& pm = loadWith(0);
    engine_->run(3.5);  // past the loading screen, which covers everything
    App& app = engine_->app();
    app.setScreen(2400, 1080);
    app.setSafeArea({132, 0, 2268, 1080});  // a camera notch on the left
    // Every driving button, the handbrake too, as mode 2 shows them.
    VehicleInputSettings::of(*engine_).handbrakeButton = true;
    for (bool driving : {false, true}) {
        SCOPED_TRACE(driving ? "tractor" : "farmer");
        if (driving) {
            pm.InitilizeTractor(pm.currentTractor.get());
        } else {
            pm.InitilizeFarmer(engine_->find("AvatarSpawns/FarmerSpawn"));
        }
        Object* set = engine_->find(driving ? "Canvas/TractorControls" : "Canvas/TPControls");
        std::vector<UiNode> nodes = layoutInterface(*engine_);
        std::vector<PixelRect> placed;
        for (const UiNode& n : nodes) {
            if (n.object->parent() != set) continue;
            const PixelRect& r = n.rect;
            SCOPED_TRACE(n.object->name());
            EXPECT_GE(std::min(r.width, r.height), 140.f);
            EXPECT_GE(r.x, 132.f);
            EXPECT_LE(r.x + r.width, 2400.f);
            EXPECT_GE(r.y, 0.f);
            EXPECT_LE(r.y + r.height, 1080.f);
            for (const PixelRect& o : placed)
                EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height &&
                             o.y < r.y + r.height);
            placed.push_back(r);
            // A thumb on its middle reaches this control and nothing in front of it.
            UiHit hit = hitTest(nodes, {r.x + r.width / 2, r.y + r.height / 2});
            EXPECT_EQ(hit.control, controlOf(*n.object));
        }
        EXPECT_EQ(placed.size(), driving ? 6u : 1u);
    }
}

// Everything the gameplay screen can show at one moment, on foot and driving: the objective
// text and the coin bar on the top bar,
// the timer, the open instruction panel, the pause/reset/camera row, the zone and
// vehicle buttons and the control set. Thumb controls are at least 140 px on the
// phone, all inside the safe area, none overlapping another.
TEST_F(TractorDriveTest, TheGameplayHudNeverOverlapsAndEveryThumbControlIsLargeEnough) {
    PlayerManager& pm = loadWith(0);
    engine_->run(3.5);  // past the loading screen
    struct Screen {
        const char* name;
        int width, height;
        float notch;
        float minControl;  // pixels
    } screens[] = {{"1280x720", 1280, 720, 0, 93}, {"2400x1080 notched", 2400, 1080, 132, 140}};
    const std::vector<std::string> shared = {"Canvas/TopBar/InstructionText",
                                             "Canvas/CoinBar",
                                             "Canvas/TimeBar",
                                             "Canvas/InstructionManager/InstructionPanel",
                                             "Canvas/Controls/PauseButton",
                                             "Canvas/Controls/ResetButton",
                                             "Canvas/Controls/CameraButton"};
    struct State {
        const char* name;
        bool driving;
        std::vector<std::string> shown;
    } states[] = {
        {"on foot", false, {"Canvas/VehicleButtons/RideButton", "Canvas/TPControls/Joystick"}},
        {"driving in a tool zone",
         true,
         {"Canvas/VehicleButtons/AttachButton", "Canvas/VehicleButtons/DismountButton",
          "Canvas/TractorControls/Left", "Canvas/TractorControls/Right", "Canvas/TractorControls/Brake",
          "Canvas/TractorControls/Gas", "Canvas/TractorControls/Handbrake", "Canvas/TractorControls/Horn"}},
        {"driving in a release zone",
         true,
         {"Canvas/VehicleButtons/ReleaseButton", "Canvas/VehicleButtons/DismountButton",
          "Canvas/TractorControls/Handbrake", "Canvas/TractorControls/Gas"}}};
    for (const State& st : states) {
        SCOPED_TRACE(st.name);
        if (st.driving)
            pm.InitilizeTractor(pm.currentTractor.get());
        else
            pm.InitilizeFarmer(engine_->find("AvatarSpawns/FarmerSpawn"));
        for (const char* b : {"RideButton", "AttachButton", "ReleaseButton", "DismountButton"})
            engine_->find(std::string("Canvas/VehicleButtons/") + b)->setActive(false);
        std::vector<std::string> paths = shared;
        paths.insert(paths.end(), st.shown.begin(), st.shown.end());
        for (const std::string& p : paths) {
            Object* o = engine_->find(p);
            ASSERT_NE(o, nullptr) << p;
            o->setActive(true);
        }
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.name);
            App& app = engine_->app();
            app.setScreen(s.width, s.height);
            PixelRect safe{s.notch, 0, static_cast<float>(s.width) - s.notch, static_cast<float>(s.height)};
            app.setSafeArea({safe.x, safe.y, safe.width, safe.height});
            std::vector<UiNode> nodes = layoutInterface(*engine_);
            // The desktop draws the minimap as a 200-unit square, 20 in from the right and
            // 86 down from the top of the canvas; the HUD leaves it free.
            CanvasFrame f = canvasFrame(1280, 720, app.safeArea());
            PixelRect c = f.canvas();
            PixelRect minimap{f.screen.x + (c.width - 220) * f.scale, f.screen.y + (c.height - 286) * f.scale,
                              200 * f.scale, 200 * f.scale};
            std::vector<std::pair<std::string, PixelRect>> placed{{"the minimap", minimap}};
            for (const std::string& p : paths) {
                SCOPED_TRACE(p);
                Object* o = engine_->find(p);
                auto it =
                    std::find_if(nodes.begin(), nodes.end(), [&](const UiNode& n) { return n.object == o; });
                ASSERT_NE(it, nodes.end()) << "not laid out";
                const PixelRect& r = it->rect;
                EXPECT_GE(r.x, safe.x - 0.01f);
                EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.01f);
                EXPECT_GE(r.y, -0.01f);
                EXPECT_LE(r.y + r.height, static_cast<float>(s.height) + 0.01f);
                for (const auto& [other, q] : placed)
                    EXPECT_FALSE(r.x < q.x + q.width && q.x < r.x + r.width && r.y < q.y + q.height &&
                                 q.y < r.y + r.height)
                        << "overlaps " << other;
                placed.emplace_back(p, r);
                if (Component* control = controlOf(*o)) {
                    EXPECT_GE(std::min(r.width, r.height), s.minControl);
                    EXPECT_EQ(hitTest(nodes, {r.x + r.width / 2, r.y + r.height / 2}).control, control);
                }
            }
        }
    }
}

// The camera button switches the chase camera between its near and far view, whatever
// tool preset is on, and back.
TEST_F(TractorDriveTest, TheCameraButtonSwitchesTheChaseCameraBetweenNearAndFar) {
    PlayerManager& pm = loadWith(0);
    engine_->run(3.5);
    pm.InitilizeIdleTractor(engine_->find("AvatarSpawns/TractorSpawn"));
    pm.InitilizeTractor(pm.currentTractor.get());
    pm.RideTractor();
    pm.tools()->DisableAllTools();
    engine_->run(3);
    ChaseCamera* cam = pm.tractorCam.get();
    ASSERT_NE(cam, nullptr);
    Object* tractor = pm.currentTractor.get();
    auto back = [&] {
        Vec3 rel = cam->object().position() - tractor->position();
        return std::pair{std::sqrt(rel.x * rel.x + rel.z * rel.z), rel.y};
    };
    auto [nearBack, nearUp] = back();
    EXPECT_NEAR(nearBack, pm.tools()->defaultCamDistance, 0.3f);
    EXPECT_NEAR(nearUp, pm.tools()->defaultCamHeight, 0.3f);

    Object* button = engine_->find("Canvas/Controls/CameraButton");
    ASSERT_NE(button, nullptr);
    button->setActive(true);
    auto* control = dynamic_cast<PointerTarget*>(controlOf(*button));
    ASSERT_NE(control, nullptr);
    control->pointerClick();
    EXPECT_TRUE(cam->farView);
    EXPECT_TRUE(engine_->find("TPCam")->getComponent<OrbitCamera>()->farView);  // on foot too
    engine_->run(3);
    auto [farBack, farUp] = back();
    EXPECT_NEAR(farBack, pm.tools()->defaultCamDistance * cam->farScale, 0.4f);
    EXPECT_NEAR(farUp, pm.tools()->defaultCamHeight * cam->farScale, 0.4f);

    // A tool's preset while far keeps the far view over the new preset.
    pm.tools()->EnableTractorTool(4);  // the trolley
    engine_->run(3);
    EXPECT_NEAR(back().first, pm.tools()->trollyCamDistance * cam->farScale, 0.4f);

    control->pointerClick();
    EXPECT_FALSE(cam->farView);
    engine_->run(3);
    EXPECT_NEAR(back().first, pm.tools()->trollyCamDistance, 0.3f);
    EXPECT_NEAR(back().second, pm.tools()->trollyCamHeight, 0.3f);
}

}  // namespace
}  // namespace furrow
