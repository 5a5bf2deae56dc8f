/*
 * Creates the avatar sounds, then registers the avatar components by name.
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
    // Calling this again adds no second set of clips: it returns early once "tractor_engine" is in
    // the library.
    makeAvatarSounds();
    r.add<PlayerManager>("PlayerManager");
    r.add<ToolsHandler>("ToolsHandler");
    r.add<TractorSound>("TractorSound");
    r.add<HornButton>("HornButton");
    r.add<ControlKeys>("ControlKeys");
}

}  // namespace furrow
