#pragma once
// The script of a crop or transport level: who starts where, with which tool
// and load, the level's dialogues, and its progress as a checkpoint number.
// Checkpoint k is a task object to reach, an arrow path on the ground and a
// minimap destination; zones and the ride and tool sequences advance it.

#include <string>
#include <vector>

#include "game_core/enums.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "world/level_host.h"

namespace furrow {

class Game_Controller;

class LevelMeta : public Component {
public:
    Ref<Object> truckPos;
    // Where the tractor is parked for the fork lifter and put back after the delivery.
    Ref<Object> tractorSpawnPosToLoad;
    Ref<Object> lifterPos;
    Ref<Object> tpPos;
    ControlType controlType = ControlType::TP_Control;
    ToolType toolType = ToolType::None;
    bool loadCrop = false;
    ItemToLoad loadItemType = ItemToLoad::none;
    int itemToLoad = 0;
    int checkPointnum = 0;
    std::vector<std::string> dialogues;
    // The texts in the order the player meets them, one at the start and one after each
    // task: a dialogue number shown twice in a level (after riding and after hitching)
    // can then say what is left to do each time. Empty: the numbered dialogues alone.
    std::vector<std::string> dialoguesInTurn;
    // The top bar's short form of each of `dialoguesInTurn`; empty or missing: the text itself.
    std::vector<std::string> topBarInTurn;
    std::vector<Ref<Object>> levelTaskTriggers;
    std::vector<Ref<Object>> levelTaskArrowPaths;
    std::vector<Ref<Object>> triggers_Map_DesPoint;
    bool isTimeOn = false;
    float timeAlotedPerLevel = 120;

    void UpdateLevelCheckpoint();
    void AssignToolNum();
    void AssignItemToLoad();
    // The dialogue with that number, or "" when the level has none.
    const std::string& dialogue(int number) const;
    // The text to show now for a dialogue number: the next of `dialoguesInTurn` when the
    // level has one left, else the numbered dialogue.
    const std::string& nextDialogue(int number);
    // The top bar's form of the text `nextDialogue` gave last, or "" when it is the text itself.
    const std::string& lastTopBarText() const;

    void start() override;
    void update() override;

    static void describe(ClassBuilder<LevelMeta>& c);

private:
    Task LoadLevelMeta();
    void showCheckpoint(bool on);
    void pointRoute();
    void endJoystickHint();
    Game_Controller* registry();
    LevelHost* host() { return hostOf(*this, host_); }
    Ref<LevelHost> host_;
    Ref<Game_Controller> registry_;

    bool hintDone_ = true;
    std::size_t shownDialogues_ = 0;
};

}  // namespace furrow
