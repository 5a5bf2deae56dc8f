#pragma once
// The game's context: how the objects of the gameplay scene find each other,
// and the choices the front-end screens carry into play (the mode, the key of
// that mode's progress, the tool the current task needs). An authored data
// asset named "Game_Controller"; run-time changes are never saved.

#include <string>

#include "game_core/enums.h"
#include "platform/core/ref.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class Engine;
class UIFader;
class PlayerManager;
class LevelMeta;
class LevelMeta_TugOfWar;
class InstructionManager_CropMode;
class mapPathCreator;

class Game_Controller : public Asset {
public:
    // Set by the objects themselves when they are created or start; the last one wins.
    // The fader, player manager, crop-mode instruction panel and route guidance come
    // with the level world; until then their references stay empty.
    Ref<UIFader> ref_UIFader;
    Ref<PlayerManager> ref_PlayerManager;
    Ref<LevelMeta> ref_LevelMeta;
    Ref<LevelMeta_TugOfWar> ref_LevelMeta_TugOfWar;
    Ref<InstructionManager_CropMode> ref_InstructionManager_CropMode;
    Ref<mapPathCreator> ref_mapPathCreator;
    std::string totalUnlockedLevelsPref;
    ModeType Mode = ModeType::Mode_1;
    int toolNum = 0;

    // The running engine's registry, loading it on first use; nullptr while no asset
    // of that name and type exists (a broken build).
    static Game_Controller* Instance();
    // The same for `engine`: what a component uses, with its own engine.
    static Game_Controller* of(Engine& engine);

    // The tool index a level or tool zone asks for: the tool kind's number, or
    // unchanged for ToolType::None.
    void setToolFrom(ToolType tool);

    static void describe(ClassBuilder<Game_Controller>& c) {
        c.field("totalUnlockedLevelsPref", &Game_Controller::totalUnlockedLevelsPref)
            .field("Mode", &Game_Controller::Mode)
            .field("toolNum", &Game_Controller::toolNum);
    }
};

}  // namespace furrow
