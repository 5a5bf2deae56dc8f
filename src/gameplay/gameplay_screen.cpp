/*
 * Copies the running controller's references into a plain struct, or returns nothing when no
 * controller runs.
 */
#include "gameplay/gameplay_screen.h"

#include "gameplay/game_play_manager.h"

namespace furrow {

std::optional<GameplayScreen> gameplayScreen() {
    const GamePlayManager* gm = GamePlayManager::Ins();
    if (!gm) return std::nullopt;
    // Filled by position: keep the order of the struct's members, since many share a type and a
    // swap would compile.
    return GameplayScreen{gm->allModesLevelsParent, gm->loadingPanel,   gm->timerScript,
                          gm->failedScreen,         gm->completeScreen, gm->rateUsScreen,
                          gm->newModePanel,         gm->rideTractorBtn, gm->attachToolBtn,
                          gm->releaseToolBtn,       gm->shopPanel,      gm->notEnoughCoinsPanel};
}

}  // namespace furrow
