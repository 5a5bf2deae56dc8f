/*
 * Keeps the profile answers in the store and carries the wish to edit them from the menu to the
 * profile scene. OpenProfile raises a flag on the engine and loads the scene, where Profile::start
 * takes the flag and fills in the saved answers.
 */
#include "frontend/profile_answers.h"

#include "game_core/sound_manager.h"
#include "platform/scene/scenes.h"

namespace furrow {

namespace {
// These keys name data already saved on players' devices; changing one would lose the answers kept
// under it.
constexpr std::string_view kName = "ProfileName";
constexpr std::string_view kAge = "ProfileAge";
constexpr std::string_view kGender = "ProfileGender";

// Held in the engine's state and not in the store, so a request does not outlast the run.
struct ProfileEditRequest {
    bool requested = false;
};
}  // namespace

void saveProfileAnswers(Store& store, const ProfileAnswers& answers) {
    store.setString(kName, answers.name);
    store.setString(kAge, answers.age);
    store.setString(kGender, answers.gender);
}

ProfileAnswers savedProfileAnswers(const Store& store) {
    // The order has to follow the fields of ProfileAnswers: all three are strings, so a swap would
    // still compile.
    return {store.getString(kName), store.getString(kAge), store.getString(kGender)};
}

void requestProfileEdit(Engine& engine) {
    engine.instances().state<ProfileEditRequest>().requested = true;
}

bool takeProfileEdit(Engine& engine) {
    bool& requested = engine.instances().state<ProfileEditRequest>().requested;
    bool was = requested;
    requested = false;
    return was;
}

void ProfileButton::OpenProfile() {
    if (SoundManager* sm = SoundManager::_SoundManager()) sm->playButtonClickSound();
    if (Object* panel = loadingPanel.get()) panel->setActive(true);
    // Raised before the load, so the flag is already set when the profile scene starts.
    requestProfileEdit(engine());
    engine().scenes().loadAsync(profileScene);
}

}  // namespace furrow
