// The tug-of-war levels of mode 2 as the gameplay scene holds them, played on the
// virtual clock with the on-screen pedals: the pull is decided on the physics bodies
// through the chain, GAS starts it once and only in mode 2, and the line zones report
// the result after their fades.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "game_core/game_controller.h"
#include "gameplay/game_play_manager.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/pedal_control.h"
#include "platform/kits/rope.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "world/level_end_tug_of_war.h"
#include "world/level_meta_tug_of_war.h"
#include "world/player_manager.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Level indices count from zero, while test names and messages add one: index 8 is level 9.
constexpr int kFirstTugLevel = 8;  // mode 2's levels 9 to 12
// The last tug level therefore has index 8 + 4 - 1 = 11, which is level 12.
constexpr int kTugLevels = 4;

// A test loads a level, waits with untilArmed, presses a pedal, then polls with untilDecided and
// reads the result from decidedLine. The wait matters, because a press of GAS during the set-up
// does not start the match.
class TugOfWarTest : public testing::GameContentTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-tug-");
    }

    // Loads the gameplay scene on mode 2's level with that index, as the level selection would.
    LevelMeta_TugOfWar& load(int levelIndex, ModeType mode = ModeType::Mode_2, int tractor = 0) {
        // The choices go into the store before the scene loads. The stored mode counts from one,
        // the stored level from zero, so level 9 of mode 2 is saved as 2 and 8.
        Store& store = engine_->store();
        store.setInt("currentSelectedPlayer", tractor);
        store.setInt("CurrentMode", 2);
        store.setInt("SelectedLevel", levelIndex);
        store.setInt("TotalLevelsUnlockedMode2", levelIndex);
        Game_Controller& gc = *Game_Controller::Instance();
        // The level is always loaded and given its first frame as mode 2. Only afterwards is the
        // requested mode put in place, so a test can press a pedal in another mode with a tug
        // level still there to watch.
        gc.Mode = ModeType::Mode_2;
        gc.totalUnlockedLevelsPref = "TotalLevelsUnlockedMode2";
        const SceneEntry* gameplay = engine_->scenes().byName("Gameplay");
        EXPECT_TRUE(engine_->scenes().loadNow(*gameplay));
        engine_->runFrames(1);
        gc.Mode = mode;  // the mode a later press sees
        LevelMeta_TugOfWar* level = gc.ref_LevelMeta_TugOfWar.get();
        EXPECT_NE(level, nullptr);
        return *level;
    }

    PedalControl& pedal(const char* name) {
        Object* o = engine_->find(std::string("Canvas/TractorControls/") + name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<PedalControl>();
    }

    // Runs until the set-up is done and the vehicles wait for GAS.
    void untilArmed(LevelMeta_TugOfWar& level) {
        // Waits at most 300 frames, which is 5 s at 60 frames a second, and stops at the first
        // frame on which the level is armed.
        for (int i = 0; i < 300 && !level.armed(); ++i) engine_->runFrames(1);
        ASSERT_TRUE(level.armed());
        engine_->run(0.8);  // held back and the player's torque given
    }

    // Gives the first line that has recorded a win or a loss, or null while the match is still
    // open. Callers check for null before reading the flags.
    LevelEnd_TugOfWar* decidedLine() {
        for (LevelEnd_TugOfWar* line : engine_->findAll<LevelEnd_TugOfWar>())
            if (line->gameWin || line->gameLost) return line;
        return nullptr;
    }

    // Runs until a line is crossed (at most `seconds`); the game time it happened.
    double untilDecided(double seconds) {
        // One frame at a time keeps the returned time within a frame of the crossing. It is the
        // absolute game time, not a duration, and it comes back after a timeout too, so callers
        // must still ask decidedLine whether anyone crossed.
        for (double t = 0; t < seconds && !decidedLine(); t += 1.0 / 60) engine_->runFrames(1);
        return engine_->time().gameTime();
    }

    // The pause button disappears when the level end flow starts, so the tests use it to time that
    // moment.
    bool pauseShown() { return engine_->find("Canvas/Controls/PauseButton")->activeSelf(); }
};

// How far apart the two hitches the chain is tied to stand.
float chainSpan(const Rope& chain) {
    // This is the straight distance between the ends, not the length along the links, so a slack
    // chain measures less than its laid length.
    return (chain.endAnchorPoint() - chain.startPoint()).length();
}

// One match: the level played (from the first tug level) and whether GAS is held or only tapped.
struct TugMatch {
    // An offset, not a level index: 0 stands for index 8, level 9.
    int level;
    bool hold;
};

// Each level appears twice, held first and then tapped, so a count of 4 gives 8 matches.
std::vector<TugMatch> everyMatchOf(int count) {
    std::vector<TugMatch> matches;
    for (int i = 0; i < count; ++i)
        for (bool hold : {true, false}) matches.push_back({i, hold});
    return matches;
}

// GoogleTest needs unique names made of letters, digits and underscores. Offset 0 with GAS held
// becomes "level_9_holding_gas".
std::string matchName(const ::testing::TestParamInfo<TugMatch>& test) {
    return "level_" + std::to_string(kFirstTugLevel + test.param.level + 1) +
           (test.param.hold ? "_holding_gas" : "_one_tap");
}

class TugMatchTest : public TugOfWarTest, public ::testing::WithParamInterface<TugMatch> {};

TEST_P(TugMatchTest, HoldingGasWinsEveryMatchThroughTheChainAndLettingGoLosesIt) {
    const bool hold = GetParam().hold;
    LevelMeta_TugOfWar& level = load(kFirstTugLevel + GetParam().level);
    untilArmed(level);
    RigidBody& player = *level.playerBody();
    RigidBody& rival = *level.opponentBody();
    const Rope& chain = *level.connectingChain;
    ASSERT_GT(chain.links(), 0u);
    // Taken before the pull starts, as the measure for the stretch check at the end.
    const float laid = chain.length();
    // Held back: nobody runs off before GAS.
    const Vec3 playerAt = player.object().position(), rivalAt = rival.object().position();
    engine_->run(1);
    EXPECT_LT((player.object().position() - playerAt).length(), 0.3f);
    EXPECT_FALSE(level.gamestarted);

    PedalControl& gas = pedal("Gas");
    gas.pointerDown();
    // A tap releases the pedal without a frame in between. The match must already have started by
    // then, so the press itself starts it and not a later update.
    if (!hold) gas.pointerUp();
    EXPECT_TRUE(level.gamestarted);
    EXPECT_FLOAT_EQ(level.opponentVehicle()->engineTorque, level.opponwntTorque);
    float longest = 0;
    // Up to 2400 frames, or 40 s. The loop is written out here instead of calling untilDecided
    // because the chain's span has to be sampled on every frame.
    for (int f = 0; f < 60 * 40 && !decidedLine(); ++f) {
        engine_->runFrames(1);
        longest = std::max(longest, chainSpan(chain));
    }
    LevelEnd_TugOfWar* line = decidedLine();
    ASSERT_NE(line, nullptr) << "nobody crossed a line in 40 s";
    EXPECT_EQ(line->gameWin, hold);
    EXPECT_EQ(line->gameLost, !hold);
    // The chain did the pulling: both moved the same way, and it held together.
    float playerMoved = player.object().position().x - playerAt.x;
    float rivalMoved = rival.object().position().x - rivalAt.x;
    // The player wins towards negative x and loses towards positive x. The winning side must have
    // moved more than 5 units and the dragged side more than 4, both in the same direction.
    if (hold) {
        EXPECT_LT(playerMoved, -5.f);
        EXPECT_LT(rivalMoved, -4.f);
    } else {
        EXPECT_GT(playerMoved, 4.f);
        EXPECT_GT(rivalMoved, 5.f);
    }
    // Allows 5 percent over the laid length: a chain laid at 10 units must stay under 10.5 at its
    // worst frame.
    EXPECT_LT(longest, laid * 1.05f) << "the chain stretched";
    gas.pointerUp();
}

INSTANTIATE_TEST_SUITE_P(TugOfWar, TugMatchTest, ::testing::ValuesIn(everyMatchOf(kTugLevels)), matchName);

// A tractor of the store, GAS held or only tapped.
struct TractorPull {
    // The index saved as the player's selected tractor, from 0 to 3.
    int tractor;
    bool hold;
};

class HardestMatch : public TugOfWarTest, public ::testing::WithParamInterface<TractorPull> {};

TEST_P(HardestMatch, EveryTractorOfTheStoreWinsTheHardestMatchHeldAndLosesItLetGo) {
    const int tractor = GetParam().tractor;
    const bool hold = GetParam().hold;
    // Index 8 + 4 - 1 = 11, the last tug level. The mode is the default one, named only to reach
    // the tractor argument after it.
    LevelMeta_TugOfWar& level = load(kFirstTugLevel + kTugLevels - 1, ModeType::Mode_2, tractor);
    SCOPED_TRACE(level.currentTractor->name() + (hold ? ", holding GAS" : ", one tap"));
    untilArmed(level);
    PedalControl& gas = pedal("Gas");
    gas.pointerDown();
    if (!hold) gas.pointerUp();
    untilDecided(40);
    LevelEnd_TugOfWar* line = decidedLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->gameWin, hold);
    gas.pointerUp();
}

// Four tractors, each held and tapped, make 8 runs.
INSTANTIATE_TEST_SUITE_P(TugOfWar, HardestMatch, ::testing::ValuesIn([] {
                             std::vector<TractorPull> pulls;
                             for (int tractor = 0; tractor < 4; ++tractor)
                                 for (bool hold : {true, false}) pulls.push_back({tractor, hold});
                             return pulls;
                         }()),
                         [](const ::testing::TestParamInfo<TractorPull>& test) {
                             return "tractor_" + std::to_string(test.param.tractor) +
                                    (test.param.hold ? "_holding_gas" : "_one_tap");
                         });

// The time each held match took is used twice: it must exceed that of the level before, and half
// of it sets how long GAS is held in the replay of the same level.
TEST_F(TugOfWarTest, EachMatchIsAContestThatLastsLongerLevelByLevelAndLettingGoHalfWayLosesIt) {
    const std::string bar = "Canvas/TopBar/InstructionText";
    // Looks the text up on every call, because the scene is loaded again twice per level.
    auto topBar = [&] { return engine_->find(bar)->getComponent<Text>()->text; };
    double before = 0;
    for (int i = 0; i < kTugLevels; ++i) {
        SCOPED_TRACE("level " + std::to_string(kFirstTugLevel + i + 1));
        LevelMeta_TugOfWar& level = load(kFirstTugLevel + i);
        untilArmed(level);
        // The tractors cannot turn: no steering arrows for the match.
        EXPECT_TRUE(engine_->find("Canvas/TractorControls/Gas")->activeInHierarchy());
        EXPECT_FALSE(engine_->find("Canvas/TractorControls/Left")->activeInHierarchy());
        EXPECT_FALSE(engine_->find("Canvas/TractorControls/Right")->activeInHierarchy());
        PedalControl& gas = pedal("Gas");
        gas.pointerDown();
        EXPECT_EQ(topBar(), level.pullingInstruction);
        // Read after the press, so the wait for the set-up does not count towards the length of
        // the match.
        const double start = engine_->time().gameTime();
        const double took = untilDecided(60) - start;
        ASSERT_NE(decidedLine(), nullptr);
        EXPECT_TRUE(decidedLine()->gameWin);
        EXPECT_EQ(topBar(), level.wonInstruction);
        // The rival holds out for a while, and longer at every level.
        EXPECT_GT(took, 6.0);
        // For the first level this compares with 0, so the 6 s minimum is what binds there. From
        // then on each level must outlast the one before.
        EXPECT_GT(took, before);
        before = took;
        gas.pointerUp();

        // Pulled half way, then let go: the rival drags the tractor back over his line.
        LevelMeta_TugOfWar& again = load(kFirstTugLevel + i);
        untilArmed(again);
        PedalControl& gas2 = pedal("Gas");
        gas2.pointerDown();
        // If holding GAS won in 12 s, it is held here for 6 s and then released, with the match
        // still undecided.
        engine_->run(took / 2);
        gas2.pointerUp();
        untilDecided(60);
        ASSERT_NE(decidedLine(), nullptr);
        EXPECT_TRUE(decidedLine()->gameLost);
        EXPECT_EQ(topBar(), again.lostInstruction);
    }
}

// The parameter is the level index itself, not an offset from the first tug level.
class TugLineReport : public TugOfWarTest, public ::testing::WithParamInterface<int> {};

TEST_P(TugLineReport, TheLinesReportAWinOneSecondAfterTheEntryAndALateWinFive) {
    const int index = GetParam();
    LevelMeta_TugOfWar& level = load(index);
    untilArmed(level);
    pedal("Gas").pointerDown();
    // The report delay runs from this moment, when the line was entered.
    double entered = untilDecided(40);
    LevelEnd_TugOfWar* line = decidedLine();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->gameWin);
    double delay = line->isLateGameOver ? 5 : 1;
    SCOPED_TRACE(line->isLateGameOver ? "late win" : "win");
    // Stops 0.05 s short of the delay, less any time already passed since the entry. For a delay
    // of 1 s the button must still show at 0.95 s and be gone at 1.05 s, after the next 0.1 s.
    engine_->run(delay - 0.05 - (engine_->time().gameTime() - entered));
    EXPECT_TRUE(pauseShown());
    if (line->isLateGameOver) {
        EXPECT_TRUE(line->particles->activeSelf());
        EXPECT_EQ(line->particles->name(), "Confetti");
    }
    engine_->run(0.1);
    EXPECT_FALSE(pauseShown()) << "the level end flow has not started";
    // Kinematic bodies no longer answer to forces, so neither the engines nor the chain can move
    // the tractors once the level has ended.
    EXPECT_TRUE(level.playerBody()->isKinematic);
    EXPECT_TRUE(level.opponentBody()->isKinematic);
    engine_->run(4);
    // A win may lead to any of these three panels, so one of them showing is enough.
    EXPECT_TRUE(engine_->find("Canvas/LevelCompletePanel")->activeSelf() ||
                engine_->find("Canvas/RateUsPanel")->activeSelf() ||
                engine_->find("Canvas/TryNewModePanel")->activeSelf());
    EXPECT_FALSE(engine_->find("Canvas/LevelFailedPanel")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(TugOfWar, TugLineReport, ::testing::Values(kFirstTugLevel, kFirstTugLevel + 1),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return "level_" + std::to_string(test.param + 1);
                         });

// A tap starts the rival's pull and leaves the player without throttle, which makes the loss
// certain enough to time its report.
TEST_F(TugOfWarTest, DraggedOverTheRivalsLineTheLevelFailsTwoSecondsLater) {
    LevelMeta_TugOfWar& level = load(kFirstTugLevel + 3);
    untilArmed(level);
    PedalControl& gas = pedal("Gas");
    gas.pointerDown();
    gas.pointerUp();
    double entered = untilDecided(40);
    ASSERT_NE(decidedLine(), nullptr);
    ASSERT_TRUE(decidedLine()->gameLost);
    // The same bracket as for a win, around 2 s: the button still shows at 1.95 s and is gone at
    // 2.05 s.
    engine_->run(1.95 - (engine_->time().gameTime() - entered));
    EXPECT_TRUE(pauseShown());
    engine_->run(0.1);
    EXPECT_FALSE(pauseShown());
    engine_->run(1);
    EXPECT_TRUE(engine_->find("Canvas/LevelFailedPanel")->activeSelf());
    EXPECT_FALSE(engine_->find("Canvas/LevelCompletePanel")->activeSelf());
}

// One press and whether it should start the pull. The mode is the one in force at the press; the
// level itself is loaded as mode 2.
struct PedalPress {
    const char* pedal;
    ModeType mode;
    bool starts;
};

class PedalStartsThePull : public TugOfWarTest, public ::testing::WithParamInterface<PedalPress> {};

TEST_P(PedalStartsThePull, OnlyTheGasPedalStartsThePullAndOnlyInModeTwo) {
    const PedalPress& c = GetParam();
    LevelMeta_TugOfWar& level = load(kFirstTugLevel, c.mode);
    untilArmed(level);
    Object* control = engine_->find(std::string("Canvas/TractorControls/") + c.pedal);
    ASSERT_NE(control, nullptr);
    // Some of these buttons, such as the steering arrows, are hidden during a match, so the
    // control is shown before it is pressed.
    control->setActive(true);
    // Kept from before the press, because a pedal that starts nothing must leave the rival's
    // torque exactly as it was.
    const float sceneTorque = level.opponentVehicle()->engineTorque;
    // Slowed to half so that the return to 1 can be seen.
    engine_->time().setTimeScale(0.5f);
    PedalControl& p = *control->getComponent<PedalControl>();
    p.pointerDown();
    EXPECT_FLOAT_EQ(engine_->time().timeScale(), 1.f) << "every press sets the time scale back to 1";
    engine_->run(0.5);
    p.pointerUp();
    EXPECT_EQ(level.gamestarted, c.starts);
    EXPECT_EQ(level.opponentVehicle()->engineTorque, c.starts ? level.opponwntTorque : sceneTorque);
    // A drag of 20 holds the tractor back until the start, and 0.01 lets it go. The permanent
    // throttle is on during the hold and goes off with the start, after which the player has to
    // hold GAS.
    EXPECT_FLOAT_EQ(level.playerBody()->drag, c.starts ? 0.01f : 20.f);
    EXPECT_EQ(level.playerVehicle()->permanentThrottle, !c.starts);
}

// Four other pedals in mode 2 and GAS in three other modes must do nothing; only the last case
// starts the pull.
INSTANTIATE_TEST_SUITE_P(TugOfWar, PedalStartsThePull,
                         ::testing::Values(PedalPress{"Brake", ModeType::Mode_2, false},
                                           PedalPress{"Left", ModeType::Mode_2, false},
                                           PedalPress{"Right", ModeType::Mode_2, false},
                                           PedalPress{"Handbrake", ModeType::Mode_2, false},
                                           PedalPress{"Gas", ModeType::Mode_1, false},
                                           PedalPress{"Gas", ModeType::Mode_3, false},
                                           PedalPress{"Gas", ModeType::Mode_4, false},
                                           PedalPress{"Gas", ModeType::Mode_2, true}),
                         [](const ::testing::TestParamInfo<PedalPress>& test) {
                             return std::string(test.param.pedal) + "_in_mode_" +
                                    std::to_string(static_cast<int>(test.param.mode) + 1);
                         });

TEST_F(TugOfWarTest, ASecondPressOfGasChangesNothing) {
    LevelMeta_TugOfWar& level = load(kFirstTugLevel);
    untilArmed(level);
    PedalControl& gas = pedal("Gas");
    gas.pointerDown();
    gas.pointerUp();
    ASSERT_TRUE(level.gamestarted);
    // Brakes on at a line, say, and the rival's torque changed since: a second press undoes neither.
    level.IncreaseDrag();
    // Starting again would set the drag to 0.01 and the torque to the level's own value, so both
    // changed values surviving proves that the second press was ignored.
    level.opponentVehicle()->engineTorque = 1234;
    gas.pointerDown();
    gas.pointerUp();
    EXPECT_FLOAT_EQ(level.playerBody()->drag, 5.f);
    EXPECT_FLOAT_EQ(level.opponentBody()->drag, 5.f);
    EXPECT_FLOAT_EQ(level.opponentVehicle()->engineTorque, 1234.f);
}

TEST_F(TugOfWarTest, GasDuringTheSetUpIsIgnoredAndTheMatchCanStillBeStarted) {
    LevelMeta_TugOfWar& level = load(kFirstTugLevel);
    // Loading runs a single frame, so the set-up is still under way when the first press comes.
    ASSERT_FALSE(level.armed());
    PedalControl& gas = pedal("Gas");
    gas.pointerDown();
    gas.pointerUp();
    EXPECT_FALSE(level.gamestarted);
    untilArmed(level);
    // The early press did not disturb the hold: the full drag of 20 is in place once the level is
    // armed.
    EXPECT_FLOAT_EQ(level.playerBody()->drag, 20.f);
    gas.pointerDown();
    EXPECT_TRUE(level.gamestarted);
    untilDecided(40);
    ASSERT_NE(decidedLine(), nullptr);
    EXPECT_TRUE(decidedLine()->gameWin);
}

// Checks the state the set-up leaves behind, before any press: positions, chain, controls, and
// throttle and torque already on while the drag holds the tractors back.
TEST_F(TugOfWarTest, TheSetUpPlacesBothTractorsChainsThemAndHandsOverTheControls) {
    LevelMeta_TugOfWar& level = load(kFirstTugLevel + 2);
    untilArmed(level);
    PlayerManager& pm = *Game_Controller::Instance()->ref_PlayerManager;
    EXPECT_EQ(level.currentTractor.get(), pm.currentTractor.get());
    EXPECT_LT((level.currentTractor->position() - level.playerTractorPos->position()).length(), 0.5f);
    EXPECT_LT((level.opponentTractor->position() - level.opponentPos->position()).length(), 0.5f);
    EXPECT_TRUE(level.opponentTractor->hasTag("Enemy"));
    EXPECT_TRUE(level.connectingChain->object().activeSelf());
    // The chain's end and the joint must both be tied to the body of the tractor the player chose,
    // or the pull would not reach it.
    EXPECT_EQ(level.connectingChain->endBody.get(), level.playerBody());
    EXPECT_EQ(level.playerJoint->connectedBody.get(), level.playerBody());
    EXPECT_FALSE(pm.tractorCam->object().activeSelf());
    EXPECT_FALSE(engine_->find("Canvas/LoadingPanel")->activeSelf());
    EXPECT_TRUE(engine_->find("Canvas/TractorControls")->activeSelf());
    EXPECT_TRUE(engine_->find("Canvas/TractorControls/Handbrake")->activeSelf())
        << "mode 2 shows the handbrake";
    EXPECT_FALSE(engine_->find("Canvas/Controls/ResetButton")->activeSelf());
    EXPECT_TRUE(level.playerVehicle()->permanentThrottle);
    EXPECT_FLOAT_EQ(level.playerVehicle()->engineTorque, level.playerTorque);
    EXPECT_TRUE(level.playerBody()->freezeRotationY);
    EXPECT_TRUE(level.opponentBody()->freezeRotationY);
    EXPECT_FALSE(level.opponentVehicle()->isActiveVehicle()) << "the rival drives itself";
    // The time bar must agree with the level's own flag, whichever way that is set.
    EXPECT_EQ(level.isTimeOn, engine_->find("Canvas/TimeBar")->activeSelf());
    // Held back hard, both still stand on their wheels.
    const float playerY = level.currentTractor->position().y, rivalY = level.opponentTractor->position().y;
    // For 3 s neither tractor may rise or sink by more than 0.03, even with the throttle on
    // against the drag.
    engine_->run(3);
    EXPECT_NEAR(level.currentTractor->position().y, playerY, 0.03f);
    EXPECT_NEAR(level.opponentTractor->position().y, rivalY, 0.03f);
    // Only the word GAS is required, so the rest of the instruction can be reworded freely.
    EXPECT_NE(engine_->find("Canvas/TopBar/InstructionText")->getComponent<Text>()->text.find("GAS"),
              std::string::npos);
}

class HandbrakeInMode : public TugOfWarTest, public ::testing::WithParamInterface<ModeType> {};

// Loads the scene itself, because the fixture's load always goes through mode 2. The mode is set
// both in the store, counted from one, and in the controller before loading.
TEST_P(HandbrakeInMode, TheHandbrakeButtonShowsWithTheDrivingButtonsInEveryMode) {
    const ModeType mode = GetParam();
    int n = static_cast<int>(mode) + 1;
    Store& store = engine_->store();
    store.setInt("CurrentMode", n);
    store.setInt("SelectedLevel", 1);
    Game_Controller::Instance()->Mode = mode;
    ASSERT_TRUE(engine_->scenes().loadNow(*engine_->scenes().byName("Gameplay")));
    engine_->run(1);
    PlayerManager& pm = *Game_Controller::Instance()->ref_PlayerManager;
    // The driving buttons are looked at only after the player has been switched to the tractor and
    // a frame has run.
    pm.InitilizeTractor(pm.currentTractor.get());
    engine_->runFrames(1);
    ASSERT_TRUE(engine_->find("Canvas/TractorControls")->activeSelf());
    EXPECT_TRUE(engine_->find("Canvas/TractorControls/Gas")->activeSelf());
    EXPECT_TRUE(engine_->find("Canvas/TractorControls/Handbrake")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(TugOfWar, HandbrakeInMode,
                         ::testing::Values(ModeType::Mode_1, ModeType::Mode_2, ModeType::Mode_3),
                         [](const ::testing::TestParamInfo<ModeType>& test) {
                             return "Mode_" + std::to_string(static_cast<int>(test.param) + 1);
                         });

class TugLevelEnvironment : public TugOfWarTest, public ::testing::WithParamInterface<int> {};

// The expectation follows the level's own rotateEnv flag. There is no wait for the set-up, so the
// environment must already be right after the one frame that loading runs.
TEST_P(TugLevelEnvironment, OnlyALevelThatTurnsTheWorldTouchesTheEnvironment) {
    LevelMeta_TugOfWar& level = load(kFirstTugLevel + GetParam());
    Object* env = engine_->find("Environment");
    Object* copy = engine_->find("EnvironmentDuplicate");
    Object* track = engine_->find("EnvironmentDuplicate/Cart Track");
    if (!level.rotateEnv) {
        EXPECT_TRUE(env->activeSelf());
        EXPECT_FALSE(copy->activeSelf());
        // A level that does not turn the world leaves the hidden copy at the origin.
        EXPECT_LT(copy->position().length(), 1e-4f);
        EXPECT_TRUE(track->activeSelf());
        return;
    }
    EXPECT_FALSE(env->activeSelf());
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_LT((copy->position() - level.envPos).length(), 1e-3f);
    Quat r = copy->rotation(), w = level.envRot;
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
    // for a match. Its absolute value is compared with 1.
    EXPECT_NEAR(std::fabs(r.x * w.x + r.y * w.y + r.z * w.z + r.w * w.w), 1.f, 1e-4f);
    // Makes sure the level lists something to hide before the cart track is checked.
    ASSERT_FALSE(level.envItemsToDisable.empty());
    EXPECT_FALSE(track->activeSelf());
}

// Range leaves out its end, so the offsets are 0 to 3 and the names run from level_9 to level_12.
INSTANTIATE_TEST_SUITE_P(TugOfWar, TugLevelEnvironment, ::testing::Range(0, kTugLevels),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return "level_" + std::to_string(kFirstTugLevel + test.param + 1);
                         });

}  // namespace
}  // namespace furrow
