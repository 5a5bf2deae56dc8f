#pragma once
// The classes of the level end, the level timer's revive panel and the screen fader.

#include "platform/scene/class_registry.h"

namespace furrow {

void registerLevelEndClasses(ClassRegistry& r);

}  // namespace furrow
