// Registers every component and asset class the game's content can name.
#include "app/game_classes.h"

#include "platform/platform_classes.h"

namespace furrow {

void registerGameClasses() {
    registerPlatformClasses();
}

}  // namespace furrow
