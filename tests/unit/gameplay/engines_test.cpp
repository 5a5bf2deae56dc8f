// Two engines in one process: each keeps its own wallet, sound manager, game
// registry and vehicle input setting, and the static accessors see the engine
// whose work is running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "../support/temp_folder.h"
#include "app/classes/game_classes.h"
#include "frontend/main_menu_manager.h"
#include "frontend/mode_selection_handler.h"
#include "game_core/game_controller.h"
#include "game_core/sound_manager.h"
#include "game_core/store_script_handler.h"
#include "platform/engine/engine.h"
#include "platform/kits/vehicle_input.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

// Records what the static accessors give inside this component's own hooks.
struct AccessorProbe : Component {
    // These hold what the last update saw, so they mean something only after the engine has run a
    // frame.
    StoreScriptHandler* wallet = nullptr;
    SoundManager* sounds = nullptr;
    Game_Controller* registry = nullptr;
    ControllerKind controller = ControllerKind::Mobile;
    // Runs inside its engine's frame, which is when the static accessors can tell which engine is
    // meant.
    void update() override {
        wallet = StoreScriptHandler::storeScript();
        sounds = SoundManager::_SoundManager();
        registry = Game_Controller::Instance();
        controller = VehicleInputSettings::global().controller;
    }
};

// One complete game: its own folder, engine, wallet, sound manager and probe. The raw pointers
// refer to components the engine owns and are valid only as long as it lives. root refers into
// folder, so folder has to be declared first.
struct GameRun {
    testing::TempFolder folder;
    const std::filesystem::path& root = folder.path();
    std::unique_ptr<Engine> engine;
    StoreScriptHandler* wallet = nullptr;
    SoundManager* sounds = nullptr;
    AccessorProbe* probe = nullptr;

    GameRun(const std::string& name, const char* mode) : folder("furrow-engines-" + name + "-") {
        // The registry asset is written before the engine is built, so it is there whenever the
        // engine looks for it. Its Mode is what tells the two games' registries apart.
        std::filesystem::create_directories(root / "content/assets");
        std::ofstream(root / "content/assets/game_controller.json")
            << R"({"type": "Game_Controller", "name": "Game_Controller", "fields": {"Mode": ")" << mode
            << "\"}}";
        EngineConfig config;
        config.contentDir = root / "content";
        config.dataDir = root / "data";
        config.echoLog = false;
        engine = std::make_unique<Engine>(config);
        wallet = &engine->createObject("Store").addComponent<StoreScriptHandler>();
        sounds = &engine->createObject("SoundManager").addComponent<SoundManager>();
        probe = &engine->createObject("Probe").addComponent<AccessorProbe>();
    }
    // The engine goes first, while its data folder still exists.
    ~GameRun() { engine.reset(); }
};

TEST(EnginesTest, TwoEnginesInOneProcessSeeNoneOfEachOthersInstances) {
    registerGameClasses();
    GameRun a("a", "Mode_2");
    GameRun b("b", "Mode_3");
    // Each engine's first wallet and sound manager is its own: neither is a duplicate.
    EXPECT_FALSE(b.wallet->object().destroyPending());
    EXPECT_FALSE(b.sounds->object().destroyPending());
    // The two balances differ, so a wallet shared between the engines would show up as a wrong
    // number in one of them.
    a.wallet->setTotalEarnedCoins(70);
    b.wallet->setTotalEarnedCoins(5);
    // Set through of() for engine a alone; b has to keep Mobile.
    VehicleInputSettings::of(*a.engine).controller = ControllerKind::Keyboard;

    // Both engines run a frame before anything is checked, so b's work comes after a's and would
    // overwrite whatever the two shared.
    a.engine->runFrames(1);
    b.engine->runFrames(1);
    for (GameRun* r : {&a, &b}) {
        EXPECT_EQ(r->probe->wallet, r->wallet);
        EXPECT_EQ(r->probe->sounds, r->sounds);
        ASSERT_NE(r->probe->registry, nullptr);
    }
    EXPECT_EQ(a.probe->registry->Mode, ModeType::Mode_2);
    EXPECT_EQ(b.probe->registry->Mode, ModeType::Mode_3);
    EXPECT_EQ(a.probe->controller, ControllerKind::Keyboard);
    EXPECT_EQ(b.probe->controller, ControllerKind::Mobile);
    EXPECT_EQ(a.wallet->getTotalEarnedCoins(), 70);
    EXPECT_EQ(b.wallet->getTotalEarnedCoins(), 5);

    // Outside any engine's work, with two alive, no engine is guessed.
    EXPECT_EQ(Engine::running(), nullptr);
    EXPECT_EQ(StoreScriptHandler::storeScript(), nullptr);
    EXPECT_EQ(Game_Controller::Instance(), nullptr);
    {
        // Names b as the running engine for the length of this block, so the accessors that just
        // returned null now find b's instances, as they would inside one of its frames.
        Engine::Running in(*b.engine);
        EXPECT_EQ(StoreScriptHandler::storeScript(), b.wallet);
        EXPECT_EQ(SoundManager::_SoundManager(), b.sounds);
        EXPECT_EQ(Game_Controller::Instance(), b.probe->registry);
    }
}

// A screen of each game, asked to show the balance from outside any frame: each reads
// its own engine's wallet, though no running engine can be named.
TEST(EnginesTest, AScreenCalledOutsideAFrameShowsItsOwnEnginesCoins) {
    registerGameClasses();
    struct Screen {
        const char* name;
        void (*add)(Object& o, Text& coins, std::function<void()>& refresh);
    };
    // Each entry adds one kind of screen, points its coin text at the given Text and hands back
    // the call that refreshes it. The refresh captures the component by reference, so it must not
    // be called after its engine is gone.
    const Screen screens[] = {
        {"main menu",
         [](Object& o, Text& coins, std::function<void()>& refresh) {
             auto& menu = o.addComponent<MainMenu_Manager>();
             menu.UserCoinsText = &coins;
             refresh = [&menu] { menu.updateCoins(); };
         }},
        {"mode selection",
         [](Object& o, Text& coins, std::function<void()>& refresh) {
             auto& modes = o.addComponent<ModeSelection_Handler>();
             modes.UserCoinsText = &coins;
             refresh = [&modes] { modes.updateCoins(); };
         }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        // A fresh pair of games for each screen. The text pointers and refresh calls below are
        // declared later and so go away before the engines they refer to.
        GameRun a("screen-a", "Mode_1");
        GameRun b("screen-b", "Mode_1");
        a.wallet->setTotalEarnedCoins(70);
        b.wallet->setTotalEarnedCoins(5);
        Text* coins[2];
        std::function<void()> refresh[2];
        GameRun* runs[2] = {&a, &b};
        for (int i = 0; i < 2; ++i) {
            Object& o = runs[i]->engine->createObject("Screen");
            coins[i] = &o.addComponent<Text>();
            s.add(o, *coins[i], refresh[i]);
        }
        // Makes sure of the condition under test: with no running engine to ask, each screen has
        // to reach the wallet through its own engine.
        ASSERT_EQ(Engine::running(), nullptr);
        refresh[0]();
        refresh[1]();
        EXPECT_EQ(coins[0]->text, "70");
        EXPECT_EQ(coins[1]->text, "5");
    }
}

TEST(EnginesTest, AnInstanceEndsWithItsEngine) {
    registerGameClasses();
    auto a = std::make_unique<GameRun>("first", "Mode_1");
    // Ends the first engine before the second is made. Had its wallet or sound manager stayed
    // registered, the accessors below could return a pointer to a destroyed component.
    a.reset();
    GameRun b("second", "Mode_1");
    // No frame is running here either, but with a single engine alive the accessors fall back to
    // that one, where with two they return null.
    EXPECT_EQ(StoreScriptHandler::storeScript(), b.wallet) << "the only engine alive";
    EXPECT_EQ(SoundManager::_SoundManager(), b.sounds);
}

}  // namespace
}  // namespace furrow
