// The one list of the game's folders whose classes scene and asset files may name:
// each folder registers its own, and the generated sounds are made here.
#include "app/classes/game_classes.h"

#include "ads/ads_classes.h"
#include "analytics/analytics_classes.h"
#include "animals/animal_classes.h"
#include "frontend/frontend_classes.h"
#include "frontend/game_sounds.h"
#include "game_core/game_core_classes.h"
#include "gameplay/gameplay_classes.h"
#include "platform/core/classes.h"
#include "platform/platform_classes.h"
#include "world/world_classes.h"

namespace furrow {

void registerGameClasses() {
    registerPlatformClasses();
    makeGameSounds();
    auto& r = ClassRegistry::global();
    registerGameCoreClasses(r);
    registerAdsClasses(r);
    registerAnalyticsClasses(r);
    registerWorldClasses(r);
    registerAnimalClasses(r);
    registerFrontendClasses(r);
    registerGameplayClasses(r);
}

}  // namespace furrow
