// The profile's answers, its gender and country pictures, and the splash's own consent.
#include "frontend/profile.h"

#include <gtest/gtest.h>

#include "../gameplay/game_fixture.h"
#include "frontend/main_menu_manager.h"
#include "frontend/splash.h"
#include "game_core/saved_keys.h"
#include "platform/host/app.h"

namespace furrow {
namespace {

// The last case is a two-byte UTF-8 letter. Its bytes are negative where char is signed, so the
// blank check has to cope with text outside ASCII as well as with spaces and tabs.
TEST(ProfileAnswerTest, OnlyTextWithSomethingButWhiteSpaceCounts) {
    struct Case {
        const char* text;
        bool answered;
    };
    for (Case c : {Case{"", false}, Case{" ", false}, Case{" \t  ", false}, Case{"Ann", true},
                   Case{"  7 ", true}, Case{"\xc3\xa9", true}})
        EXPECT_EQ(isAnswered(c.text), c.answered) << '"' << c.text << '"';
}

class ProfileTest : public testing::GameFixture {
protected:
    Image& picture(const char* name) { return engine().createObject(name).addComponent<Image>(); }
    // Each call makes a new object with its own Profile, so a test that calls this twice has two
    // of them sharing one store.
    Profile& profile() {
        Object& o = engine().createObject("Profile");
        return o.addComponent<Profile>();
    }
    const SpriteLook on{"picked", {1, 0.8f, 0, 1}};
    const SpriteLook off{"", {0.3f, 0.3f, 0.3f, 1}};
};

TEST_F(ProfileTest, AGenderOtherThanMaleOrFemaleCountsAsChosenWithoutChangingAPicture) {
    Profile& p = profile();
    Image& male = picture("Male");
    Image& female = picture("Female");
    Gender& g = p.profileData.gender;
    g.male = &male;
    g.female = &female;
    g.selected = on;
    g.notSelected = off;
    // Blue belongs to neither look, so a repaint with either one would show in the colour checks
    // that follow.
    male.color = female.color = {0, 0, 1, 1};

    p.SelectGender("Other");
    EXPECT_TRUE(g.isGenderSelected);
    EXPECT_EQ(male.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(female.color, (Color{0, 0, 1, 1}));

    // One pick paints both pictures: the chosen one takes the selected look and the other the
    // unselected look. Picking Male next has to undo the highlight on Female.
    p.SelectGender("Female");
    EXPECT_EQ(female.sprite, "picked");
    EXPECT_EQ(male.color, off.color);
    p.SelectGender("Male");
    EXPECT_EQ(male.sprite, "picked");
    EXPECT_EQ(female.sprite, "");
}

TEST_F(ProfileTest, ChoosingACountryHighlightsItAloneAndEnablesOk) {
    Profile& p = profile();
    Button& ok = engine().createObject("OK").addComponent<Button>();
    // Starts disabled, so the enabled button found below can only come from a pick.
    ok.interactable = false;
    p.countries.okbtn = &ok;
    // The three lists run in parallel: entry i of each look list belongs to picture i. Numbering
    // the sprite names lets the checks catch a look taken from the wrong index.
    for (int i = 0; i < 3; ++i) {
        p.countries.countriesArr.push_back(&picture("Country"));
        p.countries.selected.push_back({"sel" + std::to_string(i), {1, 1, 0, 1}});
        p.countries.notSelect.push_back({"not" + std::to_string(i), {0, 0, 0, 1}});
    }
    // Two picks in a row show that the earlier one is cleared: country 2 goes to sel2 and then
    // back to not2 when country 1 is picked.
    p.SelectConunty(2);
    p.SelectConunty(1);
    EXPECT_TRUE(ok.interactable);
    EXPECT_EQ(p.countries.countriesArr[0]->sprite, "not0");
    EXPECT_EQ(p.countries.countriesArr[1]->sprite, "sel1");
    EXPECT_EQ(p.countries.countriesArr[2]->sprite, "not2");
    // A number outside the list leaves every country unpicked and is reported.
    p.SelectConunty(7);
    EXPECT_EQ(p.countries.countriesArr[1]->sprite, "not1");
    EXPECT_TRUE(engine().log().contains("no country 7"));
}

TEST_F(ProfileTest, OnlyAnAgeInYearsTicksTheAgeAndOpensNext) {
    Profile& p = profile();
    Object& tick = engine().createObject("AgeTick");
    Button& next = engine().createObject("Next").addComponent<Button>();
    InputField& name = engine().createObject("Name").addComponent<InputField>();
    InputField& age = engine().createObject("Age").addComponent<InputField>();
    p.nextBtn = &next;
    p.profileData.agetick = &tick;
    p.profileData.nameInputField = &name;
    p.profileData.ageInputField = &age;
    // Gender and name are already answered, so the age alone decides whether the next button
    // opens.
    p.profileData.gender.isGenderSelected = true;
    name.text = "Ann";
    struct Case {
        const char* age;
        bool counts;
    };
    // Blanks around the number are ignored, while a sign, a fraction or trailing letters rule it
    // out. 120 is the last age accepted, and 0 and 121 fall outside. The long run of nines does
    // not fit a signed 64-bit integer and must be refused, not wrapped. The same field is used
    // throughout, so going from 120 to abc also shows that the tick and the button switch off
    // again.
    for (Case c :
         {Case{"12", true}, Case{"7", true}, Case{" 40 ", true}, Case{"120", true}, Case{"abc", false},
          Case{"12a", false}, Case{"-3", false}, Case{"0", false}, Case{"121", false}, Case{"4.5", false},
          Case{"", false}, Case{"99999999999999999999", false}}) {
        age.text = c.age;
        p.fixedUpdate();
        EXPECT_EQ(tick.activeSelf(), c.counts) << '"' << c.age << '"';
        EXPECT_EQ(next.interactable, c.counts) << '"' << c.age << '"';
    }
}

TEST_F(ProfileTest, TheFirstStartWritesBothStepsAsStillToDo) {
    EXPECT_FALSE(store().hasKey(saved_keys::Consents));
    // Adding the component is enough to write both keys; no update has to run. In both, 1 means
    // still to do.
    Profile& p = profile();
    EXPECT_EQ(store().getInt(saved_keys::Consents), 1);
    EXPECT_EQ(store().getInt(saved_keys::Profile), 1);
    EXPECT_EQ(p.consent.consentStatus, 1);
    EXPECT_EQ(p.profileData.profileStatus, 1);
    // A finished profile is read back as finished.
    store().setInt(saved_keys::Profile, 0);
    // This is a second Profile, which takes its status from the stored 0 instead of writing the
    // first-start 1 over it.
    EXPECT_EQ(profile().profileData.profileStatus, 0);
}

TEST_F(ProfileTest, DecliningTheSplashConsentSavesTheAnswerAndLeaves) {
    Splash& s = engine().createObject("Splash").addComponent<Splash>();
    s.Consent_No();
    // The fallback of -1 tells a saved refusal, 0, from an answer that was never written.
    EXPECT_EQ(store().getInt(saved_keys::consent, -1), 0);
    EXPECT_TRUE(store().hasKey(saved_keys::consent));
    EXPECT_TRUE(engine().app().quitRequested());
}

TEST_F(ProfileTest, YesOnTheMenusExitQuestionLeavesTheGameAndNoStays) {
    Object& panel = engine().createObject("ExitPanel");
    MainMenu_Manager& menu = engine().createObject("Menu").addComponent<MainMenu_Manager>();
    menu.exitPanel = &panel;
    menu.OpenExitDialouge();
    EXPECT_TRUE(panel.activeSelf());
    // No is tried before Yes because the check that nothing has asked to quit must come before the
    // call that does.
    menu.QuitNobtn();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(engine().app().quitRequested());
    menu.QuitYesbtn();
    EXPECT_TRUE(engine().app().quitRequested());
}

// The identifier is percent-encoded into the id parameter: dots stay as they are, while &, = and a
// space become %26, %3D and %20.
TEST(StorePageTest, TheRateLinkNamesTheAppOnItsStorePage) {
    EXPECT_EQ(storePageFor("com.furrow.tractorfarming"),
              "https://play.google.com/store/apps/details?id=com.furrow.tractorfarming");
    // An identifier cannot add query parts of its own.
    EXPECT_EQ(storePageFor("a&b=c d"), "https://play.google.com/store/apps/details?id=a%26b%3Dc%20d");
}

}  // namespace
}  // namespace furrow
