/*
 * Takes the player through consent, profile and country, then on to the main menu. awake loads the
 * two saved states, where 1 means still to ask, and start picks the first panel from them, so
 * awake has to run first. While the scene is open, fixedUpdate keeps the ticks and the next button
 * in step with the fields. NEXT saves the answers and OK marks the profile as done; LoadNextScene
 * is the shared way out.
 */
#include "frontend/profile.h"

#include <cctype>

#include "ads/ads_manager.h"
#include "frontend/profile_answers.h"
#include "game_core/saved_keys.h"
#include "game_core/store_script_handler.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace furrow {

namespace {

void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

}  // namespace

// The loop takes unsigned char because std::isspace is undefined for negative values, which
// letters outside ASCII can give as plain char.
bool isAnswered(const std::string& text) {
    for (unsigned char c : text)
        if (!std::isspace(c)) return true;
    return false;
}

// Trims spaces and tabs, then reads the digits by hand. For " 42 " first is 1 and last is 2, and
// years goes from 4 to 42.
bool isAge(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    // Empty or blank text has no first character and is refused before the subtraction. The limit
    // of three characters keeps years at 999 or less, so it cannot overflow.
    if (first == std::string::npos || last - first + 1 > 3) return false;
    int years = 0;
    for (std::size_t i = first; i <= last; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Refuses signs, decimal points and inner spaces, so "-5" and "1 2" are not ages.
        if (!std::isdigit(c)) return false;
        years = years * 10 + (c - '0');
    }
    return years >= kYoungestAge && years <= kOldestAge;
}

AdsManager* Profile::ads() {
    return ads_.get(engine().instances());
}

StoreScriptHandler* Profile::wallet() {
    return wallet_.get(engine().instances());
}

void Profile::awake() {
    Store& store = engine().store();
    if (!store.hasKey(saved_keys::Consents)) store.setInt(saved_keys::Consents, 1);
    if (!store.hasKey(saved_keys::Profile)) store.setInt(saved_keys::Profile, 1);
    consent.consentStatus = store.getInt(saved_keys::Consents);
    profileData.profileStatus = store.getInt(saved_keys::Profile);
    // Only 0 and 1 are ever written; anything else asks again rather than skipping a step.
    if (consent.consentStatus != 0 && consent.consentStatus != 1) {
        log().error("Profile: stored consent state " + std::to_string(consent.consentStatus) +
                    " is neither 0 nor 1; asking for consent");
        // Only the copy in memory is corrected here; the stored value stays until answerConsent
        // writes it.
        consent.consentStatus = 1;
    }
    if (profileData.profileStatus != 0 && profileData.profileStatus != 1) {
        log().error("Profile: stored profile state " + std::to_string(profileData.profileStatus) +
                    " is neither 0 nor 1; asking for the profile");
        profileData.profileStatus = 1;
    }
}

void Profile::start() {
    // Opened again from the menu: the profile as it was given, to see or change.
    if (takeProfileEdit(engine())) {
        ProfileAnswers saved = savedProfileAnswers(engine().store());
        if (InputField* f = profileData.nameInputField.get()) f->text = saved.name;
        if (InputField* f = profileData.ageInputField.get()) f->text = saved.age;
        // Skipped when no gender was saved: SelectGender sets isGenderSelected for whatever name
        // it gets, which would count as an answer.
        if (!saved.gender.empty()) SelectGender(saved.gender);
        showProfilePanel(true);
        return;
    }
    if (consent.consentStatus == 1)
        showConsentPanel(true);
    else if (profileData.profileStatus == 1)
        showProfilePanel(true);
    else
        // Nothing left to ask: an empty screen would hold the player here for good.
        LoadNextScene();
}

// Checks the fields again at each fixed step, so no change handler is needed. A missing input
// field counts as unanswered and keeps the next button disabled.
void Profile::fixedUpdate() {
    bool name = profileData.nameInputField && isAnswered(profileData.nameInputField->text);
    bool age = profileData.ageInputField && isAge(profileData.ageInputField->text);
    bool gender = profileData.gender.isGenderSelected;
    show(profileData.nametick, name);
    show(profileData.agetick, age);
    show(profileData.gendertick, gender);
    if (Button* b = nextBtn.get()) b->interactable = name && age && gender;
}

void Profile::ACCEPTCONSENT() {
    answerConsent();
}

void Profile::DECLINECONSENT() {
    // Declining is answered like agreeing: the panel is offered again next start.
    answerConsent();
}

void Profile::answerConsent() {
    if (AdsManager* a = ads()) a->ShowInterstital_1_Ads(0);
    engine().store().setInt(saved_keys::Consents, 1);
    consent.consentStatus = engine().store().getInt(saved_keys::Consents);
    // A player whose profile is already finished goes straight on to the menu.
    if (profileData.profileStatus == 1) {
        showProfilePanel(true);
        showConsentPanel(false);
    } else {
        LoadNextScene();
    }
}

// Sets the look of both images on a pick, so changing from one to the other also clears the
// earlier mark.
void Profile::SelectGender(std::string genderName) {
    Gender& g = profileData.gender;
    if (genderName == "Male") {
        g.selected.putOn(g.male.get());
        g.notSelected.putOn(g.female.get());
    } else if (genderName == "Female") {
        g.selected.putOn(g.female.get());
        g.notSelected.putOn(g.male.get());
    }
    g.isGenderSelected = true;
    if (genderName == "Male" || genderName == "Female") chosenGender_ = genderName;
}

// Saves the answers as typed, with outer spaces kept; a missing field is saved as empty text. The
// profile is not marked as done yet, which is left to OK.
void Profile::NEXT() {
    const InputField* name = profileData.nameInputField.get();
    const InputField* age = profileData.ageInputField.get();
    saveProfileAnswers(engine().store(), {name ? name->text : "", age ? age->text : "", chosenGender_});
    showCountryPanel(true);
    showProfilePanel(false);
}

void Profile::SelectConunty(int no) {
    if (Button* ok = countries.okbtn.get()) ok->interactable = true;
    auto& images = countries.countriesArr;
    // Every image with a matching look is first put back to unselected, so a new pick replaces the
    // old one.
    for (std::size_t i = 0; i < images.size(); ++i)
        if (i < countries.notSelect.size()) countries.notSelect[i].putOn(images[i].get());
    // The index has to fit both lists, since the image and its selected look are taken from the
    // same position.
    if (no < 0 || static_cast<std::size_t>(no) >= images.size() ||
        static_cast<std::size_t>(no) >= countries.selected.size()) {
        log().error(describeForLog() + ": no country " + std::to_string(no));
        return;
    }
    countries.selected[static_cast<std::size_t>(no)].putOn(images[static_cast<std::size_t>(no)].get());
}

void Profile::OK() {
    if (AdsManager* a = ads()) a->ShowInterstital_1_Ads(0);
    // From here on the profile counts as done. Leaving the game on the country panel before this
    // keeps a first-run state of 1, so the profile is asked for again.
    engine().store().setInt(saved_keys::Profile, 0);
    if (StoreScriptHandler* coins = wallet()) coins->firstTimeComing(firstRunCoins);
    profileData.profileStatus = engine().store().getInt(saved_keys::Profile);
    // LoadNextScene hides the profile and consent panels but not this one, so it is closed here.
    showCountryPanel(false);
    LoadNextScene();
}

// Reached from start, answerConsent and OK, so it hides both panels whichever of them was open,
// and puts the loading panel up before the load begins.
void Profile::LoadNextScene() {
    showProfilePanel(false);
    showConsentPanel(false);
    show(loadingPanal, true);
    Load_Scene& loader = require(load_Scene.get(), "the main menu's loader");
    loader.LoadMainMenu();
}

// A panel is made of two objects that are switched together, here and in the two methods below.
void Profile::showConsentPanel(bool on) {
    show(consent.consentPanal_P, on);
    show(consent.consentPanal1, on);
}

void Profile::showProfilePanel(bool on) {
    show(profileData.profilePanal_P, on);
    show(profileData.profilePanal1, on);
}

void Profile::showCountryPanel(bool on) {
    show(countries.countryPanal_P, on);
    show(countries.panal1, on);
}

}  // namespace furrow
