#pragma once
// The level bot: plays a level the way a player does, with the same controls —
// it closes the instruction panel once it has typed, walks the farmer to the
// tractor and presses RIDE, drives the route to the current checkpoint's target,
// presses the action buttons that appear and takes the revive offer, and stops at
// the completion panel (won) or the failure panel or its time limit (lost). It
// reads the screen and the level's progress; it never moves objects or calls game
// operations itself.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/autoplay_tug.h"
#include "app/runner/script/steering.h"
#include "gameplay/gameplay_screen.h"
#include "platform/core/ref.h"

namespace furrow {

class Engine;
class FrontEndRoad;
class Game_Controller;
class LevelMeta;
class Object;
class SessionRecorder;

struct LevelChoice {
    int mode = 1;   // 1..4
    int level = 1;  // 1-based, as the level selection numbers them
};

struct AutoplayOutcome {
    bool finished = false;
    bool won = false;
    std::string reason;  // why it was lost
    double seconds = 0;  // game time from the level's start
};

class LevelBot {
public:
    LevelBot(Engine& engine, LevelChoice choice, std::ostream& out);
    ~LevelBot();
    LevelBot(LevelBot&&) noexcept;

    // Plays through the screens around the level (from the splash, back to the main
    // menu after the win) instead of setting the keys the menus would write. Set before begin().
    bool throughFrontEnd = false;

    // The script lines that pick the level as the mode and level selection would
    // (the saved mode, level and unlock, the registry's mode) and load the gameplay scene.
    std::string setupScript() const;
    // Runs the set-up; false with `error` when the level does not exist or will not load.
    bool begin(std::string& error, SessionRecorder* recorder = nullptr);
    // Plays on from the level a player has already reached through the menus; false
    // with `error` when the gameplay scene is not up with the bot's level.
    bool takeOver(std::string& error);
    // Looks at the screen and sets the controls for the next frame. False once the
    // level is over (outcome() says how).
    bool step();
    const AutoplayOutcome& outcome() const { return outcome_; }

    // Game seconds without reaching a new checkpoint before the bot gives up.
    double stuckSeconds = 150;
    // Game seconds the whole level may take.
    double maxSeconds = 900;

private:
    void finish(bool won, std::string reason);
    // The screens before the level, then after the win; see FrontEndRoad.
    bool beginFrontEnd(std::string& error);
    void stepBeforeLevel();
    bool stepAfterWin();
    bool levelStarted(std::string& error);
    // Taps a control as a finger would, at most once every half second of real time.
    bool tap(Object* control);
    void reportCheckpoint(int checkpoint, const Object* avatar);
    // The open world (mode 4), in autoplay_open.cpp: one step of play, its level group and its levels.
    bool stepOpenWorld(double now);
    static std::size_t openWorldLevelCount(Engine& engine);

public:
    static void appendOpenWorldLevels(Engine& engine, std::vector<LevelChoice>& out);

private:
    // While the fork carries a crop: the delivery zone to take it to, else nullptr.
    const Object* forkDeliveryTarget(double now);

    // What a phase of step() made of the frame: not its business (the next phase looks),
    // played (the level goes on), or over (outcome() says how).
    enum class Turn : std::uint8_t { Pass, Play, Over };
    // What every phase of one step reads; noteCheckpoint fills in the level and the avatar.
    struct Look {
        GameplayScreen gm;  // what the gameplay scene shows
        Game_Controller& registry;
        double now;     // game time
        double played;  // game seconds since the level's start
        LevelMeta* level = nullptr;
        const Object* avatar = nullptr;  // whom the player moves now
    };
    using Phase = Turn (LevelBot::*)(Look&);
    // The phases of step(), in the order they look.
    Turn seeLevelEnd(Look& look);
    Turn waitOutAdvert(Look& look);
    Turn noteCheckpoint(Look& look);
    Turn declineOffers(Look& look);
    Turn playOpenWorld(Look& look);
    Turn takeRevive(Look& look);
    Turn pullTug(Look& look);
    Turn readInstruction(Look& look);
    Turn closeCoinsNotice(Look& look);
    Turn buySeed(Look& look);
    Turn pressActionButton(Look& look);
    Turn giveUpWhenStuck(Look& look);
    Turn followRoute(Look& look);

    // Game seconds the fork lifts a picked-up crop by itself while the lifter stands still.
    static constexpr double kForkLiftSeconds = 4.5;
    // Game seconds Page Down is held to bring the fork to the bottom.
    static constexpr double kForkLowerSeconds = 2.5;

    Engine& engine_;
    LevelChoice choice_;
    std::ostream& out_;
    Steering steer_;
    AutoplayOutcome outcome_;
    double startTime_ = 0;
    double progressTime_ = 0;
    int checkpoint_ = -1;
    bool reviveOffered_ = false;
    double cropOnForkSince_ = -1;
    double forkDownSince_ = -1;
    bool forkDown_ = false;
    std::map<const Object*, double> tappedAt_;
    std::unique_ptr<FrontEndRoad> road_;
    bool inLevel_ = false;
    double wonSeconds_ = -1;
    TugPlay tug_;
    bool objectiveRead_ = false;
};

// The levels of each mode in the content, found in the gameplay scene.
std::vector<LevelChoice> allLevels(Engine& engine, std::string& error);

// Plays the levels one after another on the virtual clock, printing a line per
// checkpoint and one result line per level; true when every level was won.
// With `throughFrontEnd` each level is reached through the menus (see LevelBot::throughFrontEnd).
// `engineFrames` (may be null) gets the wall time of every engine frame, the bot's own
// work left out, in seconds. With `checkCamera` a level also counts as lost when, in any
// frame, the chase camera's eye is inside a collider (see CameraCheck).
bool autoplayHeadless(Engine& engine, const std::vector<LevelChoice>& levels, std::ostream& out,
                      double frameStep, SessionRecorder* recorder, bool throughFrontEnd = false,
                      std::vector<double>* engineFrames = nullptr, bool checkCamera = false);

}  // namespace furrow
