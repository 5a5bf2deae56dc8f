/*
 * Turns the first tagged body over the line into a result, then reports it to the host from a
 * coroutine. gameWin and gameLost carry the result across the wait, and also tell the other zones
 * that the match is over. The level script slows the vehicles at the crossing and freezes them a
 * second later.
 */
#include "world/level_end_tug_of_war.h"

#include "platform/engine/engine.h"
#include "platform/physics/colliders.h"
#include "world/level_meta_tug_of_war.h"
#include "world/player_manager.h"
#include "world/zone_helpers.h"

namespace furrow {

using namespace zones;

namespace {
// A match already decided at another line (the other zone, or this one) takes no second result.
bool decidedElsewhere(const LevelEnd_TugOfWar& self) {
    // The asking zone is skipped because its caller has already tested its own flags.
    for (LevelEnd_TugOfWar* zone : self.engine().findAll<LevelEnd_TugOfWar>())
        if (zone != &self && (zone->gameWin || zone->gameLost)) return true;
    return false;
}
}  // namespace

void LevelEnd_TugOfWar::onTriggerEnter(Object& other) {
    if (gameWin || gameLost || decidedElsewhere(*this)) return;
    BoxTrigger* volume = object().getComponent<BoxTrigger>();
    if (volume && !volume->enabled()) return;
    if (other.hasTag("Tractor"))
        gameWin = true;
    else if (other.hasTag("Enemy"))
        gameLost = true;
    else
        return;
    if (LevelMeta_TugOfWar* level = registry().ref_LevelMeta_TugOfWar.get()) {
        level->IncreaseDrag();
        level->say(gameWin ? level->wonInstruction : level->lostInstruction);
    }
    if (volume) volume->setEnabled(false);
    fadeOut();
    startSequence(FadeInDelay());
}

Task LevelEnd_TugOfWar::FadeInDelay() {
    co_await Seconds{1};
    // SetKinematic also resets the raised drag, so from here the kinematic flag is what holds the
    // vehicles.
    if (LevelMeta_TugOfWar* level = registry().ref_LevelMeta_TugOfWar.get()) level->SetKinematic();
    if (PlayerManager* pm = registry().ref_PlayerManager.get()) show(pm->tractorControls, false);
    fadeIn(1);
    if (gameWin) {
        if (!isLateGameOver) {
            GameDone();
            co_return;
        }
        show(particles, true);
        co_await Seconds{1};
        callLater(Clock::Scaled, 3, [this] { GameDone(); });
        co_return;
    }
    if (gameLost) {
        // A loss is reported 2 s after the crossing, a plain win after 1 s.
        co_await Seconds{1};
        if (LevelHost* h = host()) h->endLevel(false);
    }
}

void LevelEnd_TugOfWar::GameDone() {
    if (LevelHost* h = host()) h->endLevel(true);
}

}  // namespace furrow
