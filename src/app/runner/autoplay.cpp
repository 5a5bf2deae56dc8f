/*
 * Plays levels with no person at the controls: each call of step() looks at the panels and objects
 * on screen, answers with taps, steering or keys, and leaves it to the caller to run an engine
 * frame. A level is entered by a set-up script, by taking over a gameplay scene already up, or
 * through the menus; these roads meet in levelStarted, which starts the clocks behind the time
 * limits. After that step() tries a fixed list of phases until one takes the turn, so panels are
 * dealt with before any walking or driving. finish records the outcome, and step() returns false
 * from then on. The free functions at the end list the levels and play a list of them, one new bot
 * for each.
 */
#include "app/runner/autoplay.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "app/runner/autoplay_front.h"
#include "app/runner/camera_check.h"
#include "app/runner/herd_check.h"
#include "app/runner/script/recorder.h"
#include "app/runner/script/script.h"
#include "game_core/game_controller.h"
#include "game_core/saved_keys.h"
#include "gameplay/gameplay_screen.h"
#include "gameplay/timer_script.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/input/input.h"
#include "platform/input/pointer.h"
#include "platform/kits/character_controller.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "world/fork_controller.h"
#include "world/instruction_manager_crop_mode.h"
#include "world/level_meta.h"
#include "world/level_meta_tug_of_war.h"
#include "world/load_crop_trigger.h"
#include "world/player_manager.h"
#include "world/seed_shop_panel.h"

namespace furrow {

namespace {

constexpr const char* kAdsLoadingPanel = "AdsManager/AdsCanvas/LoadingAdsPanel";

// 12.34 gives "12.3". snprintf cuts a text too long for the buffer instead of writing past its
// end.
std::string fixed1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string where(Vec3 p) {
    return "(" + fixed1(p.x) + ", " + fixed1(p.y) + ", " + fixed1(p.z) + ")";
}

// Null counts as not shown, so the result of a find or an empty reference can be passed straight
// in.
bool shown(const Object* o) {
    return o && o->activeInHierarchy();
}

// The button a finger would use on a panel: the one named `name`, else the first one.
Object* buttonOn(const Object* panel, std::string_view name) {
    if (!panel) return nullptr;
    Object* first = nullptr;
    // A depth-first walk with its own stack. Children are pushed last to first so that they are
    // popped first to last, which makes `first` the topmost button in hierarchy order. Buttons
    // that are switched off are found as well; tap turns those down.
    std::vector<const Object*> todo{panel};
    while (!todo.empty()) {
        const Object* o = todo.back();
        todo.pop_back();
        if (Button* b = o->getComponent<Button>()) {
            if (o->name() == name) return &b->object();
            if (!first) first = &b->object();
        }
        for (std::size_t i = o->childCount(); i-- > 0;) todo.push_back(o->child(i));
    }
    return first;
}

// Pointer handling is found by casting each component to PointerTarget, so any control that
// implements it can be tapped, not just a Button. The first such component wins; null if there is
// none.
PointerTarget* pointerTargetOf(Object& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (auto* p = dynamic_cast<PointerTarget*>(o.component(i))) return p;
    return nullptr;
}

std::string levelName(LevelChoice c) {
    return std::to_string(c.mode) + " " + std::to_string(c.level);
}

// Stands for the tool, load, shop and lifter buttons too as the game grows: every
// button that offers the next step of a task, in the order a player would use them.
std::vector<Object*> actionButtons(const GameplayScreen& gm) {
    return {gm.rideTractorBtn.get(), gm.attachToolBtn.get(), gm.releaseToolBtn.get()};
}

}  // namespace

LevelBot::LevelBot(Engine& engine, LevelChoice choice, std::ostream& out)
    : engine_(engine), choice_(choice), out_(out), steer_(engine) {}
LevelBot::~LevelBot() = default;
LevelBot::LevelBot(LevelBot&&) noexcept = default;

// Builds the script text that begin runs and, if there is a recorder, also records. Example: for
// level 5 of a mode with 2 levels unlocked, the unlock count becomes max(2, 4) = 4; with 7
// unlocked it stays 7.
std::string LevelBot::setupScript() const {
    std::string mode = std::to_string(choice_.mode);
    std::string unlockKey = saved_keys::TotalLevelsUnlockedMode(choice_.mode);
    // The level must be open in the level selection; progress already made is kept.
    int unlocked = std::max(engine_.store().getInt(unlockKey, 0), choice_.level - 1);
    // The load comes last so that the scene starts with the keys and fields already set.
    // SelectedLevel counts from 0, so level 5 is stored as 4.
    return "set-int " + std::string(saved_keys::CurrentMode) + " " + mode + "\n" + "set-int " +
           std::string(saved_keys::SelectedLevel) + " " + std::to_string(choice_.level - 1) + "\n" +
           "set-int " + unlockKey + " " + std::to_string(unlocked) + "\n" +
           "set-field Game_Controller Mode Mode_" + mode + "\n" +
           "set-field Game_Controller totalUnlockedLevelsPref " + unlockKey + "\n" + "load Gameplay\n";
}

// On the direct road, true means the level is up and its clock runs. Through the front end it only
// means the journey has begun: whether the level exists in the content is checked later, when
// stepBeforeLevel calls levelStarted.
bool LevelBot::begin(std::string& error, SessionRecorder* recorder) {
    if (choice_.mode < 1 || choice_.mode > 4 || choice_.level < 1) {
        error = "no level " + levelName(choice_) + ": the bot plays modes 1 to 4, levels from 1";
        return false;
    }
    if (throughFrontEnd) return beginFrontEnd(error);
    std::string setup = setupScript();
    // Recorded before the script runs, so a recording holds the set-up lines even when the load
    // fails. The front-end road returns above and adds no such lines.
    if (recorder) recorder->addLines(setup);
    std::ostringstream quiet;
    ScriptRunner runner(engine_, quiet);
    ScriptResult r = runner.runText(setup, "autoplay set-up");
    if (!r.ok) {
        error = "level " + levelName(choice_) + " did not load: " + r.message;
        return false;
    }
    return levelStarted(error);
}

// For a level that somebody else has started: nothing is loaded or set, the bot only checks that
// the running level is the one it was made for.
bool LevelBot::takeOver(std::string& error) {
    if (engine_.scenes().activeName() != "Gameplay") {
        error = "the player is not in a level (the " + engine_.scenes().activeName() + " scene is up)";
        return false;
    }
    const Store& store = engine_.store();
    // A missing key reads as mode 0 or level -1, which match no choice counted from 1. The stored
    // level counts from 0, hence the +1 in the message and the -1 in the test.
    int mode = store.getInt(saved_keys::CurrentMode, 0), level = store.getInt(saved_keys::SelectedLevel, -1);
    if (mode != choice_.mode || level != choice_.level - 1) {
        error = "the player chose level " + std::to_string(mode) + " " + std::to_string(level + 1) +
                ", not " + levelName(choice_);
        return false;
    }
    return levelStarted(error);
}

// The gameplay scene is up with the chosen level: the level's clock starts.
bool LevelBot::levelStarted(std::string& error) {
    std::optional<GameplayScreen> gm = gameplayScreen();
    if (!gm) {
        error = "level " + levelName(choice_) + ": the gameplay scene has no gameplay controller";
        return false;
    }
    // allModesLevelsParent is indexed from 0, so mode 1 is entry 0. A mode beyond the list, or one
    // with an empty entry, counts 0 levels and every level from 1 is refused below. Mode 4 takes
    // its count from openWorldLevelCount instead.
    std::size_t mode = static_cast<std::size_t>(choice_.mode - 1);
    const Object* parent =
        mode < gm->allModesLevelsParent.size() ? gm->allModesLevelsParent[mode].get() : nullptr;
    std::size_t count = parent ? parent->childCount() : 0;
    if (choice_.mode == 4) count = openWorldLevelCount(engine_);
    if (static_cast<std::size_t>(choice_.level) > count) {
        error = "no level " + levelName(choice_) + " in the content (mode " + std::to_string(choice_.mode) +
                " has " + std::to_string(count) + ")";
        return false;
    }
    // Two clocks start together: startTime_ stays put for the limit on the whole level, while
    // progressTime_ moves on with each checkpoint for the stuck limit. inLevel_ makes step() go on
    // to the phases instead of stepBeforeLevel.
    startTime_ = progressTime_ = engine_.time().gameTime();
    inLevel_ = true;
    return true;
}

bool LevelBot::beginFrontEnd(std::string& error) {
    const SceneEntry* first = engine_.scenes().lookup("0");
    if (!first) {
        error = "the scene list has no first scene";
        return false;
    }
    // From the very start, as a launch would: the splash (or on from the main menu, for
    // a level after the first).
    const bool atStart =
        engine_.scenes().activeIndex() == first->index || engine_.scenes().activeName() == "MainMenu";
    if (!atStart && !engine_.scenes().loadNow(*first)) {
        error = "the first scene '" + first->name + "' does not load";
        return false;
    }
    // From here on a set road_ tells step() that the level is reached through menus, and
    // seeLevelEnd that a win must still be followed by the way back to the main menu.
    road_ = std::make_unique<FrontEndRoad>(engine_, choice_, out_);
    return true;
}

// On the way to the level; the level's clock starts once it is reached.
void LevelBot::stepBeforeLevel() {
    // True means still on the way. False means arrived or blocked, and only an empty error tells
    // the two apart; levelStarted then fills the same string if the level is not the expected one,
    // so both failures end in the one finish below.
    if (road_->stepToLevel()) return;
    std::string error = road_->error();
    if (error.empty() && levelStarted(error)) {
        out_ << "  level " << levelName(choice_) << " reached through the menus\n";
        out_.flush();
        return;
    }
    finish(false, error);
}

// The level is won: back to the main menu. True while on the way.
bool LevelBot::stepAfterWin() {
    // Called once a turn until the road reports an end. A win that cannot get back to the menu is
    // recorded as lost, with the winning time kept in the reason.
    steer_.letGo();
    if (road_->stepToMenu()) return true;
    if (road_->blocked()) {
        finish(false, "won in " + fixed1(wonSeconds_) + " s, then " + road_->error());
    } else {
        out_ << "  back at the main menu\n";
        finish(true, "");
    }
    return false;
}

void LevelBot::finish(bool won, std::string reason) {
    steer_.letGo();
    outcome_.finished = true;
    outcome_.won = won;
    outcome_.reason = std::move(reason);
    // wonSeconds_ is 0 or more once the completion panel has been seen on the front-end road, and
    // then the time spent going home is left out: a level won after 63.5 s is reported as 63.5 s
    // however long the menus take.
    outcome_.seconds = wonSeconds_ >= 0 ? wonSeconds_ : engine_.time().gameTime() - startTime_;
    if (won)
        out_ << "won " << levelName(choice_) << " in " << fixed1(outcome_.seconds) << " s\n";
    else
        out_ << "lost " << levelName(choice_) << ": " << outcome_.reason << "\n";
    out_.flush();
}

// Presses, releases and clicks a control in one go. False means nothing was done: the control is
// null, hidden, not accepting the pointer, or was tapped less than half a second ago.
bool LevelBot::tap(Object* control) {
    if (!shown(control)) return false;
    PointerTarget* t = pointerTargetOf(*control);
    if (!t || !t->acceptsPointer()) return false;
    double now = engine_.time().realTime();
    // The phases ask for the same tap turn after turn while a panel stays up, so each control is
    // held to one tap per half second of real time: after a tap at 10.0, one at 10.4 is refused
    // and one at 10.5 goes through.
    if (auto it = tappedAt_.find(control); it != tappedAt_.end() && now - it->second < 0.5) return false;
    tappedAt_[control] = now;
    // The path is taken before the pointer calls, since a click can change what is on screen.
    engine_.input().noteTouch(Touch::Press, control->path());
    t->pointerDown();
    t->pointerUp();
    t->pointerClick();
    return true;
}

void LevelBot::reportCheckpoint(int checkpoint, const Object* avatar) {
    out_ << "  " << fixed1(engine_.time().gameTime() - startTime_) << " s  checkpoint " << checkpoint
         << "  at " << (avatar ? where(avatar->position()) : std::string("(nowhere)")) << std::endl;
}

// One turn of play; the caller runs an engine frame after each true. False means the outcome is
// settled, and further calls change nothing.
bool LevelBot::step() {
    if (outcome_.finished) return false;
    if (engine_.app().quitRequested()) {
        finish(false, "the game quit");
        return false;
    }
    if (road_ && !inLevel_) {
        stepBeforeLevel();
        return !outcome_.finished;
    }
    // This must come before the check for the gameplay screen: on the way home that scene goes
    // away, which below would count as a loss.
    if (road_ && wonSeconds_ >= 0) return stepAfterWin();
    std::optional<GameplayScreen> gm = gameplayScreen();
    Game_Controller* registry = Game_Controller::Instance();
    if (!gm || !registry) {
        finish(false, "the gameplay scene is gone");
        return false;
    }
    double now = engine_.time().gameTime();
    // Built anew each turn and handed to every phase. noteCheckpoint fills in its level and
    // avatar, which giveUpWhenStuck and followRoute read, so it has to stay ahead of them in the
    // list.
    Look look{std::move(*gm), *registry, now, now - startTime_};
    // Each phase in turn reads the screen; the first that acts has this frame.
    for (Phase phase :
         {&LevelBot::seeLevelEnd, &LevelBot::waitOutAdvert, &LevelBot::noteCheckpoint,
          &LevelBot::declineOffers, &LevelBot::playOpenWorld, &LevelBot::takeRevive, &LevelBot::pullTug,
          &LevelBot::readInstruction, &LevelBot::closeCoinsNotice, &LevelBot::buySeed,
          &LevelBot::pressActionButton, &LevelBot::giveUpWhenStuck, &LevelBot::followRoute})
        if (Turn turn = (this->*phase)(look); turn != Turn::Pass) return turn == Turn::Play;
    return true;
}

// How the level ended, as the panels say.
LevelBot::Turn LevelBot::seeLevelEnd(Look& look) {
    // Looked at before the failure panel and the time limit, so a level completed just past
    // maxSeconds still counts as won.
    if (shown(look.gm.completeScreen.get())) {
        if (road_) {
            // Setting wonSeconds_ sends later turns straight to stepAfterWin; the first step home
            // is taken in this same turn.
            wonSeconds_ = look.played;
            out_ << "  " << fixed1(look.played) << " s  level complete; home to the main menu\n";
            return stepAfterWin() ? Turn::Play : Turn::Over;
        }
        finish(true, "");
        return Turn::Over;
    }
    if (shown(look.gm.failedScreen.get())) {
        // reviveOffered_ is cleared by takeRevive when the timer runs again, so if it is still set
        // here the offer led to nothing.
        finish(false, reviveOffered_ ? "time ran out (no revive was granted)" : "the level failed");
        return Turn::Over;
    }
    if (look.played > maxSeconds) {
        finish(false, "not finished within " + fixed1(maxSeconds) + " s");
        return Turn::Over;
    }
    return Turn::Pass;
}

// An advert loading or on screen: hands off the controls, and Close once it allows.
LevelBot::Turn LevelBot::waitOutAdvert(Look&) {
    Object* ad = engine_.find("AdOverlay/FullScreenAd");
    if (!shown(ad) && !shown(engine_.find(kAdsLoadingPanel))) return Turn::Pass;
    steer_.letGo();
    // Safe to ask for every turn: tap does nothing until Close is shown and accepts the pointer.
    if (shown(ad)) tap(engine_.find("AdOverlay/FullScreenAd/Close"));
    return Turn::Play;
}

// Finds whom the player moves now and reports a checkpoint newly reached.
LevelBot::Turn LevelBot::noteCheckpoint(Look& look) {
    // Always passes, so it costs no turn. With neither farmer, tractor nor drivable vehicle the
    // avatar is null, which reportCheckpoint prints as "(nowhere)".
    look.level = look.registry.ref_LevelMeta.get();
    PlayerManager* players = look.registry.ref_PlayerManager.get();
    Object* farmerObject = players ? players->tpCharacter.get() : nullptr;
    Object* tractorObject = players ? players->currentTractor.get() : nullptr;
    // Whoever the player moves now: the farmer, the tractor or the fork lifter.
    look.avatar = shown(farmerObject) ? farmerObject : tractorObject;
    if (VehicleController* driven = drivenVehicle(engine_); !shown(farmerObject) && drivable(driven))
        look.avatar = &driven->object();
    // Any change counts as progress, a step back to an earlier number included, and restarts the
    // stuck limit.
    if (look.level && look.level->checkPointnum != checkpoint_) {
        checkpoint_ = look.level->checkPointnum;
        progressTime_ = look.now;
        reportCheckpoint(checkpoint_, look.avatar);
    }
    return Turn::Pass;
}

// Offers between the level's end and its completion panel: not now, thanks.
LevelBot::Turn LevelBot::declineOffers(Look& look) {
    // One panel is answered a turn, the rating first if both are up. When a panel has no button of
    // the given name, buttonOn falls back to its first one.
    for (auto [panel, button] : {std::pair{look.gm.rateUsScreen.get(), "LaterButton"},
                                 std::pair{look.gm.newModePanel.get(), "CloseButton"}})
        if (shown(panel)) {
            steer_.letGo();
            tap(buttonOn(panel, button));
            return Turn::Play;
        }
    return Turn::Pass;
}

// The open world has a play of its own (autoplay_open.cpp).
LevelBot::Turn LevelBot::playOpenWorld(Look& look) {
    // In mode 4 this phase never passes, so the phases listed after it, the stuck limit among
    // them, run only for the other modes.
    if (choice_.mode != 4) return Turn::Pass;
    return stepOpenWorld(look.now) ? Turn::Play : Turn::Over;
}

// Time up: take the revive offer; without a video to watch the spinner runs out.
LevelBot::Turn LevelBot::takeRevive(Look& look) {
    TimerScript* timer = look.gm.timerScript.get();
    if (timer && shown(timer->rewardedAd.get())) {
        steer_.letGo();
        if (!reviveOffered_) tap(buttonOn(timer->rewardedAd.get(), "ReviveButton"));
        // Keeps the offer to one attempt per time-out. The flag is cleared once the timer runs
        // again, so a second time-out in the same level gets its own attempt.
        reviveOffered_ = true;
        return Turn::Play;
    }
    if (reviveOffered_ && timer && !timer->stopTimer) reviveOffered_ = false;  // revived: play on
    return Turn::Pass;
}

// A tug-of-war level: a finger on GAS until the match is decided.
LevelBot::Turn LevelBot::pullTug(Look& look) {
    return tug_.step(engine_, out_, look.played) ? Turn::Play : Turn::Pass;
}

// Read the instruction to its end, then close it.
LevelBot::Turn LevelBot::readInstruction(Look& look) {
    auto* im = look.registry.ref_InstructionManager_CropMode.get();
    if (!im || !shown(im->instrctionPanel.get())) return Turn::Pass;
    steer_.letGo();
    // While the text is still being typed the turn is spent waiting with the controls let go;
    // CloseButton is tapped only after the typing sequence has stopped.
    if (!im->sequenceRunning(im->activeTypingSequence))
        tap(buttonOn(im->instrctionPanel.get(), "CloseButton"));
    return Turn::Play;
}

// Not enough coins for that bag: close the notice (the shop then offers a cheaper one).
LevelBot::Turn LevelBot::closeCoinsNotice(Look& look) {
    // Comes before buySeed in the list, so with the notice and the shop both up the notice is
    // closed first.
    if (!shown(look.gm.notEnoughCoinsPanel.get())) return Turn::Pass;
    steer_.letGo();
    tap(buttonOn(look.gm.notEnoughCoinsPanel.get(), "CloseButton"));
    return Turn::Play;
}

// The seed shop: the first bag whose price the balance covers, then buy.
LevelBot::Turn LevelBot::buySeed(Look& look) {
    if (!shown(look.gm.shopPanel.get())) return Turn::Pass;
    steer_.letGo();
    SeedShopPanel* shop = look.gm.shopPanel->getComponent<SeedShopPanel>();
    if (!shop) shop = look.gm.shopPanel->getComponentInChildren<SeedShopPanel>();
    // A shop panel without its component is not a failure: the turn is spent and the panel is
    // looked at again next time.
    if (!shop) return Turn::Play;
    int coins = engine_.store().getInt(saved_keys::TotalCoinsEarned, 0);
    int pick = -1;
    // Stops at the shorter of the two lists, so a pick has both a price and a bag. The first
    // affordable bag wins, not the cheapest: prices 500, 200, 100 with 250 coins give index 1.
    for (std::size_t i = 0; i < shop->seedPrices.size() && i < shop->seedBags.size(); ++i)
        if (shop->seedPrices[i] <= coins) {
            pick = static_cast<int>(i);
            break;
        }
    if (pick < 0) {
        finish(false, "not enough coins (" + std::to_string(coins) + ") for any seed bag");
        return Turn::Over;
    }
    // Buying takes at least two turns: one taps the bag, and a later one, once the shop itself
    // reports that bag as selected, taps the buy button.
    if (shop->selectedSeed != pick) {
        if (Image* bag = shop->seedBags[static_cast<std::size_t>(pick)].get()) tap(&bag->object());
    } else if (Button* buy = shop->buyButton.get()) {
        tap(&buy->object());
    }
    return Turn::Play;
}

// A button that offers the next step of the task.
LevelBot::Turn LevelBot::pressActionButton(Look& look) {
    for (Object* b : actionButtons(look.gm))
        if (shown(b)) {
            steer_.letGo();
            tap(b);
            return Turn::Play;
        }
    return Turn::Pass;
}

// No new checkpoint for too long: the level is lost, saying how far off its target.
LevelBot::Turn LevelBot::giveUpWhenStuck(Look& look) {
    if (look.now - progressTime_ <= stuckSeconds) return Turn::Pass;
    // Stays empty when the level, the avatar or the target is not known, and the message then
    // leaves the distance out.
    std::string away;
    if (look.level && look.avatar && checkpoint_ >= 0 &&
        static_cast<std::size_t>(checkpoint_) < look.level->triggers_Map_DesPoint.size())
        if (const Object* target = look.level->triggers_Map_DesPoint[checkpoint_].get())
            away = ", " + fixed1(groundDistance(look.avatar->position(), target->position())) +
                   " m from its target";
    finish(false, "stuck at checkpoint " + std::to_string(checkpoint_) + away + " after " +
                      fixed1(stuckSeconds) + " s");
    return Turn::Over;
}

// Follow the route to the current checkpoint's target, walking or driving.
LevelBot::Turn LevelBot::followRoute(Look& look) {
    const double now = look.now;
    // Stays null when the checkpoint number lies outside the level's list of targets; the bot then
    // lets go and waits, and the stuck limit ends the level if nothing changes.
    const Object* target = nullptr;
    if (look.level && checkpoint_ >= 0 &&
        static_cast<std::size_t>(checkpoint_) < look.level->triggers_Map_DesPoint.size())
        target = look.level->triggers_Map_DesPoint[checkpoint_].get();
    // With a crop on the fork the route still ends at the pile; the crop goes to the
    // delivery circle by the tractor, once the fork has lifted it.
    if (const Object* delivery = forkDeliveryTarget(now)) {
        // The wait runs from the turn the crop was first seen on the fork, as noted by
        // forkDeliveryTarget, so the first such turn measures 0 s and holds still.
        if (now - cropOnForkSince_ < kForkLiftSeconds) {
            steer_.letGo();
            return Turn::Play;
        }
        target = delivery;
    }
    if (!target) {
        steer_.letGo();
        return Turn::Play;
    }
    // A walking farmer is asked for before any vehicle. The controls are let go within 0.8 of the
    // target on foot and within 1.5 when driving.
    if (CharacterController* farmer = walkingFarmer(engine_)) {
        if (steer_.walk(*farmer, target->position()) <= 0.8f) steer_.letGo();
        return Turn::Play;
    }
    VehicleController* vehicle = drivenVehicle(engine_);
    if (drivable(vehicle)) {
        // On the fork lifter the fork goes all the way down first, to slide under the crop.
        if (vehicle->object().getComponentInChildren<ForkController>() ||
            vehicle->object().getComponentInParent<ForkController>()) {
            // The key is held across turns: pressed once, released kForkLowerSeconds later, with
            // forkDown_ marking it done. Lowering does not start while a crop is on the fork. The
            // drive call below still runs in the same turn, so the vehicle keeps moving meanwhile.
            if (forkDownSince_ < 0 && cropOnForkSince_ < 0) {
                forkDownSince_ = now;
                engine_.input().pressKey(Key::PageDown);
            } else if (forkDownSince_ >= 0 && !forkDown_ && now - forkDownSince_ >= kForkLowerSeconds) {
                engine_.input().releaseKey(Key::PageDown);
                forkDown_ = true;
            }
        }
        if (steer_.drive(*vehicle, target->position()) <= 1.5f) steer_.letGo();
        return Turn::Play;
    }
    // A fade or a zone has the tractor: hands off until it is given back.
    steer_.letGo();
    return Turn::Play;
}

// Besides finding the place, this keeps cropOnForkSince_ up to date for followRoute: -1 with an
// empty fork, else the time the crop was first seen. A crop that leaves the fork and comes back
// starts the wait again. Null means an empty fork or no zone tagged UnloadCrop, and the route's
// own target then stands.
const Object* LevelBot::forkDeliveryTarget(double now) {
    bool carrying = false;
    for (ForkController* fork : engine_.findAll<ForkController>())
        for (auto& crop : fork->loadedCrop)
            if (shown(crop.get())) carrying = true;
    if (!carrying) {
        cropOnForkSince_ = -1;
        return nullptr;
    }
    if (cropOnForkSince_ < 0) cropOnForkSince_ = now;
    for (LoadCropTrigger* zone : engine_.findAll<LoadCropTrigger>())
        if (zone->object().hasTag("UnloadCrop")) return &zone->object();
    return nullptr;
}

// Loads the gameplay scene to look inside it, so whatever scene was up is replaced. An empty
// result comes with `error` set.
std::vector<LevelChoice> allLevels(Engine& engine, std::string& error) {
    std::vector<LevelChoice> out;
    const SceneEntry* gameplay = engine.scenes().lookup("Gameplay");
    if (!gameplay || !engine.scenes().loadNow(*gameplay)) {
        error = "the gameplay scene does not load";
        return out;
    }
    std::optional<GameplayScreen> gm = gameplayScreen();
    if (!gm) {
        error = "the gameplay scene has no gameplay controller";
        return out;
    }
    for (int mode = 1; mode <= 3; ++mode) {
        std::size_t m = static_cast<std::size_t>(mode - 1);
        const Object* parent =
            m < gm->allModesLevelsParent.size() ? gm->allModesLevelsParent[m].get() : nullptr;
        if (!parent) continue;
        // A level's number is its place among the parent's children plus one, counting children
        // that are not levels: if the second of three has neither component, the list gets 1 and
        // 3. levelStarted checks against the same child count.
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->getComponent<LevelMeta>() ||
                parent->child(i)->getComponent<LevelMeta_TugOfWar>())
                out.push_back({mode, static_cast<int>(i) + 1});
    }
    LevelBot::appendOpenWorldLevels(engine, out);
    if (out.empty()) error = "the gameplay scene has no levels";
    return out;
}

// True only if each level started, was won and, with checkCamera, passed both checks. A level that
// fails does not stop the ones after it, and an empty list gives true.
bool autoplayHeadless(Engine& engine, const std::vector<LevelChoice>& levels, std::ostream& out,
                      double frameStep, SessionRecorder* recorder, bool throughFrontEnd,
                      std::vector<double>* engineFrames, bool checkCamera) {
    using WallClock = std::chrono::steady_clock;
    bool allWon = true;
    for (LevelChoice choice : levels) {
        // The bot is new for each level but the engine and its store are shared, so coins and
        // unlocked levels carry over to the next.
        LevelBot bot(engine, choice, out);
        bot.throughFrontEnd = throughFrontEnd;
        std::string error;
        if (!bot.begin(error, recorder)) {
            out << "lost " << levelName(choice) << ": " << error << "\n";
            allWon = false;
            continue;
        }
        out << "playing " << levelName(choice) << "\n";
        CameraCheck camera(engine);
        HerdCheck herd(engine);
        // Taken before the first step, so on the front-end road the times given to the checks
        // include the menus, unlike the bot's own level time.
        double begun = engine.time().gameTime();
        // The bot acts first and the frame then takes in its input; once step() returns false no
        // further frame is run for this level.
        while (bot.step()) {
            // Only the engine's frame is timed, leaving out the bot's own work and the checks.
            // steady_clock is not thrown off when the system time is changed.
            WallClock::time_point start = WallClock::now();
            engine.frame(frameStep);
            if (engineFrames)
                engineFrames->push_back(std::chrono::duration<double>(WallClock::now() - start).count());
            if (checkCamera) {
                camera.frame(engine.time().gameTime() - begun);
                herd.frame(engine.time().gameTime() - begun);
            }
        }
        // A level already won can still turn the result false below if a check found a bad frame.
        allWon = allWon && bot.outcome().won;
        if (!checkCamera) continue;
        if (camera.framesInside() == 0) {
            out << "  camera clear\n";
        } else {
            out << "camera check failed " << levelName(choice)
                << ": the chase camera's eye was inside a solid in " << camera.framesInside()
                << " frames, first " << camera.first() << "\n";
            allWon = false;
        }
        if (herd.framesWrong() == 0) {
            out << "  animals clear\n";
        } else {
            out << "animal check failed " << levelName(choice)
                << ": an animal stood where the player has to be or "
                << "inside a solid in " << herd.framesWrong() << " frames, first " << herd.first() << "\n";
            allWon = false;
        }
        out.flush();
    }
    return allWon;
}

}  // namespace furrow
