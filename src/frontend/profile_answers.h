#pragma once
// The profile's answers as last given (name, age, gender), kept so that the main menu's
// PROFILE button can open the profile again to see and change them. The gender is kept
// for the profile only: there is one farmer to play.

#include <string>

#include "platform/core/component.h"
#include "platform/engine/engine.h"
#include "platform/scene/class_registry.h"
#include "platform/store/store.h"

namespace furrow {

struct ProfileAnswers {
    std::string name, age, gender;  // gender: "Male", "Female" or empty
};

void saveProfileAnswers(Store& store, const ProfileAnswers& answers);
ProfileAnswers savedProfileAnswers(const Store& store);

// Set by the menu's button: the profile scene then opens on the profile panel.
void requestProfileEdit(Engine& engine);
// True once after a request; the request is used up.
bool takeProfileEdit(Engine& engine);

// The main menu's PROFILE button.
class ProfileButton : public Component {
public:
    std::string profileScene = "Profile";
    Ref<Object> loadingPanel;

    void OpenProfile();

    static void describe(ClassBuilder<ProfileButton>& c) {
        c.field("profileScene", &ProfileButton::profileScene)
            .field("loadingPanel", &ProfileButton::loadingPanel)
            .method("OpenProfile", &ProfileButton::OpenProfile);
    }
};

}  // namespace furrow
