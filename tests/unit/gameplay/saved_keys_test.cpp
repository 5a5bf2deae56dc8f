// The saved keys are the save format: a renamed key loses every player's progress
// under it. Each name is written out here once more, as a save file holds it.
#include "game_core/saved_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace furrow {
namespace {

TEST(SavedKeysTest, EveryKeyIsSpelledAsSaved) {
    struct Case {
        std::string_view key;
        const char* saved;
    };
    const Case cases[] = {
        {saved_keys::TotalCoinsEarned, "TotalCoinsEarned"},
        {saved_keys::FirstTimeComing_1, "FirstTimeComing_1"},
        {saved_keys::Coins, "Coins"},
        {saved_keys::SelectedLevel, "SelectedLevel"},
        {saved_keys::CurrentMode, "CurrentMode"},
        {saved_keys::TotalLevelsUnlocked, "TotalLevelsUnlocked"},
        {saved_keys::TryNewMode, "TryNewMode"},
        {saved_keys::RateUs, "RateUs"},
        {saved_keys::ComingFromGP, "ComingFromGP"},
        {saved_keys::JoystickTutorial, "JoystickTutorial"},
        {saved_keys::currentSelectedPlayer, "currentSelectedPlayer"},
        {saved_keys::currentPlayerType, "currentPlayerType"},
        {saved_keys::SFXVol, "SFXVol"},
        {saved_keys::MusicVol, "MusicVol"},
        {saved_keys::ListnerVol, "ListnerVol"},
        {saved_keys::Graphic_Quality, "Graphic_Quality"},
        {saved_keys::Consents, "Consents"},
        {saved_keys::Profile, "Profile"},
        {saved_keys::consent, "consent"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.saved);
}

// The numbered families put the number in decimal straight after the name, no padding.
TEST(SavedKeysTest, NumberedKeysAppendTheDecimalNumber) {
    EXPECT_EQ(saved_keys::UnlockedPlayer(0), "UnlockedPlayer0");
    EXPECT_EQ(saved_keys::UnlockedPlayer(12), "UnlockedPlayer12");
    EXPECT_EQ(saved_keys::UnlockedModeType(1), "UnlockedModeType_1");
    EXPECT_EQ(saved_keys::UnlockedModeType(4), "UnlockedModeType_4");
    EXPECT_EQ(saved_keys::TotalLevelsUnlockedMode(1), "TotalLevelsUnlockedMode1");
    EXPECT_EQ(saved_keys::TotalLevelsUnlockedMode(3), "TotalLevelsUnlockedMode3");
}

}  // namespace
}  // namespace furrow
