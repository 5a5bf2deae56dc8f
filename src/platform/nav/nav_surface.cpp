#include "platform/nav/nav_surface.h"

#include "platform/nav/navigation.h"

namespace furrow {

void NavSurface::onEnable() {
    navigationOf(engine()).addSurface(*this);
}

void NavSurface::onDisable() {
    // No service is made just to leave it.
    if (Navigation* n = engine().service<Navigation>()) n->removeSurface(*this);
}

void NavObstacle::onEnable() {
    navigationOf(engine()).addObstacle(*this);
}

void NavObstacle::onDisable() {
    if (Navigation* n = engine().service<Navigation>()) n->removeObstacle(*this);
}

}  // namespace furrow
