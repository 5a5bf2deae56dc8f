#include "animals/herd_placement.h"

#include "platform/core/object.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation.h"

namespace furrow {

void HerdPlacement::start() {
    placeIfPlayed();
}

bool HerdPlacement::placeIfPlayed() {
    Object* lvl = level.get();
    Object* group = herd.get();
    if (!lvl || !group || !lvl->activeInHierarchy()) return false;
    // The level starts its herd afresh: what the levels before drew (the hens a coop let
    // out) does not carry into where this one's hens come out.
    navigationOf(engine()).setSeed(kLevelSeed);
    for (std::size_t i = 0; i < group->childCount(); ++i) {
        Object* member = group->child(i);
        if (!member) continue;
        Object* spot = object().findChild(member->name());
        if (!spot) {
            member->setActive(false);
            continue;
        }
        member->setRotation(spot->rotation());
        // An agent already on the mesh is moved with it, not left behind at its old point.
        if (auto* agent = member->getComponent<NavAgent>())
            agent->warp(spot->position());
        else
            member->setPosition(spot->position());
        member->setActive(true);
    }
    return true;
}

}  // namespace furrow
