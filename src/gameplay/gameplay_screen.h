#pragma once
// What the gameplay scene shows a player, for code that only looks at it (the level bot):
// the panels and buttons the running gameplay controller holds, without its header.

#include <optional>
#include <vector>

#include "gameplay/timer_script.h"
#include "platform/core/object.h"

namespace furrow {

struct GameplayScreen {
    std::vector<Ref<Object>> allModesLevelsParent;  // each mode's levels, by mode
    Ref<Object> loadingPanel;
    Ref<TimerScript> timerScript;
    Ref<Object> failedScreen, completeScreen, rateUsScreen, newModePanel;
    Ref<Object> rideTractorBtn, attachToolBtn, releaseToolBtn;
    Ref<Object> shopPanel, notEnoughCoinsPanel;
};

// The running engine's gameplay controller's screen, or nothing while no level scene is up.
std::optional<GameplayScreen> gameplayScreen();

}  // namespace furrow
