#pragma once
// The consent and profile scene: a consent panel at every start and, on the first
// run only, a short profile (name, age, gender, then a country) before the main
// menu loads behind its loading screen. The menu's PROFILE button opens the profile
// again, filled in with the answers kept at its NEXT.

#include <string>
#include <vector>

#include "frontend/load_scene.h"
#include "frontend/sprite_look.h"
#include "platform/core/component.h"
#include "platform/core/instances.h"
#include "platform/core/object.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"

namespace furrow {

class AdsManager;
class StoreScriptHandler;

struct Consent {
    // 1 asks for consent at start(), 0 skips it; awake() replaces this default with the stored
    // value.
    int consentStatus = 0;
    Ref<Object> consentPanal_P, consentPanal1;

    static void describe(StructFields<Consent>& f) {
        f.field("consentStatus", &Consent::consentStatus)
            .field("consentPanal_P", &Consent::consentPanal_P)
            .field("consentPanal1", &Consent::consentPanal1);
    }
};

struct Gender {
    // Set by the first SelectGender() call and not cleared by Profile afterwards.
    bool isGenderSelected = false;
    Ref<Image> male, female;
    // Swapped between male and female, so one image carries each look.
    SpriteLook selected, notSelected;

    static void describe(StructFields<Gender>& f) {
        f.field("isGenderSelected", &Gender::isGenderSelected)
            .field("male", &Gender::male)
            .field("female", &Gender::female)
            .field("selected", &Gender::selected)
            .field("notSelected", &Gender::notSelected);
    }
};

struct ProfileData {
    // 1 while the profile is still to be filled in; OK() saves 0 after the country step.
    int profileStatus = 0;
    Ref<Object> profilePanal_P, profilePanal1;
    // Each tick follows its own answer at every fixedUpdate(), so a text that is emptied loses its
    // tick again.
    Ref<Object> nametick, agetick, gendertick;
    Ref<InputField> nameInputField, ageInputField;
    Gender gender;

    static void describe(StructFields<ProfileData>& f) {
        f.field("profileStatus", &ProfileData::profileStatus)
            .field("profilePanal_P", &ProfileData::profilePanal_P)
            .field("profilePanal1", &ProfileData::profilePanal1)
            .field("nametick", &ProfileData::nametick)
            .field("agetick", &ProfileData::agetick)
            .field("gendertick", &ProfileData::gendertick)
            .field("nameInputField", &ProfileData::nameInputField)
            .field("ageInputField", &ProfileData::ageInputField)
            .field("gender", &ProfileData::gender);
    }
};

struct Countries {
    Ref<Object> countryPanal_P, panal1;
    // Both lists are indexed like countriesArr. An image beyond the end of notSelect keeps its
    // look on a reset, and one beyond the end of selected can't be picked.
    std::vector<SpriteLook> selected, notSelect;
    Ref<Button> okbtn;
    std::vector<Ref<Image>> countriesArr;

    static void describe(StructFields<Countries>& f) {
        f.field("countryPanal_P", &Countries::countryPanal_P)
            .field("panal1", &Countries::panal1)
            .field("selected", &Countries::selected)
            .field("notSelect", &Countries::notSelect)
            .field("okbtn", &Countries::okbtn)
            .field("countriesArr", &Countries::countriesArr);
    }
};

class Profile : public Component {
public:
    Ref<Load_Scene> load_Scene;
    Ref<Button> nextBtn;
    Consent consent;
    ProfileData profileData;
    Countries countries;
    Ref<Object> loadingPanal;
    // The coins a new player starts with, paid once when the first profile is finished.
    int firstRunCoins = 0;

    void ACCEPTCONSENT();
    void DECLINECONSENT();
    void SelectGender(std::string genderName);
    void NEXT();
    // Marks country `no` (zero-based, as countriesArr); one outside the list is logged, none marked.
    void SelectConunty(int no);
    void OK();
    void LoadNextScene();

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    static void describe(ClassBuilder<Profile>& c) {
        c.field("load_Scene", &Profile::load_Scene)
            .field("nextBtn", &Profile::nextBtn)
            .field("consent", &Profile::consent)
            .field("profileData", &Profile::profileData)
            .field("countries", &Profile::countries)
            .field("loadingPanal", &Profile::loadingPanal)
            .field("firstRunCoins", &Profile::firstRunCoins)
            .method("ACCEPTCONSENT", &Profile::ACCEPTCONSENT)
            .method("DECLINECONSENT", &Profile::DECLINECONSENT)
            .method("SelectGender", &Profile::SelectGender)
            .method("NEXT", &Profile::NEXT)
            .method("SelectConunty", &Profile::SelectConunty)
            .method("OK", &Profile::OK)
            .method("LoadNextScene", &Profile::LoadNextScene);
    }

private:
    std::string chosenGender_;  // "Male" or "Female" once picked
    void answerConsent();
    void showConsentPanel(bool show);
    void showProfilePanel(bool show);
    void showCountryPanel(bool show);
    // The adverts and wallet of this engine, looked up on first use.
    AdsManager* ads();
    StoreScriptHandler* wallet();

    InstanceRef<AdsManager> ads_;
    InstanceRef<StoreScriptHandler> wallet_;
};

// Whether a typed answer counts: anything but nothing or only white space.
bool isAnswered(const std::string& text);
// Whether a typed age counts: a whole number of years in range, white space around it allowed.
inline constexpr int kYoungestAge = 1, kOldestAge = 120;
bool isAge(const std::string& text);

}  // namespace furrow
