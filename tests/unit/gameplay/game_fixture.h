#pragma once
// An engine over a throw-away content folder with the game's classes and sounds
// registered and a Game_Controller asset, for tests of the game's own classes.

#include <gtest/gtest.h>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "platform/store/store.h"

namespace furrow::testing {

class GameFixture : public TempEngineTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startEngine("furrow-game-");
        writeContent("assets/game_controller.json",
                     R"({"type": "Game_Controller", "name": "Game_Controller",
                         "fields": {"Mode": "Mode_1", "totalUnlockedLevelsPref": "TotalLevelsUnlockedMode1"}})");
    }
    Store& store() { return engine_->store(); }
};

}  // namespace furrow::testing
