/*
 * Lets a spot go quiet once used and come back when the tractor has left. A derived trigger such
 * as MarketTrigger parks the tractor, calls disarm and sets updateTriggerState; update then checks
 * the distance until it can restore what disarm switched off. Being armed is simply the box
 * trigger's enabled state, so no second flag can disagree with it.
 */
#include "world/rearming_trigger.h"

#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "world/player_manager.h"
#include "world/zone_helpers.h"

namespace furrow {

using namespace zones;

bool RearmingTrigger::armed() const {
    const BoxTrigger* volume = object().getComponent<BoxTrigger>();
    return volume && volume->enabled();
}

void RearmingTrigger::update() {
    if (!updateTriggerState) return;
    PlayerManager* pm = registry().ref_PlayerManager.get();
    Object* tractor = pm ? pm->currentTractor.get() : nullptr;
    // Returns with the flag still set, so the check goes on once there is a tractor.
    if (!tractor) return;
    // With a distance of 10, a tractor at 9.9 keeps the spot closed and one at 10 opens it.
    if (distance(tractor->position(), object().position()) < triggerReActivateDistance) return;
    if (BoxTrigger* volume = object().getComponent<BoxTrigger>()) volume->setEnabled(true);
    show(triggerParticals, true);
    show(triggerIndicator, true);
    updateTriggerState = false;
}

void RearmingTrigger::disarm() {
    if (BoxTrigger* volume = object().getComponent<BoxTrigger>()) volume->setEnabled(false);
    show(triggerParticals, false);
    show(triggerIndicator, false);
}

void RearmingTrigger::parkOnSpot(Object& tractor) {
    tractor.setPose(object().position(), object().rotation());
    // Snapped onto the spot, it should stand there rather than roll on at its old speed.
    if (RigidBody* body = tractor.getComponent<RigidBody>()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

}  // namespace furrow
