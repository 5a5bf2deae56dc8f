/*
 * Makes the avatars' sound clips, then registers the avatar component classes. makeAvatarSounds
 * returns early once "tractor_engine" is in the library, so a repeat call adds no second set.
 */
#include "world/avatar_classes.h"

#include "platform/scene/class_registry.h"
#include "world/avatar_sounds.h"
#include "world/control_keys.h"
#include "world/horn_button.h"
#include "world/player_manager.h"
#include "world/tools_handler.h"
#include "world/tractor_sound.h"

namespace furrow {

void registerAvatarClasses(ClassRegistry& r) {
    makeAvatarSounds();
    FURROW_CLASS(r, PlayerManager);
    FURROW_CLASS(r, ToolsHandler);
    FURROW_CLASS(r, TractorSound);
    FURROW_CLASS(r, HornButton);
    FURROW_CLASS(r, ControlKeys);
}

}  // namespace furrow
