/*
 * Sets up a crop or transport level and then moves it from checkpoint to checkpoint. start()
 * publishes the script in the registry and launches LoadLevelMeta, which shows the first
 * checkpoint and places either the farmer or the tractor with its tool and load. Later progress
 * comes through UpdateLevelCheckpoint, and checkPointnum indexes three parallel lists. Dialogue
 * texts run on their own counter, shownDialogues_. update() serves just the joystick hint.
 */
#include "world/level_meta.h"

#include "game_core/game_controller.h"
#include "game_core/saved_keys.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/kits/character_controller.h"
#include "platform/kits/minimap_route.h"
#include "platform/store/store.h"
#include "world/instruction_manager_crop_mode.h"
#include "world/player_manager.h"
#include "world/tools_handler.h"

namespace furrow {

// A failed lookup is not remembered: while registry_ is empty, the next call searches again.
Game_Controller* LevelMeta::registry() {
    if (!registry_) registry_ = Game_Controller::of(engine());
    return registry_.get();
}

namespace {
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

// The sign is tested before the cast, since a negative index would otherwise wrap to a huge
// unsigned one. Callers get nullptr for an index outside the list.
template <class T>
const T* at(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}
}  // namespace

void LevelMeta::describe(ClassBuilder<LevelMeta>& c) {
    c.field("truckPos", &LevelMeta::truckPos)
        .field("tractorSpawnPosToLoad", &LevelMeta::tractorSpawnPosToLoad)
        .field("lifterPos", &LevelMeta::lifterPos)
        .field("tpPos", &LevelMeta::tpPos)
        .field("controlType", &LevelMeta::controlType)
        .field("toolType", &LevelMeta::toolType)
        .field("loadCrop", &LevelMeta::loadCrop)
        .field("loadItemType", &LevelMeta::loadItemType)
        .field("itemToLoad", &LevelMeta::itemToLoad)
        .field("checkPointnum", &LevelMeta::checkPointnum)
        .field("dialogues", &LevelMeta::dialogues)
        .field("dialoguesInTurn", &LevelMeta::dialoguesInTurn)
        .field("topBarInTurn", &LevelMeta::topBarInTurn)
        .field("levelTaskTriggers", &LevelMeta::levelTaskTriggers)
        .field("levelTaskArrowPaths", &LevelMeta::levelTaskArrowPaths)
        .field("triggers_Map_DesPoint", &LevelMeta::triggers_Map_DesPoint)
        .field("isTimeOn", &LevelMeta::isTimeOn)
        .field("timeAlotedPerLevel", &LevelMeta::timeAlotedPerLevel)
        .method("UpdateLevelCheckpoint", &LevelMeta::UpdateLevelCheckpoint)
        .method("AssignToolNum", &LevelMeta::AssignToolNum)
        .method("AssignItemToLoad", &LevelMeta::AssignItemToLoad);
}

void LevelMeta::start() {
    if (Game_Controller* gc = registry()) gc->ref_LevelMeta = this;
    if (LevelHost* h = host()) h->setLevelTime(timeAlotedPerLevel);
    startSequence(LoadLevelMeta());
}

const std::string& LevelMeta::dialogue(int number) const {
    static const std::string none;
    const std::string* d = at(dialogues, number);
    return d ? *d : none;
}

const std::string& LevelMeta::nextDialogue(int number) {
    // The counter rises even when the ordered texts have run out, which is how lastTopBarText
    // knows that a numbered dialogue was shown. With two ordered texts, the first two calls return
    // entries 0 and 1, and the third makes the counter 3 and falls back to dialogue(number).
    std::size_t turn = shownDialogues_++;
    if (turn < dialoguesInTurn.size()) return dialoguesInTurn[turn];
    return dialogue(number);
}

const std::string& LevelMeta::lastTopBarText() const {
    static const std::string none;
    // Past the ordered texts the numbered dialogues show, which have no short form.
    if (shownDialogues_ == 0 || shownDialogues_ > dialoguesInTurn.size()) return none;
    // The counter is already one past the text shown: after the first nextDialogue it is 1, so the
    // bar text is entry 0.
    const std::string* bar = at(topBarInTurn, static_cast<int>(shownDialogues_) - 1);
    return bar ? *bar : none;
}

// The two lists are checked separately, so a checkpoint missing from one still shows its object
// from the other.
void LevelMeta::showCheckpoint(bool on) {
    if (const Ref<Object>* t = at(levelTaskTriggers, checkPointnum)) show(*t, on);
    if (const Ref<Object>* a = at(levelTaskArrowPaths, checkPointnum)) show(*a, on);
}

void LevelMeta::pointRoute() {
    LevelHost* h = host();
    Object* routes = h ? h->minimapRoutes() : nullptr;
    MinimapRoute* route = routes ? routes->getComponent<MinimapRoute>() : nullptr;
    const Ref<Object>* dest = at(triggers_Map_DesPoint, checkPointnum);
    // With no route, no entry or an empty reference, the previous destination stays.
    if (route && dest && *dest) route->setDestination((*dest)->position());
}

Task LevelMeta::LoadLevelMeta() {
    showCheckpoint(true);
    pointRoute();
    LevelHost* h = host();
    if (h) h->hideLoadingScreen();
    Game_Controller& gc = require(registry(), "the Game_Controller registry");
    if (InstructionManager_CropMode* panel = gc.ref_InstructionManager_CropMode.get())
        panel->ShowInstructionText(0, 0);
    PlayerManager& pm = require(gc.ref_PlayerManager.get(), "the player manager");

    if (controlType == ControlType::TP_Control) {
        pm.InitilizeFarmer(tpPos.get());
        pm.InitilizeIdleTractor(truckPos.get());
        if (engine().store().getInt(saved_keys::JoystickTutorial, 0) != 0) co_return;
        // Cleared before the wait so that update() already watches the stick. A push during that
        // second sets the flag again, and the hint is then not shown.
        hintDone_ = false;
        co_await Seconds{1};
        if (hintDone_) co_return;
        if (LevelHost* now = host()) now->showJoystickHint(true);
        co_return;
    }

    pm.InitilizeTractor(truckPos.get());
    if (toolType == ToolType::None) co_return;
    // Hands toolType to the registry before the registry's toolNum is read below.
    AssignToolNum();
    if (ToolsHandler* tools = pm.tools()) {
        tools->DisableAllTools();
        tools->EnableTractorTool(gc.toolNum);
    }
    // Without a load type the level ends its setup here, so loadCrop has no effect and itemToLoad
    // keeps its value.
    if (loadItemType == ItemToLoad::none) co_return;
    AssignItemToLoad();
    if (loadCrop)
        if (ToolsHandler* tools = pm.tools()) tools->SetTractorAfterLoadingCrop(itemToLoad);
}

void LevelMeta::UpdateLevelCheckpoint() {
    // Level data ends each level before its last entry; a stray advance stays put.
    std::size_t count =
        std::min({levelTaskTriggers.size(), levelTaskArrowPaths.size(), triggers_Map_DesPoint.size()});
    // The shortest list sets the limit. With sizes 3, 3 and 2 the count is 2: checkpoint 0 may
    // advance (1 < 2), checkpoint 1 may not (2 >= 2). Empty lists give 0 and also stop here.
    if (static_cast<std::size_t>(checkPointnum) + 1 >= count) {
        log().error(describeForLog() + ": no checkpoint after " + std::to_string(checkPointnum) +
                    "; the level stays on its last checkpoint");
        return;
    }
    // showCheckpoint reads checkPointnum, so the old objects must be hidden before the increment
    // and the new ones shown after it.
    showCheckpoint(false);
    ++checkPointnum;
    showCheckpoint(true);
    pointRoute();
}

void LevelMeta::AssignToolNum() {
    if (Game_Controller* gc = registry()) gc->setToolFrom(toolType);
}

void LevelMeta::AssignItemToLoad() {
    // The enum's numeric value becomes the item number; none leaves the earlier number in place.
    if (loadItemType != ItemToLoad::none) itemToLoad = static_cast<int>(loadItemType);
}

void LevelMeta::update() {
    if (!hintDone_) endJoystickHint();
}

// The first forward or sideways push that walks the farmer ends the hint for good: a push
// while he sits in the tractor, or while his walking is off, leaves it on.
void LevelMeta::endJoystickHint() {
    Input& in = engine().input();
    float forward = in.axis("Vertical"), sideways = in.axis("Horizontal");
    // Pulling back does not count as walking: Vertical at -1 with Horizontal at 0.05 returns here,
    // while Horizontal at -0.2 passes.
    if (!(forward > 0.1f || sideways > 0.1f || sideways < -0.1f)) return;
    Game_Controller* gc = registry();
    if (gc && gc->Mode == ModeType::Mode_4) return;
    PlayerManager* pm = gc ? gc->ref_PlayerManager.get() : nullptr;
    Object* farmer = pm ? pm->tpCharacter.get() : nullptr;
    if (!farmer || !farmer->activeInHierarchy()) return;
    // A farmer without a CharacterController passes this test, since there is no walking state to
    // check.
    if (const CharacterController* walk = farmer->getComponent<CharacterController>();
        walk && (!walk->enabled() || !walk->readsInput))
        return;
    // Set ahead of the store check, so polling stops whichever way that check goes.
    hintDone_ = true;
    Store& store = engine().store();
    if (store.getInt(saved_keys::JoystickTutorial, 0) == 1) return;
    store.setInt(saved_keys::JoystickTutorial, 1);
    if (LevelHost* h = host()) h->showJoystickHint(false);
}

}  // namespace furrow
