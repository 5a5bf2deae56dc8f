/*
 * Puts the front end's component types into the class registry, so that scene files can name them
 * and set the fields and methods each type lists in its describe().
 */
#include "frontend/frontend_classes.h"

#include "frontend/country_flag.h"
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
#include "frontend/splash.h"
#include "platform/core/classes.h"

namespace furrow {

// A new front-end component needs its header included above and a line here. Registration takes
// the type itself, so renaming a class touches this list and may also touch the scenes that refer
// to it.
void registerFrontendClasses(ClassRegistry& r) {
    FURROW_CLASS(r, Load_Scene);
    FURROW_CLASS(r, SaveWarning);
    FURROW_CLASS(r, ModeSelection_Handler);
    FURROW_CLASS(r, LevelSelection);
    FURROW_CLASS(r, TractorDetails);
    FURROW_CLASS(r, SelectionStoreHandler);
    FURROW_CLASS(r, SettingManager);
    FURROW_CLASS(r, ScrollRectScript);
    FURROW_CLASS(r, SongTitle);
    FURROW_CLASS(r, Splash);
    FURROW_CLASS(r, LoadingManager);
    FURROW_CLASS(r, loadingScreen);
    FURROW_CLASS(r, Profile);
    FURROW_CLASS(r, ProfileButton);
    FURROW_CLASS(r, MainMenu_Manager);
    FURROW_CLASS(r, RewardBox);
    FURROW_CLASS(r, CountryFlag);
}

}  // namespace furrow
