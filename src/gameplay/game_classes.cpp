// Makes every component and asset class of the game, and every generated sound,
// known to scene and asset files.
#include "gameplay/game_classes.h"

#include "ads/ads_classes.h"
#include "analytics/analytics_classes.h"
#include "animals/animal_ai.h"
#include "frontend/country_flag.h"
#include "frontend/game_sounds.h"
#include "frontend/level_selection.h"
#include "frontend/load_scene.h"
#include "frontend/loading_screens.h"
#include "frontend/main_menu_manager.h"
#include "frontend/mode_selection_handler.h"
#include "frontend/profile.h"
#include "frontend/profile_answers.h"
#include "frontend/reward_box.h"
#include "frontend/save_warning.h"
#include "frontend/scroll_rect_script.h"
#include "frontend/selection_store_handler.h"
#include "frontend/setting_manager.h"
#include "frontend/song_title.h"
#include "frontend/sound_manager.h"
#include "frontend/splash.h"
#include "gameplay/daily_reward_payout.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_script_handler.h"
#include "gameplay/level_end_classes.h"
#include "gameplay/store_script_handler.h"
#include "gameplay/timer_script.h"
#include "platform/platform_classes.h"
#include "world/avatar_classes.h"
#include "world/fork_classes.h"
#include "world/level_classes.h"
#include "world/level_meta.h"
#include "world/level_meta_tug_of_war.h"

namespace furrow {

// Has to run before any scene or asset file that names these classes is read. A new component or
// asset class needs an entry here or in one of the group helpers called below.
void registerGameClasses() {
    registerPlatformClasses();
    makeGameSounds();
    registerAnimalClasses();
    // This must stay a reference: with a copy, the entries below would not reach the global
    // registry.
    auto& r = ClassRegistry::global();
    // Each entry pairs a C++ type with the name that files use for it. The compiler does not
    // compare the two, so a class can be renamed in code while its string stays; changing the
    // string would cut off files that still use the old name. The controller, wallet and sound
    // manager are listed directly, as this function does not call registerGameCoreClasses.
    r.add<Game_Controller>("Game_Controller");
    r.add<StoreScriptHandler>("StoreScriptHandler");
    r.add<GamePlayManager>("GamePlayManager");
    r.add<GamePlayMusicPlayer>("GamePlayMusicPlayer");
    r.add<TimerScript>("TimerScript");
    r.add<GameplayScript_Handler>("GameplayScript_Handler");
    r.add<LevelModel_Handler>("LevelModel_Handler");
    r.add<ActiveInMode>("ActiveInMode");
    r.add<SoundManager>("SoundManager");
    r.add<Load_Scene>("Load_Scene");
    r.add<SaveWarning>("SaveWarning");
    r.add<ModeSelection_Handler>("ModeSelection_Handler");
    r.add<LevelSelection>("LevelSelection");
    r.add<TractorDetails>("TractorDetails");
    r.add<SelectionStoreHandler>("SelectionStoreHandler");
    r.add<SettingManager>("SettingManager");
    r.add<ScrollRectScript>("ScrollRectScript");
    r.add<SongTitle>("SongTitle");
    r.add<Splash>("Splash");
    r.add<LoadingManager>("LoadingManager");
    r.add<loadingScreen>("loadingScreen");
    r.add<Profile>("Profile");
    r.add<ProfileButton>("ProfileButton");
    r.add<MainMenu_Manager>("MainMenu_Manager");
    r.add<RewardBox>("RewardBox");
    r.add<CountryFlag>("CountryFlag");
    r.add<LevelMeta>("LevelMeta");
    r.add<LevelMeta_TugOfWar>("LevelMeta_TugOfWar");
    r.add<DailyRewardPayout>("DailyRewardPayout");
    // These helpers receive the same registry, so their classes end up beside the entries above.
    // registerAnimalClasses differs in taking no registry argument.
    registerAvatarClasses(r);
    registerLevelEndClasses(r);
    registerLevelClasses(r);
    registerForkClasses(r);
    registerAnalyticsClasses(r);
    registerAdsClasses(r);
}

}  // namespace furrow
