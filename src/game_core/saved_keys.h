#pragma once
// Every key the game saves between launches. The strings are the save format:
// they are case-sensitive and stay exactly as written, misspellings included.
// Each comment gives the type and the value a reader gets when the key is absent.

#include <string>
#include <string_view>

namespace furrow::saved_keys {

// Coins.
// int, 0: the coin balance.
inline constexpr std::string_view TotalCoinsEarned = "TotalCoinsEarned";
// int, 0: 1 once the starting balance has been granted.
inline constexpr std::string_view FirstTimeComing_1 = "FirstTimeComing_1";
// int, 0: the rewarded-interstitial reward's own counter; not the balance.
inline constexpr std::string_view Coins = "Coins";

// Progress.
// int, 0: 0-based index of the level being played within the current mode.
inline constexpr std::string_view SelectedLevel = "SelectedLevel";
// int, 2 for mode selection and 0 for every other reader: the mode number, 1..4.
inline constexpr std::string_view CurrentMode = "CurrentMode";
// int, 0: the alternate gameplay controller's highest unlocked level.
inline constexpr std::string_view TotalLevelsUnlocked = "TotalLevelsUnlocked";
// int, 0: 1 = the try-new-mode offer is never shown again.
inline constexpr std::string_view TryNewMode = "TryNewMode";
// int, 0: 1 = the player followed the rate link.
inline constexpr std::string_view RateUs = "RateUs";
// int, 0: 1 from the start of a gameplay scene until the main menu next starts.
inline constexpr std::string_view ComingFromGP = "ComingFromGP";
// int, 0: 1 = the joystick hint is no longer shown.
inline constexpr std::string_view JoystickTutorial = "JoystickTutorial";

// int, 0: the highest unlocked level of mode 1..3 ("TotalLevelsUnlockedMode1"...). The
// level selection screens name their key in a scene setting; these are the names they use.
inline std::string TotalLevelsUnlockedMode(int mode) {
    return "TotalLevelsUnlockedMode" + std::to_string(mode);
}

// int, 0: 1 = mode 1..4 is unlocked ("UnlockedModeType_1"...).
inline std::string UnlockedModeType(int mode) {
    return "UnlockedModeType_" + std::to_string(mode);
}

// Tractors.
// int, 0: 1 = the tractor with this index is owned ("UnlockedPlayer0"...).
inline std::string UnlockedPlayer(int tractor) {
    return "UnlockedPlayer" + std::to_string(tractor);
}
// int, 0: index of the selected tractor.
inline constexpr std::string_view currentSelectedPlayer = "currentSelectedPlayer";
// int, 0: 0 while the farmer is on foot, 1 in the tractor.
inline constexpr std::string_view currentPlayerType = "currentPlayerType";

// Settings.
// float, 1: the sound-effects volume, 0..1.
inline constexpr std::string_view SFXVol = "SFXVol";
// float, 1: the music volume, 0..1.
inline constexpr std::string_view MusicVol = "MusicVol";
// float, 1: the master listener volume; nothing writes it.
inline constexpr std::string_view ListnerVol = "ListnerVol";
// int, 0: index of the chosen graphics quality level.
inline constexpr std::string_view Graphic_Quality = "Graphic_Quality";

// Start-up.
// int, set to 1 when absent: 1 = the consent panel is shown when the profile scene starts.
inline constexpr std::string_view Consents = "Consents";
// int, set to 1 when absent: 1 = the profile panel is still to be shown.
inline constexpr std::string_view Profile = "Profile";
// int, 0: the splash consent answer.
inline constexpr std::string_view consent = "consent";

// Reward box.
// int, 0: the reward box's own coin counter; not the coin balance.
inline constexpr std::string_view RewardBox_Coins = "RewardBox_Coins";
// int, 0: the reward box's gem counter.
inline constexpr std::string_view RewardBox_Gems = "RewardBox_Gems";

// The daily-rewards panel keeps its calendar under "DailyReward_LastClaimDay" and
// "DailyReward_Streak"; the panel is part of the platform and declares them itself.

}  // namespace furrow::saved_keys
