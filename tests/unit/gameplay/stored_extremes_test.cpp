// Every saved int the game reads, at the ends of the int range and at -1 (a bad value
// in a good save), through the real scenes that read it: nothing overflows (the
// sanitizer build aborts on that), the screens go on, and the numbers shown or
// stored afterwards are the ones a player would expect.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <string>

#include "../support/temp_engine.h"
#include "ads/rewarded_scripts.h"
#include "analytics/analytics_listener.h"
#include "app/classes/game_classes.h"
#include "app/runner/script/script.h"
#include "frontend/level_selection.h"
#include "frontend/reward_box.h"
#include "frontend/setting_manager.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_script_handler.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/kits/daily_rewards.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "world/fork_controller.h"
#include "world/load_crop_trigger.h"
#include "world/player_manager.h"

namespace furrow {
namespace {

constexpr int kExtremes[] = {INT_MIN, -1, INT_MAX};

// The key is written first, then `setup` loads the scene, then `play` acts and checks. `label`
// becomes part of the test name, so it is limited to letters, digits and underscores and must be
// unique.
struct ExtremeCase {
    const char* label;
    const char* key;
    // A script that sets up the registry and loads the scene; the key is set before it.
    const char* setup;
    // What the player does next, then what must hold afterwards.
    std::function<void(Engine&, int value)> play;
};

// Without this, gtest would print the struct's raw bytes in its messages.
void PrintTo(const ExtremeCase& c, std::ostream* os) {
    *os << c.label;
}

template <class C>
C* first(Engine& e) {
    return e.findFirst<C>(true);
}

// The first object at or below `o` with that tag.
Object* tagged(Object& o, const char* tag) {
    // Depth first, the object itself before its children and the children in order; null when
    // nothing here or below carries the tag.
    if (o.hasTag(tag)) return &o;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (Object* found = tagged(*o.child(i), tag)) return found;
    return nullptr;
}

// Wins the level being played in modes 1 to 3 and goes on to the next one.
void winAndGoOn(Engine& e) {
    GamePlayManager* gpm = GamePlayManager::Ins();
    ASSERT_NE(gpm, nullptr);
    {
        // A direct call into a script is wrapped in an Engine::Running scope, and the block closes
        // that scope before e.run(). The eight seconds give the end of the level time to play out
        // and store its results before next() is called.
        Engine::Running in(e);
        gpm->levelFail_CompleteStatusEvent(1);
    }
    e.run(8.0);
    {
        Engine::Running in(e);
        gpm->next();
    }
    e.run(1.0);
}

// Wins an open-world level and goes on.
void winOpenWorld(Engine& e) {
    GameplayScript_Handler* open = first<GameplayScript_Handler>(e);
    ASSERT_NE(open, nullptr);
    {
        Engine::Running in(e);
        open->levelFail_CompleteStatusEvent(1);
    }
    // Four seconds cover the two that the open world waits before it shows the end of a level.
    e.run(4.0);
    {
        Engine::Running in(e);
        open->next();
    }
    e.run(1.0);
}

// The level's reward reached the balance, which saturates at the largest int.
void expectPaid(Engine& e, int before) {
    int now = e.store().getInt("TotalCoinsEarned");
    // The reward comes from the game's content, so below the top any rise will do. At INT_MAX
    // there is no room for one: the balance has to stay at 2147483647 and not wrap to a negative
    // number.
    if (before == INT_MAX) {
        EXPECT_EQ(now, INT_MAX) << "the balance saturates";
    } else {
        EXPECT_GT(now, before) << "the reward is paid";
    }
}

// Mode and progress key are two fields of the registry and have to be set as a pair, before the
// load. Mode 4 keeps its progress under the name without a number.
constexpr const char* kMode2 =
    "set-field Game_Controller Mode Mode_2\n"
    "set-field Game_Controller totalUnlockedLevelsPref TotalLevelsUnlockedMode2\n"
    "load Gameplay\n";
constexpr const char* kMode1 =
    "set-field Game_Controller Mode Mode_1\n"
    "set-field Game_Controller totalUnlockedLevelsPref TotalLevelsUnlockedMode1\n"
    "load Gameplay\n";
constexpr const char* kMode4 =
    "set-field Game_Controller Mode Mode_4\n"
    "set-field Game_Controller totalUnlockedLevelsPref TotalLevelsUnlocked\n"
    "load Gameplay\n";

const ExtremeCase kCases[] = {
    {"SelectedLevelInMode2", "SelectedLevel", kMode2,
     [](Engine& e, int value) {
         // Out of range: the first level is played, and the level after it comes next.
         ASSERT_NE(e.find("Levels/Mode2Levels/Level 1"), nullptr);
         EXPECT_TRUE(e.find("Levels/Mode2Levels/Level 1")->activeSelf());
         AnalyticsListener* analytics = first<AnalyticsListener>(e);
         ASSERT_NE(analytics, nullptr);
         // 1LL widens the sum: INT_MAX + 1 is 2147483648, which does not fit an int.
         EXPECT_EQ(analytics->currentLevelIndex, value + 1LL) << "the saved index plus one";
         if (RewardedInterstitialAdsScript* ri = first<RewardedInterstitialAdsScript>(e)) {
             Engine::Running in(e);
             ri->RewardedInterstitial_Coins();
         }
         EXPECT_GT(e.store().getInt("Coins"), 0);
         winAndGoOn(e);
         EXPECT_EQ(e.scenes().activeName(), "Gameplay");
         int next = e.store().getInt("SelectedLevel");
         // A step of one takes -1 to 0 and may take INT_MIN to INT_MIN + 1. INT_MAX has no
         // successor in an int, so the result there must be back among the first levels.
         EXPECT_TRUE(next == 0 || next == 1 || (value == INT_MIN && next == INT_MIN + 1)) << next;
     }},
    {"SelectedLevelSkipped", "SelectedLevel", kMode1,
     [](Engine& e, int) {
         GamePlayManager* gpm = GamePlayManager::Ins();
         ASSERT_NE(gpm, nullptr);
         {
             Engine::Running in(e);
             // None of the three values is the index of a level, so the progress has to stay at 0
             // whichever is tried.
             gpm->SkipLevelReward();
         }
         e.run(2.0);
         EXPECT_EQ(e.scenes().activeName(), "Gameplay");
         EXPECT_EQ(e.store().getInt("TotalLevelsUnlockedMode1"), 0)
             << "a level outside the mode unlocks nothing";
     }},
    {"SelectedLevelInTheOpenWorld", "SelectedLevel", kMode4,
     [](Engine& e, int) {
         winOpenWorld(e);
         EXPECT_EQ(e.store().getInt("TotalLevelsUnlocked"), 0);
     }},
    {"UnlockedLevelsOfTheMode", "TotalLevelsUnlockedMode2", kMode2,
     [](Engine& e, int value) {
         // SelectedLevel is not set here, so level 0 is played. The saved progress would match
         // that level at 0, and none of the extremes is 0, so the odd value has to come through
         // the win unchanged.
         winAndGoOn(e);
         EXPECT_EQ(e.store().getInt("TotalLevelsUnlockedMode2"), value)
             << "winning level 0 unlocks nothing here";
     }},
    {"UnlockedLevelsOfTheOpenWorld", "TotalLevelsUnlocked", kMode4,
     [](Engine& e, int value) {
         winOpenWorld(e);
         EXPECT_EQ(e.store().getInt("TotalLevelsUnlocked"), value);
     }},
    {"CoinsWonInMode2", "TotalCoinsEarned", kMode2,
     [](Engine& e, int value) {
         winAndGoOn(e);
         expectPaid(e, value);
     }},
    {"CoinsWonInTheOpenWorld", "TotalCoinsEarned", kMode4,
     [](Engine& e, int value) {
         winOpenWorld(e);
         expectPaid(e, value);
     }},
    {"ModeAtACropLoad", "CurrentMode", kMode1,
     [](Engine& e, int) {
         // The fork enters a pick-up zone: the zone loads the crop of the saved mode and goes.
         Object* fork = nullptr;
         // Takes the first object tagged "Fork" at or below a ForkController; later controllers
         // are passed over once one is found.
         for (ForkController* f : e.findAll<ForkController>(true))
             if (!fork) fork = tagged(f->object(), "Fork");
         LoadCropTrigger* zone = nullptr;
         for (LoadCropTrigger* t : e.findAll<LoadCropTrigger>(true))
             if (!zone && t->object().hasTag("LoadCrop")) zone = t;
         ASSERT_NE(fork, nullptr);
         ASSERT_NE(zone, nullptr);
         // Switched on first, so that finding it inactive afterwards shows that the trigger put it
         // away. The trigger is called directly, with no need to drive the fork there.
         zone->object().setActive(true);
         {
             Engine::Running in(e);
             zone->onTriggerEnter(*fork);
         }
         EXPECT_FALSE(zone->object().activeSelf());
         PlayerManager* pm = first<PlayerManager>(e);
         ASSERT_NE(pm, nullptr);
         {
             Engine::Running in(e);
             pm->AfterCropLoaded();
         }
         e.run(0.5);
         EXPECT_EQ(e.scenes().activeName(), "Gameplay");
         EXPECT_EQ(pm->currentTractor.get(), e.find("Tractors/Tractor Red"));
     }},
    {"TractorInGameplay", "currentSelectedPlayer", kMode1,
     [](Engine& e, int) {
         PlayerManager* pm = first<PlayerManager>(e);
         ASSERT_NE(pm, nullptr);
         EXPECT_EQ(pm->currentTractor.get(), e.find("Tractors/Tractor Red")) << "tractor 0 instead";
     }},
    {"JoystickHint", "JoystickTutorial", kMode1,
     [](Engine& e, int) { EXPECT_EQ(e.scenes().activeName(), "Gameplay"); }},
    {"ComingFromGameplay", "ComingFromGP", kMode1,
     [](Engine& e, int value) {
         EXPECT_EQ(e.store().getInt("ComingFromGP"), value) << "only 0 is replaced";
     }},
    {"TryNewModeOffer", "TryNewMode", kMode2,
     [](Engine& e, int value) {
         winAndGoOn(e);
         EXPECT_EQ(e.store().getInt("TryNewMode"), value) << "level 1 of 5 offers no new mode";
     }},
    {"LevelSelectionProgress", "TotalLevelsUnlockedMode1", "load Selection\n",
     [](Engine& e, int value) {
         LevelSelection* panel = nullptr;
         // The progress key tells which of the scene's panels belongs to this case.
         for (LevelSelection* s : e.findAll<LevelSelection>(true))
             if (s->UnlockedLevelsPref == "TotalLevelsUnlockedMode1") panel = s;
         ASSERT_NE(panel, nullptr);
         panel->object().setActive(true);
         e.run(0.5);
         // The panel works on a bounded copy: the index is brought into the range of Levels, while
         // the store keeps the odd value. A negative value leaves levels to unlock, so the video
         // offer stands; INT_MAX lands on the last level and the offer is gone.
         int shown = panel->totalLevelsUnlocked;
         EXPECT_GE(shown, 0);
         EXPECT_LT(static_cast<std::size_t>(shown), panel->Levels.size());
         // The offer to unlock one more stands only below the last level.
         ASSERT_NE(panel->unlockLevelWatchVideoBtn.get(), nullptr);
         EXPECT_EQ(panel->unlockLevelWatchVideoBtn->activeSelf(), value < 0);
         EXPECT_EQ(e.store().getInt("TotalLevelsUnlockedMode1"), value)
             << "left for the player's next unlock";
     }},
    {"ModeInSelection", "CurrentMode", "load Selection\n",
     [](Engine& e, int) {
         EXPECT_EQ(e.store().getInt("CurrentMode"), 2) << "a fresh visit opens on mode 2";
     }},
    {"ModeUnlocks", "UnlockedModeType_1", "load Selection\n",
     [](Engine& e, int) { EXPECT_TRUE(e.find("Canvas/ModeSelectionPanel")->activeInHierarchy()); }},
    {"TractorOwned", "UnlockedPlayer0", "load TractorStore\n",
     [](Engine& e, int value) {
         EXPECT_EQ(e.store().getInt("UnlockedPlayer0"), value) << "only 0 is replaced";
     }},
    {"FirstVisit", "FirstTimeComing_1", "load MainMenu\n",
     [](Engine& e, int value) { EXPECT_EQ(e.store().getInt("FirstTimeComing_1"), value); }},
    {"RewardBoxCoins", "RewardBox_Coins", "load MainMenu\n",
     [](Engine& e, int value) {
         RewardBox* box = first<RewardBox>(e);
         ASSERT_NE(box, nullptr);
         {
             Engine::Running in(e);
             box->RewardCoins();
         }
         // At least, not more: INT_MAX cannot grow, so there the check holds only if the amount
         // stays at the top instead of wrapping.
         EXPECT_GE(e.store().getInt("RewardBox_Coins"), value);
     }},
    {"RewardBoxGems", "RewardBox_Gems", "load MainMenu\n",
     [](Engine& e, int value) {
         RewardBox* box = first<RewardBox>(e);
         ASSERT_NE(box, nullptr);
         {
             Engine::Running in(e);
             box->RewardGems();
         }
         EXPECT_GE(e.store().getInt("RewardBox_Gems"), value);
     }},
    {"DailyStreak", DailyRewards::kStreakKey, "load MainMenu\n",
     [](Engine& e, int) {
         DailyRewards* daily = first<DailyRewards>(e);
         ASSERT_NE(daily, nullptr);
         Engine::Running in(e);
         // With yesterday as the last claim a valid streak would go on, so the restart can be put
         // down to the streak value alone. Days count from 0: claimableDay() gives 0 for the first
         // day, claim() pays rewardFor(0), and the streak is then 1.
         e.store().setInt(DailyRewards::kLastClaimDayKey, daily->todayNumber() - 1);
         // A streak the calendar never writes starts the run again: day 1 is paid.
         EXPECT_EQ(daily->claimableDay(), 0);
         EXPECT_EQ(daily->claim(), daily->rewardFor(0));
         EXPECT_EQ(e.store().getInt(DailyRewards::kStreakKey), 1);
     }},
    {"DailyLastClaim", DailyRewards::kLastClaimDayKey, "load MainMenu\n",
     [](Engine& e, int value) {
         DailyRewards* daily = first<DailyRewards>(e);
         ASSERT_NE(daily, nullptr);
         Engine::Running in(e);
         // INT_MIN and -1 lie long before today, so the first day can be claimed; INT_MAX lies
         // ahead, and the result -1 means that nothing can be claimed. The distance from INT_MIN
         // to today is larger than an int can hold, so a plain int difference would overflow.
         int day = daily->claimableDay();
         EXPECT_EQ(day, value == INT_MAX ? -1 : 0) << "a claim in the future waits, as for a clock set back";
     }},
    {"GraphicQuality", "Graphic_Quality", "load MainMenu\n",
     [](Engine& e, int value) {
         // A saved level outside the list is moved to the nearest end: -1 and INT_MIN give 0,
         // INT_MAX gives the last index, one less than the number of names.
         applySavedQuality(e);
         int level = e.app().qualityLevel();
         EXPECT_EQ(level, value < 0 ? 0 : static_cast<int>(e.app().qualityNames().size()) - 1);
     }},
    {"ConsentState", "Consents", "load Profile\n",
     [](Engine& e, int) { EXPECT_TRUE(e.find("Canvas/ConsentPanel/Card")->activeInHierarchy()); }},
    {"ProfileState", "Profile", "load Profile\n",
     [](Engine& e, int) { EXPECT_TRUE(e.find("Canvas/ConsentPanel/Card")->activeInHierarchy()); }},
};

class StoredExtremesTest : public testing::GameContentTest,
                           public ::testing::WithParamInterface<std::tuple<ExtremeCase, int>> {
protected:
    void SetUp() override {
        // The component classes must be known before the engine loads a scene that names them.
        registerGameClasses();
        startGameEngine("furrow-extremes-");
    }
};

TEST_P(StoredExtremesTest, TheGameGoesOn) {
    const auto& [c, value] = GetParam();
    // Order matters: the value has to be in the store before the set-up script loads the scene,
    // since scripts may read it as they start. The second that follows gives them time for that
    // before `play` looks.
    engine_->store().setInt(c.key, value);
    std::ostringstream out;
    ScriptRunner runner(*engine_, out);
    ScriptResult r = runner.runText(c.setup, "set-up");
    ASSERT_TRUE(r.ok) << r.message;
    engine_->run(1.0);
    c.play(*engine_, value);
}

// Crosses each case with each extreme, so a new entry in kCases adds three tests.
INSTANTIATE_TEST_SUITE_P(Saves, StoredExtremesTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kExtremes)),
                         [](const auto& test) {
                             int v = std::get<1>(test.param);
                             // A minus sign is not allowed in a gtest name, so the values are
                             // spelled out, as in CoinsWonInMode2_IntMin.
                             std::string value = v == INT_MIN   ? "IntMin"
                                                 : v == INT_MAX ? "IntMax"
                                                                : "MinusOne";
                             return std::string(std::get<0>(test.param).label) + "_" + value;
                         });

}  // namespace
}  // namespace furrow
