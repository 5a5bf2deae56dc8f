#pragma once
// The level's dialogues on screen: the objective bar gets the whole text at
// once, the instruction panel types it out letter by letter with a typing
// sound. Callers pass only a dialogue number; the texts are the level's.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/level_host.h"

namespace furrow {

class Game_Controller;
class SoundManager;

class InstructionManager_CropMode : public Component {
public:
    int messageNum = 0;
    Ref<Text> instructionBarTxt;
    Ref<Text> instructionPanelTxt;
    Ref<Image> activeInstructionIcon;
    Ref<Object> instrctionPanel;
    std::vector<std::string> message;
    TaskHandle activeTypingSequence;

    // Seconds of real time per typed character.
    static constexpr float kTypingInterval = 0.02f;

    // Registers before any level script shows its first dialogue.
    int executionOrder() const override { return -500; }
    void awake() override;

    // Types the level's next ordered text, else dialogue `dialougeNum`; `iconNum` is not used.
    void ShowInstructionText(int dialougeNum, int iconNum);
    void ManualPrintMessage(std::string data);
    // `barText`, when given, is the top bar's shorter form of the text typed on the panel.
    Task setObjective(std::string Objective, float time, std::string barText = {});
    void UpdatePanelIcon(Ref<Image> currentIcon);
    void CloseInstructionPanel();
    // Puts the panel away without a sound and without touching time or controls (the level has ended).
    void HideInstructionPanel();

    static void describe(ClassBuilder<InstructionManager_CropMode>& c);

private:
    Game_Controller* registry();
    SoundManager* sound();
    LevelHost* host() { return hostOf(*this, host_); }
    Ref<LevelHost> host_;
    Ref<Game_Controller> registry_;
    Ref<SoundManager> sound_;
};

}  // namespace furrow
