// The level bot on the real gameplay scene: it wins a level with the controls
// alone, reports a broken level as lost with the reason, and a session it plays
// while being recorded replays from the recording to the same end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "../../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "app/runner/autoplay.h"
#include "app/runner/script/recorder.h"
#include "app/runner/script/script.h"
#include "game_core/game_controller.h"
#include "gameplay/game_play_manager.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"
#include "platform/sdk/ads/local_ad_network.h"
#include "platform/store/store.h"
#include "world/level_meta.h"
#include "world/player_manager.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Plays real levels with the bot and checks what is left behind: the outcome, the log, the saved
// store and the scene. A test first calls freshEngine(), because play() and the bots work on the
// engine it builds; play() then alternates one bot step with one engine frame until the bot stops
// or the frame limit is reached. ABrokenLevel takes the same path with a hook that spoils the
// level. The last test records one session, runs the script on a second engine and compares two
// EndState snapshots.
class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override { registerGameClasses(); }
    void TearDown() override {
        // The engine was built on the path of the last folder, so it has to go first. Left to the
        // destructor the order would be the reverse, since members are destroyed from the last
        // declared to the first.
        engine_.reset();
        folders_.clear();
    }

    // A fresh game over a data folder of its own.
    Engine& freshEngine() {
        // The old engine is gone before the next is built, so two never exist side by side while
        // the tests read the game through global accessors such as GamePlayManager::Ins().
        engine_.reset();
        // Coins and unlocks saved by an earlier engine must not reach the next one; the replay
        // test relies on this when it compares totals.
        folders_.push_back(std::make_unique<testing::TempFolder>("furrow-autoplay-"));
        engine_ = testing::makeGameEngine(folders_.back()->path());
        EXPECT_TRUE(engine_->scenes().readBuildList());
        return *engine_;
    }

    // Plays a level; `breakIt` may spoil the level after it has loaded, before its first frame.
    AutoplayOutcome play(LevelChoice choice, const std::function<void(LevelBot&, LevelMeta&)>& breakIt = {},
                         SessionRecorder* recorder = nullptr) {
        LevelBot bot(*engine_, choice, log_);
        std::string error;
        // A non-fatal check, because gtest's ASSERT macros work only in functions that return
        // void.
        EXPECT_TRUE(bot.begin(error, recorder)) << error;
        if (breakIt) {
            // For choice {1, 1} the path is "Levels/Mode1Levels/Level 1".
            Object* o = engine_->find("Levels/Mode" + std::to_string(choice.mode) + "Levels/Level " +
                                      std::to_string(choice.level));
            LevelMeta* level = o ? o->getComponent<LevelMeta>() : nullptr;
            EXPECT_NE(level, nullptr);
            // EXPECT_NE does not stop the function, so a null level must be kept from the hook
            // here.
            if (level) breakIt(bot, *level);
        }
        // The bot decides first and the frame then acts on it; once step() returns false no
        // further frame runs. The guard ends a run that never finishes after 200000 frames, about
        // 3333 s of game time at 60 frames a second.
        for (int guard = 0; bot.step() && guard < 200000; ++guard) engine_->frame(1.0 / 60.0);
        return bot.outcome();
    }

    std::unique_ptr<Engine> engine_;
    std::vector<std::unique_ptr<testing::TempFolder>> folders_;
    std::ostringstream log_;
};

TEST_F(AutoplayTest, WinsTheFirstLevelAndReportsEachCheckpoint) {
    freshEngine();
    AutoplayOutcome out = play({1, 1});
    EXPECT_TRUE(out.finished);
    EXPECT_TRUE(out.won) << log_.str();
    // Ride, tool zone, end zone: checkpoints 0, 1 and 2, then the result line.
    std::string text = log_.str();
    for (const char* line : {"checkpoint 0  at (", "checkpoint 1  at (", "checkpoint 2  at (", "won 1 1 in "})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing in:\n" << text;
    // The data folder is new, so this win alone accounts for the 1; the lost levels below must
    // leave the same key at 0.
    EXPECT_EQ(engine_->store().getInt("TotalLevelsUnlockedMode1"), 1);
    ASSERT_NE(GamePlayManager::Ins(), nullptr);
    EXPECT_TRUE(GamePlayManager::Ins()->completeScreen->activeInHierarchy());
}

struct BrokenLevel {
    const char* name;
    std::function<void(LevelBot&, LevelMeta&)> breakIt;
    const char* reason;  // the start of the reason the bot gives
};

// AutoplayTest is already a gtest fixture, so only the parameter interface is added to it.
class ABrokenLevel : public AutoplayTest, public ::testing::WithParamInterface<BrokenLevel> {};

TEST_P(ABrokenLevel, IsLostWithItsReason) {
    const BrokenLevel& c = GetParam();
    freshEngine();
    AutoplayOutcome out = play({1, 1}, c.breakIt);
    EXPECT_TRUE(out.finished);
    EXPECT_FALSE(out.won);
    // rfind from position 0 can match only at the very start, so this is a "starts with" test; the
    // rest of the reason may vary.
    EXPECT_EQ(out.reason.rfind(c.reason, 0), 0u) << out.reason;
    EXPECT_NE(log_.str().find(std::string("lost 1 1: ") + c.reason), std::string::npos) << log_.str();
    EXPECT_EQ(engine_->store().getInt("TotalLevelsUnlockedMode1"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Autoplay, ABrokenLevel,
    ::testing::Values(BrokenLevel{"ToolZoneTargetFarOutsideTheFarm",
                                  [](LevelBot& bot, LevelMeta& level) {
                                      bot.stuckSeconds = 25;
                                      // The target moves to 400 on both x and z, so the run has to
                                      // end at checkpoint 1 with the stuck reason.
                                      level.triggers_Map_DesPoint[1]->setPosition({400, 0, 400});
                                  },
                                  "stuck at checkpoint 1, "},
                      BrokenLevel{"TooLittleTimeToReachTheTractor",
                                  [](LevelBot&, LevelMeta& level) {
                                      level.timeAlotedPerLevel = 2;
                                      // No revive video fills, so the revive offer runs out.
                                      LocalAdNetwork::of(level.engine()).setFillRate(0);
                                  },
                                  "time ran out (no revive was granted)"}),
    [](const ::testing::TestParamInfo<BrokenLevel>& test) { return std::string(test.param.name); });

TEST_F(AutoplayTest, ALevelThatDoesNotExistIsRefused) {
    freshEngine();
    // The bot is made directly, since play() expects begin() to succeed.
    LevelBot bot(*engine_, {1, 99}, log_);
    std::string error;
    EXPECT_FALSE(bot.begin(error));
    EXPECT_NE(error.find("no level 1 99 in the content"), std::string::npos) << error;
}

// What a finished session leaves behind, to compare a replay against.
struct EndState {
    bool completePanel = false;
    int coins = 0, unlocked = 0, checkpoint = -1;
    Vec3 tractor{};
    std::int64_t frames = 0;
};

EndState endState(Engine& engine) {
    EndState s;
    GamePlayManager* gm = GamePlayManager::Ins();
    Game_Controller* registry = Game_Controller::Instance();
    // Whatever is missing keeps its default, so a checkpoint of -1 means no level was registered.
    if (gm) s.completePanel = gm->completeScreen->activeInHierarchy();
    s.coins = engine.store().getInt("TotalCoinsEarned");
    // The key is for mode 2 because the recorded session plays level {2, 1}.
    s.unlocked = engine.store().getInt("TotalLevelsUnlockedMode2");
    if (registry && registry->ref_LevelMeta) s.checkpoint = registry->ref_LevelMeta->checkPointnum;
    if (registry && registry->ref_PlayerManager)
        s.tractor = registry->ref_PlayerManager->currentTractor->position();
    s.frames = engine.time().frameCount();
    return s;
}

TEST_F(AutoplayTest, ARecordedSessionReplaysToTheSameEnd) {
    freshEngine();
    std::string script;
    EndState played;
    {
        // The block ends the recorder before freshEngine() destroys the engine it was built on.
        // Its frame time is the same 1/60 s that play() uses.
        SessionRecorder recorder(*engine_, true, 1.0 / 60.0);
        AutoplayOutcome out = play({2, 1}, {}, &recorder);
        ASSERT_TRUE(out.won) << log_.str();
        script = recorder.script();
        played = endState(*engine_);
    }
    // The recording holds the player's input, not the game's: waits, axes and taps.
    for (const char* word : {"\nwait-frames ", "\naxis Vertical 1\n", "\naxis Horizontal ",
                             "\npress Canvas/VehicleButtons/RideButton\n", "\nload Gameplay\n"})
        EXPECT_NE(script.find(word), std::string::npos) << word;
    EXPECT_EQ(script.find("place "), std::string::npos);
    EXPECT_EQ(script.find("call "), std::string::npos);

    Engine& replay = freshEngine();
    std::ostringstream out;
    ScriptRunner runner(replay, out);
    ScriptResult r = runner.runText(script, "recording");
    // Fatal, because comparing end states says nothing after a script that stopped early.
    ASSERT_TRUE(r.ok) << r.message;
    EndState again = endState(replay);
    EXPECT_TRUE(again.completePanel);
    EXPECT_EQ(again.coins, played.coins);
    EXPECT_EQ(again.unlocked, played.unlocked);
    EXPECT_EQ(again.checkpoint, played.checkpoint);
    EXPECT_EQ(again.frames, played.frames);
    // Counts must match exactly, while each coordinate may differ by up to 0.001.
    EXPECT_NEAR(again.tractor.x, played.tractor.x, 1e-3);
    EXPECT_NEAR(again.tractor.y, played.tractor.y, 1e-3);
    EXPECT_NEAR(again.tractor.z, played.tractor.z, 1e-3);
}

}  // namespace
}  // namespace furrow
