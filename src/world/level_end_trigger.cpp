/*
 * Driving in brakes the tractor, closes the zone and starts a coroutine that, behind the fade,
 * parks the tractor and ends the level as won. The entry hands the tractor to the coroutine
 * through currentTractor. isLateGameOver picks an immediate end or a delayed one with particles.
 */
#include "world/level_end_trigger.h"

#include "platform/physics/colliders.h"
#include "world/player_manager.h"
#include "world/zone_helpers.h"

namespace furrow {

using namespace zones;

void LevelEndTrigger::onTriggerEnter(Object& other) {
    if (!other.hasTag("Tractor")) return;
    BoxTrigger* volume = object().getComponent<BoxTrigger>();
    if (volume && !volume->enabled()) return;
    currentTractor = require(registry().ref_PlayerManager.get(), "the player manager").currentTractor;
    brake(currentTractor.get());
    // Closed before the wait, so another collider of the same tractor cannot start a second
    // ending.
    if (volume) volume->setEnabled(false);
    fadeOut();
    startSequence(FadeInDelay());
}

Task LevelEndTrigger::FadeInDelay() {
    co_await Seconds{1};
    Object* tractor = currentTractor.get();
    releaseBrake(tractor);
    park(tractor);
    if (PlayerManager* pm = registry().ref_PlayerManager.get()) show(pm->tractorControls, false);
    if (!isLateGameOver) {
        fadeIn(2);
        GameDone();
        co_return;
    }
    fadeIn(1);
    show(particles, true);
    co_await Seconds{1};
    callLater(Clock::Scaled, 3, [this] { GameDone(); });
}

void LevelEndTrigger::GameDone() {
    if (LevelHost* h = host()) h->endLevel(true);
}

}  // namespace furrow
