/*
 * Shows a level's dialogue by starting setObjective as a sequence, which fills the bar at once and
 * types the panel letter by letter. The panel registers itself in awake, and ShowInstructionText
 * goes through that registration, so the registered panel does the typing whichever instance is
 * called. The handle in activeTypingSequence lets closing the panel stop the typing part way.
 * Closing also gives time and controls back to the game.
 */
#include "world/instruction_manager_crop_mode.h"

#include "game_core/game_controller.h"
#include "game_core/sound_manager.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "world/kept_instance.h"
#include "world/level_meta.h"

namespace furrow {

// The registry is kept after the first lookup and looked up again only when the reference is
// empty.
Game_Controller* InstructionManager_CropMode::registry() {
    if (!registry_) registry_ = Game_Controller::of(engine());
    return registry_.get();
}

SoundManager* InstructionManager_CropMode::sound() {
    return kept(sound_, engine().instances());
}

void InstructionManager_CropMode::describe(ClassBuilder<InstructionManager_CropMode>& c) {
    c.field("messageNum", &InstructionManager_CropMode::messageNum)
        .field("instructionBarTxt", &InstructionManager_CropMode::instructionBarTxt)
        .field("instructionPanelTxt", &InstructionManager_CropMode::instructionPanelTxt)
        .field("activeInstructionIcon", &InstructionManager_CropMode::activeInstructionIcon)
        .field("instrctionPanel", &InstructionManager_CropMode::instrctionPanel)
        .field("message", &InstructionManager_CropMode::message)
        .method("ManualPrintMessage", &InstructionManager_CropMode::ManualPrintMessage)
        .method("CloseInstructionPanel", &InstructionManager_CropMode::CloseInstructionPanel);
}

void InstructionManager_CropMode::awake() {
    if (Game_Controller* gc = registry()) gc->ref_InstructionManager_CropMode = this;
}

void InstructionManager_CropMode::ShowInstructionText(int dialougeNum, int /*iconNum*/) {
    Game_Controller& gc = require(registry(), "the Game_Controller registry");
    InstructionManager_CropMode& panel =
        require(gc.ref_InstructionManager_CropMode.get(), "the instruction panel");
    LevelMeta& level = require(gc.ref_LevelMeta.get(), "the level script");
    // The dialogue is advanced before lastTopBarText is read below, so the bar text is asked for
    // after this text has been chosen.
    std::string text = level.nextDialogue(dialougeNum);
    panel.activeTypingSequence =
        panel.startSequence(panel.setObjective(std::move(text), kTypingInterval, level.lastTopBarText()));
}

void InstructionManager_CropMode::ManualPrintMessage(std::string data) {
    activeTypingSequence = startSequence(setObjective(std::move(data), kTypingInterval));
}

Task InstructionManager_CropMode::setObjective(std::string Objective, float time, std::string barText) {
    if (Object* p = instrctionPanel.get()) p->setActive(true);
    // Without a shorter form the bar shows the whole text.
    if (Text* bar = instructionBarTxt.get()) bar->text = barText.empty() ? Objective : barText;
    if (Text* typed = instructionPanelTxt.get()) typed->text.clear();
    // Each letter is due `time` after the one before it, on real time; a frame that
    // lasts longer than that types the letters it owes at once.
    double due = this->time().realTime();
    for (char ch : Objective) {
        if (Text* typed = instructionPanelTxt.get()) typed->text += ch;
        if (SoundManager* sm = sound()) sm->PlayLetterTypingSound();
        // Due times add up from the start, not from each wake-up, so delays do not build up. At
        // 0.02 seconds a letter, if the wait after the first letter ends 0.1 seconds after the
        // start, letters two to six are typed at once and the next wait is for 0.02.
        due += time;
        double left = due - this->time().realTime();
        if (left > 1e-9) co_await RealSeconds{left};
    }
    // Keeps the sequence running for one more frame after the last letter; for an empty text this
    // is its only wait.
    co_await NextFrame{};
}

// Copies only the sprite, and leaves the icon as it is when either image is absent.
void InstructionManager_CropMode::UpdatePanelIcon(Ref<Image> currentIcon) {
    if (Image* icon = activeInstructionIcon.get(); icon && currentIcon) icon->sprite = currentIcon->sprite;
}

void InstructionManager_CropMode::CloseInstructionPanel() {
    SoundManager* sm = sound();
    if (sm) sm->playButtonClickSound();
    // Game time goes back to normal speed here; the typing waits on real time, so it does not
    // depend on this scale.
    time().setTimeScale(1);
    HideInstructionPanel();
    LevelHost* h = host();
    if (h) h->showControls();
    Game_Controller* gc = registry();
    LevelMeta* level = gc ? gc->ref_LevelMeta.get() : nullptr;
    // The timer is armed only while the level is at checkpoint 0, so closing a panel at a later
    // checkpoint does not arm it again.
    if (h && level && level->checkPointnum == 0) h->armCropLevelTimer();
    if (sm)
        if (AudioSource* songs = sm->gamePlaySongsSource.get(); songs && !songs->isPlaying())
            sm->playGamePlaySongs(1);
}

void InstructionManager_CropMode::HideInstructionPanel() {
    // Stopped first, so no more letters or typing sounds follow once the panel is hidden.
    if (sequenceRunning(activeTypingSequence)) stopSequence(activeTypingSequence);
    if (Object* p = instrctionPanel.get()) p->setActive(false);
}

}  // namespace furrow
