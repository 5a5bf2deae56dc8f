/*
 * Passes a walker's requests to the engine's navigation service, with which it is registered from
 * onEnable to onDisable. While the agent is disabled, a new destination is only recorded in its
 * fields, and warp moves the object directly.
 */
#include "platform/nav/nav_agent.h"

#include "platform/nav/navigation.h"

namespace furrow {

void NavAgent::onEnable() {
    navigationOf(engine()).addAgent(*this);
}

void NavAgent::onDisable() {
    if (Navigation* n = engine().service<Navigation>()) n->removeAgent(*this);
    velocity_ = {};
}

bool NavAgent::setDestination(Vec3 target) {
    if (!activeAndEnabled()) {
        // Kept: the agent sets off once it is enabled.
        destination_ = target;
        hasDestination_ = true;
        arrived_ = partial_ = false;
        return false;
    }
    return navigationOf(engine()).agentSetDestination(*this, target);
}

void NavAgent::stop() {
    stopped_ = true;
    if (Navigation* n = engine().service<Navigation>()) n->agentStop(*this);
}

void NavAgent::resume() {
    stopped_ = false;
    if (activeAndEnabled()) navigationOf(engine()).agentResume(*this);
}

// Clears the agent's own fields first, so the destination is forgotten even without a navigation
// service. The stopped_ flag is not touched here.
void NavAgent::resetPath() {
    hasDestination_ = arrived_ = partial_ = false;
    remaining_ = 0;
    if (Navigation* n = engine().service<Navigation>()) n->agentResetPath(*this);
}

void NavAgent::warp(Vec3 position) {
    if (activeAndEnabled())
        navigationOf(engine()).agentWarp(*this, position);
    else
        object().setPosition(position);
}

}  // namespace furrow
