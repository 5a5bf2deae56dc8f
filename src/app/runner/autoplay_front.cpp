/*
 * Taps through the menus from the profile to the chosen level and, after a win, back to the main
 * menu. The caller keeps calling stepToLevel, later stepToMenu: true means there is still way to
 * go, false means arrived or blocked, and a block leaves its reason in error_. Each step reads the
 * active scene, waits out or closes adverts, then hands over to the helper for that screen, which
 * mostly makes one tap and leaves the result to a later step. Pauses and time limits run on real
 * time from sceneSince_, which scene() resets whenever the scene changes.
 */
#include "app/runner/autoplay_front.h"

#include <algorithm>
#include <ostream>

#include "game_core/game_controller.h"
#include "game_core/saved_keys.h"
#include "gameplay/gameplay_screen.h"
#include "gameplay/gameplay_script_handler.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/input/input.h"
#include "platform/input/pointer.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/input_field.h"
#include "world/level_meta.h"
#include "world/level_meta_tug_of_war.h"

namespace furrow {

namespace {

bool shown(const Object* o) {
    return o && o->activeInHierarchy();
}

// Gives the first component, in component order, that takes pointer events, or nullptr when the
// object has none.
PointerTarget* touchTarget(Object& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (auto* p = dynamic_cast<PointerTarget*>(o.component(i))) return p;
    return nullptr;
}

}  // namespace

FrontEndRoad::FrontEndRoad(Engine& engine, LevelChoice choice, std::ostream& out)
    : engine_(engine), choice_(choice), out_(out) {}

// Must run early in a step: tap() and the time limits both measure from sceneSince_, so a new
// scene noticed late would be judged by the old scene's clock. The name is logged once per change,
// not once per step.
const std::string& FrontEndRoad::scene() {
    const std::string& now = engine_.scenes().activeName();
    if (now != lastScene_) {
        lastScene_ = now;
        sceneSince_ = engine_.time().realTime();
        out_ << "  screen " << now << "\n";
        out_.flush();
    }
    return lastScene_;
}

// Returns false so that a step can record the reason and stop in one statement.
bool FrontEndRoad::block(std::string why) {
    error_ = std::move(why);
    return false;
}

Object* FrontEndRoad::shownAt(const std::string& path) const {
    Object* o = engine_.find(path);
    return shown(o) ? o : nullptr;
}

// True only when the press really went out. A hidden control, one that takes no pointer or one
// tapped too soon gives false and changes nothing, so callers can simply try again on the next
// step.
bool FrontEndRoad::tap(Object* control) {
    if (!shown(control)) return false;
    PointerTarget* t = touchTarget(*control);
    if (!t || !t->acceptsPointer()) return false;
    double now = engine_.time().realTime();
    // A moment to look at each screen and each change on it, as a watcher would.
    if (now - std::max(lastTapAt_, sceneSince_) < lookSeconds) return false;
    // A limit per control on top of the shared pause, which matters when lookSeconds is under half
    // a second: a button tapped at 10.0 is refused until 10.5, while another may be tapped sooner.
    if (auto it = tappedAt_.find(control); it != tappedAt_.end() && now - it->second < 0.5) return false;
    tappedAt_[control] = now;
    lastTapAt_ = now;
    // The path is read before the events go out, and the control is not used after the click,
    // which may change the screen.
    engine_.input().noteTouch(Touch::Press, control->path());
    t->pointerDown();
    t->pointerUp();
    t->pointerClick();
    return true;
}

bool FrontEndRoad::tapPath(const std::string& path) {
    return tap(shownAt(path));
}

bool FrontEndRoad::advertUp() {
    // While an advert loads the game stands still; a patient player waits for it, and
    // reads the popup that follows it.
    for (const char* panel : {"AdsManager/AdsCanvas/LoadingAdsPanel", "AdsManager/AdsCanvas/RewardPopup",
                              "AdsManager/AdsCanvas/RewardFailedPopup"})
        if (shownAt(panel)) return true;
    if (!shownAt("AdOverlay/FullScreenAd")) return false;
    // The result is ignored on purpose: until the close button takes the tap, the advert still
    // covers the screen and the step must go no further.
    tapPath("AdOverlay/FullScreenAd/Close");
    return true;
}

bool FrontEndRoad::stepToLevel() {
    if (blocked()) return false;
    if (engine_.app().quitRequested()) return block("the game quit");
    const std::string& now = scene();
    if (advertUp()) return true;
    if (engine_.time().realTime() - sceneSince_ > screenSeconds)
        return block("no way on from the " + now + " screen within " + std::to_string(int(screenSeconds)) +
                     " real s");
    if (now == "Profile") return profileStep();
    if (now == "MainMenu") {
        tapPath("Canvas/PlayButton");
        return true;
    }
    if (now == "Selection") return selectionStep();
    if (now == "TractorStore") return storeStep();
    // levelReached() is true both on arrival and when the wrong level opened. Either way the
    // negation ends the road, and only the second case leaves an error.
    if (now == "Gameplay") return !levelReached();
    // The splash and the loading screens move on by themselves.
    return true;
}

bool FrontEndRoad::profileStep() {
    if (shownAt("Canvas/ConsentPanel/Card")) {
        tapPath("Canvas/ConsentPanel/Card/AcceptButton");
        return true;
    }
    // Takes at least three steps: both fields in one step, then the gender, then Next. typed_
    // keeps later steps from typing the text again.
    if (shownAt("Canvas/ProfilePanel/Card")) {
        // The answers a player gives: a name and an age typed in, a gender picked.
        if (!typed_) {
            for (auto [path, text] :
                 {std::pair<const char*, std::string>{"Canvas/ProfilePanel/Card/NameField", playerName},
                  std::pair<const char*, std::string>{"Canvas/ProfilePanel/Card/AgeField", "30"}}) {
                Object* o = shownAt(path);
                InputField* field = o ? o->getComponent<InputField>() : nullptr;
                if (!field) return block(std::string("the profile has no field ") + path);
                // The fields are driven directly and not through tap(), so the touch is noted here
                // and the pause between taps does not apply.
                engine_.input().noteTouch(Touch::Press, path);
                field->pointerClick();
                field->typeText(text);
                field->endEdit();
            }
            typed_ = true;
            return true;
        }
        if (!shownAt("Canvas/ProfilePanel/Card/GenderTick"))
            tapPath("Canvas/ProfilePanel/Card/MaleButton");
        else
            tapPath("Canvas/ProfilePanel/Card/NextButton");
        return true;
    }
    if (shownAt("Canvas/CountryPanel/Card")) {
        // OK is tried first; when it cannot be tapped, the first country is picked and a later
        // step tries OK again.
        if (!tapPath("Canvas/CountryPanel/Card/OkButton")) tapPath("Canvas/CountryPanel/Card/Grid/Country 1");
        return true;
    }
    return true;  // the loading screen to the menu
}

bool FrontEndRoad::selectionStep() {
    const std::string mode = std::to_string(choice_.mode);
    const std::string levels = "Canvas/Mode" + mode + "Levels";
    // The level grid is looked for before the mode panel, so once it is up no mode card is tapped
    // again.
    if (shownAt(levels)) {
        const std::string path = levels + "/Grid/Content/Level " + std::to_string(choice_.level);
        Object* button = shownAt(path);
        if (!button)
            return block("mode " + mode + " has no level " + std::to_string(choice_.level) +
                         " in the level selection");
        PointerTarget* t = touchTarget(*button);
        if (!t || !t->acceptsPointer()) {
            // A pressed level turns its buttons off while the store loads.
            if (tappedAt_.count(button)) return true;
            // The store holds how many levels were unlocked beyond the first: a stored 0 means
            // levels 1 to 1 are open, a stored 4 means 1 to 5.
            int open = engine_.store().getInt(saved_keys::TotalLevelsUnlockedMode(choice_.mode), 0) + 1;
            return block("level " + std::to_string(choice_.level) + " of mode " + mode +
                         " is locked in the level selection (levels 1 to " + std::to_string(open) +
                         " are open)");
        }
        tap(button);
        return true;
    }
    // Without an unlock button to tap, a locked mode falls through to its card below, and a later
    // step can then find the button.
    if (shownAt("Canvas/ModeSelectionPanel")) {
        // A locked mode (mode 4 on a new profile): highlighted, then opened by its video.
        if (engine_.store().getInt(saved_keys::UnlockedModeType(choice_.mode), 0) != 1 &&
            tapPath("Canvas/ModeSelectionPanel/UnlockModeByVideo")) {
            out_ << "  mode " << mode << " is locked: its video is asked for\n";
            out_.flush();
            return true;
        }
        tapPath("Canvas/ModeSelectionPanel/Cards/Mode" + mode + "Button");
    }
    return true;  // the loading panel between the two
}

bool FrontEndRoad::storeStep() {
    if (shownAt("Canvas/LoadingPanel")) return true;  // on the way to the level
    if (shownAt("Canvas/NotEnoughCoins")) {
        tapPath("Canvas/NotEnoughCoins/Dialog/OkButton");
        return true;
    }
    // An owned tractor is taken at once; buying and browsing are reached only when this tap does
    // not go through.
    if (tapPath("Canvas/StorePanel/Side/SelectButton")) return true;
    // The tractor on show is not owned: try to buy it once, else look at the next one.
    if (shownAt("Canvas/StorePanel/Side/BuyButton")) {
        if (!triedToBuy_) {
            // Stays false when the tap was refused, for instance during the pause, so the purchase
            // is tried again on the next step.
            triedToBuy_ = tapPath("Canvas/StorePanel/Side/BuyButton");
            return true;
        }
        // Counts arrow presses that went through, not steps. Each press clears triedToBuy_, so the
        // next tractor gets its own attempt, and after 16 presses the search ends.
        if (storeTurns_ >= 16) return block("no tractor in the store could be selected or bought");
        if (tapPath("Canvas/StorePanel/RightArrow")) {
            ++storeTurns_;
            triedToBuy_ = false;
        }
    }
    return true;
}

bool FrontEndRoad::levelReached() {
    std::optional<GameplayScreen> gm = gameplayScreen();
    Game_Controller* registry = Game_Controller::Instance();
    GameplayScript_Handler* open = GameplayScript_Handler::gsh();
    // The scene alone is not enough: one of the three level handles must exist too, otherwise the
    // level is still being set up and the step waits.
    if (!gm || !registry ||
        (!registry->ref_LevelMeta.get() && !registry->ref_LevelMeta_TugOfWar.get() &&
         !(open && open->returnLevelModelHandler())))
        return false;
    int mode = engine_.store().getInt(saved_keys::CurrentMode, 0);
    // The saved level is zero-based and the choice one-based: a stored 4 is level 5. With no saved
    // value, -1 + 1 gives 0, which matches no level.
    int level = engine_.store().getInt(saved_keys::SelectedLevel, -1) + 1;
    if (mode != choice_.mode || level != choice_.level) {
        block("the menus opened level " + std::to_string(mode) + " " + std::to_string(level) + ", not " +
              std::to_string(choice_.mode) + " " + std::to_string(choice_.level));
        return true;
    }
    return true;
}

bool FrontEndRoad::stepToMenu() {
    if (blocked()) return false;
    if (engine_.app().quitRequested()) return block("the game quit");
    // Done on the first call only; resetting the clock on each call would keep the time limit from
    // ever running out.
    if (!returning_) {
        // The level's own time does not count against the completion panel.
        returning_ = true;
        sceneSince_ = engine_.time().realTime();
    }
    const std::string& now = scene();
    // The menu is up once it has had a moment to open (and to report that it did).
    if (now == "MainMenu")
        return !(shownAt("Canvas/PlayButton") && engine_.time().realTime() - sceneSince_ >= 1);
    if (engine_.time().realTime() - sceneSince_ > screenSeconds)
        return block("no way back to the main menu from the " + now + " screen within " +
                     std::to_string(int(screenSeconds)) + " real s");
    if (advertUp()) return true;
    if (now == "Gameplay")
        if (std::optional<GameplayScreen> gm = gameplayScreen(); gm && shown(gm->completeScreen.get()))
            tapPath(gm->completeScreen->path() + "/Card/HomeButton");
    return true;
}

}  // namespace furrow
