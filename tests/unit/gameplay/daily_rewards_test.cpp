// The daily-rewards panel: one claim per calendar day, the streak over
// consecutive days, starting over after a missed day or after day 7, the game's
// payout adding coins to the saved balance, and the panel's texts, marks and button.
#include <gtest/gtest.h>

#include <climits>

#include "game_core/store_script_handler.h"
#include "game_fixture.h"
#include "gameplay/daily_reward_payout.h"
#include "platform/kits/daily_rewards.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

using DailyRewardsTest = testing::GameFixture;

// The panel most tests here use: day n pays 10 times n coins, and the payout component on the same
// object turns a claim into coins. The date is left to the test; with today unset the panel goes
// by the local date.
DailyRewards& panel(Engine& e) {
    Object& o = e.createObject("DailyRewardPanel");
    auto& p = o.addComponent<DailyRewards>();
    p.rewards = {10, 20, 30, 40, 50, 60, 70};
    o.addComponent<DailyRewardPayout>();
    return p;
}

TEST_F(DailyRewardsTest, OneClaimPerDayAddsCoins) {
    engine().store().setInt("TotalCoinsEarned", 500);
    DailyRewards& p = panel(engine());
    p.today = "2024-03-10";
    // Days are counted from 0, so day 1 is index 0 of rewards.
    EXPECT_EQ(p.claimableDay(), 0);
    // claim() returns the reward, while the payout adds it to the saved balance: 500 + 10 = 510.
    EXPECT_EQ(p.claim(), 10);
    EXPECT_EQ(engine().store().getInt("TotalCoinsEarned"), 510);
    EXPECT_FALSE(p.canClaim());
    EXPECT_EQ(p.claim(), 0) << "a second claim on the same day";
    EXPECT_EQ(engine().store().getInt("TotalCoinsEarned"), 510);
    EXPECT_EQ(engine().store().getInt("DailyReward_Streak"), 1);
    // The last claim is saved as a day number, not as the date's text, so the expected value goes
    // through the same parser.
    int day = 0;
    ASSERT_TRUE(parseDayNumber("2024-03-10", day));
    EXPECT_EQ(engine().store().getInt("DailyReward_LastClaimDay"), day);

    // The state is saved: after a restart the same day still has nothing to claim.
    makeEngine();
    // The panel p belonged to the engine before the restart, so a new one is built here; what it
    // knows of the earlier claim comes from the store.
    DailyRewards& again = panel(engine());
    again.today = "2024-03-10";
    EXPECT_FALSE(again.canClaim());
    // One day after the saved claim the streak of 1 makes index 1 ready: 20 coins, and 510 + 20 =
    // 530.
    again.today = "2024-03-11";
    EXPECT_EQ(again.claim(), 20);
    EXPECT_EQ(engine().store().getInt("TotalCoinsEarned"), 530);
}

TEST_F(DailyRewardsTest, StreakRules) {
    // All steps share one panel and one store, so each row depends on the rows before it, and
    // adding or moving one changes what follows. The step back to March 6 leaves both the streak
    // and the last claim on the 7th alone, which is why the 8th goes on as day 2.
    DailyRewards& p = panel(engine());
    struct Step {
        const char* date;
        int claimable;  // the day expected to be ready, -1 for none
        int streakAfter;
    } steps[] = {
        {"2024-02-26", 0, 1},  {"2024-02-27", 1, 2}, {"2024-02-28", 2, 3}, {"2024-02-29", 3, 4},  // leap day
        {"2024-03-01", 4, 5},                                               // across the month's end
        {"2024-03-02", 5, 6},  {"2024-03-03", 6, 7}, {"2024-03-04", 0, 1},  // after day 7 it starts over
        {"2024-03-05", 1, 2},  {"2024-03-07", 0, 1},                        // missed the 6th: day 1 again
        {"2024-03-06", -1, 1},  // the clock set back: nothing until a later day
        {"2024-03-08", 1, 2},  {"2024-12-31", 0, 1}, {"2025-01-01", 1, 2},  // across the year's end
    };
    int coins = 0;
    for (auto& s : steps) {
        p.today = s.date;
        EXPECT_EQ(p.claimableDay(), s.claimable) << s.date;
        int got = p.claim();
        // The test for a negative day comes first because -1 cast to size_t would index far
        // outside rewards.
        EXPECT_EQ(got, s.claimable < 0 ? 0 : p.rewards[static_cast<std::size_t>(s.claimable)]) << s.date;
        coins += got;
        EXPECT_EQ(engine().store().getInt("DailyReward_Streak"), s.streakAfter) << s.date;
        // Holds after every row, whether the claim was just made or there was nothing to claim.
        EXPECT_FALSE(p.canClaim()) << s.date;
    }
    // The full week pays 280 and the later claims 10, 20, 10, 20, 10 and 20, so the balance ends
    // at 370.
    EXPECT_EQ(engine().store().getInt("TotalCoinsEarned"), coins);
}

TEST_F(DailyRewardsTest, DatesAreParsedStrictly) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"2024-01-31", true},   {"2023-02-29", false}, {"2024-13-01", false},
                 {"2024-01-01x", false}, {"yesterday", false},  {"", false}};
    // The cases cover a day the month lacks, a month that doesn't exist, trailing text after a
    // good date, and text with no date in it.
    for (auto& c : cases) {
        int n = 0;
        EXPECT_EQ(parseDayNumber(c.text, n), c.ok) << c.text;
    }
    int a = 0, b = 0;
    ASSERT_TRUE(parseDayNumber("1970-01-02", a));
    // Day numbers count from 1970-01-01 as 0.
    EXPECT_EQ(a, 1);
    ASSERT_TRUE(parseDayNumber("2000-03-01", b));
    ASSERT_TRUE(parseDayNumber("2000-02-28", a));
    // From February 28 to March 1 is two days only if February 29 lies between them. Years
    // divisible by 100 are leap years only when 400 divides them too, as it does 2000.
    EXPECT_EQ(b - a, 2) << "2000 is a leap year";

    DailyRewards& p = panel(engine());
    p.today = "someday";
    // Called for its log line alone: the date text is parsed when the day number is asked for, not
    // when today is assigned.
    p.todayNumber();
    EXPECT_TRUE(engine().log().contains("not a YYYY-MM-DD date"));
}

TEST_F(DailyRewardsTest, PanelShowsState) {
    writeContent("build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})");
    std::string slots, claimed, today;
    std::string children;
    // Builds the JSON for seven slots along with three lists of paths to them, in the same order,
    // so entry i of each list belongs to day i + 1. The comma goes before every item but the
    // first, which keeps the lists valid JSON.
    for (int i = 0; i < 7; ++i) {
        std::string n = std::to_string(i + 1);
        children +=
            (i ? "," : "") + std::string(R"({"name": "Slot)") + n + R"(", "components": [{"type": "Text"}],
            "children": [{"name": "Check", "active": false}, {"name": "Glow", "active": false}]})";
        slots += (i ? "," : "") + std::string("\"Panel/Slot") + n + "\"";
        claimed += (i ? "," : "") + std::string("\"Panel/Slot") + n + "/Check\"";
        today += (i ? "," : "") + std::string("\"Panel/Slot") + n + "/Glow\"";
    }
    writeContent(
        "menu.json", R"({"objects": [{"name": "Panel", "components": [{"type": "DailyRewards", "fields": {
        "rewards": [5, 10, 15, 20, 25, 30, 100], "today": "2024-06-01",
        "slotTexts": [)" +
                         slots + R"(], "claimedMarks": [)" + claimed + R"(], "todayMarks": [)" + today + R"(],
        "claimButton": "Panel/Claim", "statusText": "Panel/Status"}}, {"type": "DailyRewardPayout"}],
        "children": [)" + children +
                         R"(,
            {"name": "Claim", "components": [{"type": "Button", "fields": {"onClick": [
                {"target": "Panel", "call": "DailyRewards.Claim"}]}}]},
            {"name": "Status", "components": [{"type": "Text"}]}]}]})");
    ASSERT_TRUE(engine().scenes().readBuildList());
    ASSERT_TRUE(engine().scenes().loadNow(*engine().scenes().byName("Menu")))
        << engine().scenes().lastRefusal();
    // Both helpers use the found object without a null check, so the path must exist in the scene
    // above.
    auto text = [&](const std::string& path) { return engine().find(path)->getComponent<Text>()->text; };
    // Reads the object's own flag, which is what the panel switches on marks, whatever its
    // parents' state.
    auto active = [&](const std::string& path) { return engine().find(path)->activeSelf(); };
    auto* claim = engine().find("Panel/Claim")->getComponent<Button>();
    auto* rewards = engine().find("Panel")->getComponent<DailyRewards>();

    EXPECT_EQ(text("Panel/Slot1"), "5");
    EXPECT_EQ(text("Panel/Slot7"), "100");
    EXPECT_EQ(text("Panel/Status"), "Day 1: 5 coins");
    EXPECT_TRUE(claim->interactable);
    EXPECT_TRUE(active("Panel/Slot1/Glow"));
    EXPECT_FALSE(active("Panel/Slot2/Glow"));

    claim->onClick.invoke(*claim);  // the button's bound Claim
    EXPECT_EQ(engine().store().getInt("TotalCoinsEarned"), 5);
    EXPECT_FALSE(claim->interactable);
    EXPECT_EQ(text("Panel/Status"), "Come back tomorrow");
    EXPECT_TRUE(active("Panel/Slot1/Check"));
    EXPECT_FALSE(active("Panel/Slot1/Glow"));

    // SetToday brings the texts, marks and button up to date at once; no frame is run between the
    // call and the checks.
    rewards->SetToday("2024-06-02");
    EXPECT_TRUE(claim->interactable);
    EXPECT_TRUE(active("Panel/Slot1/Check"));
    EXPECT_TRUE(active("Panel/Slot2/Glow"));
    EXPECT_EQ(text("Panel/Status"), "Day 2: 10 coins");

    // The last claim was on June 1, since day 2 was shown but not taken. By the 5th the streak is
    // broken, so slot 1 loses its check and glows again.
    rewards->SetToday("2024-06-05");  // missed days: the run is lost
    EXPECT_FALSE(active("Panel/Slot1/Check"));
    EXPECT_TRUE(active("Panel/Slot1/Glow"));
}

TEST_F(DailyRewardsTest, ShortRewardListIsReportedAndGivesNothingPastItsEnd) {
    Object& o = engine().createObject("Panel");
    // Kept inactive until the list is in place, because its length is checked as the panel wakes;
    // it has to see 2 entries then, not the default list.
    o.setActive(false);
    auto& p = o.addComponent<DailyRewards>();
    p.rewards = {10, 20};
    o.addComponent<DailyRewardPayout>();
    o.setActive(true);
    EXPECT_TRUE(engine().log().contains("2 rewards authored for a week of 7 days"));
    p.today = "2024-01-01";
    EXPECT_EQ(p.claim(), 10);
    p.today = "2024-01-02";
    EXPECT_EQ(p.claim(), 20);
    p.today = "2024-01-03";
    // Index 2 is past the end of a two-entry list. The day can still be claimed, it just pays 0.
    EXPECT_EQ(p.claimableDay(), 2);
    EXPECT_EQ(p.claim(), 0);
    EXPECT_EQ(engine().store().getInt("DailyReward_Streak"), 3) << "the day still counts";
}

TEST_F(DailyRewardsTest, LocalDateWhenNotInjected) {
    DailyRewards& p = panel(engine());
    // The day is read here and again inside claim(), so midnight can fall between the two
    // readings.
    int now = p.todayNumber();
    EXPECT_GT(now, 19000) << "after 2022";
    EXPECT_EQ(p.claim(), 10);
    int stored = engine().store().getInt("DailyReward_LastClaimDay");
    EXPECT_TRUE(stored == now || stored == now + 1) << "today, or tomorrow if midnight passed meanwhile";
    EXPECT_FALSE(engine().log().contains("not a YYYY-MM-DD date"));
}

// Built without the panel() helper, so the rewards keep their defaults and no component is there
// to pay out. claim() returns the amount all the same: its return value says what the day is
// worth, not that coins were added.
TEST_F(DailyRewardsTest, WithoutThePayoutAClaimKeepsTheStreakAndPaysNothing) {
    Object& o = engine().createObject("Panel");
    auto& p = o.addComponent<DailyRewards>();
    p.today = "2024-05-01";
    EXPECT_EQ(p.claim(), 100) << "the authored reward of day 1";
    EXPECT_EQ(engine().store().getInt("DailyReward_Streak"), 1);
    EXPECT_FALSE(engine().store().hasKey("TotalCoinsEarned")) << "the kit owns no coin key";
}

TEST_F(DailyRewardsTest, PayoutGoesThroughTheWalletWhenThereIsOne) {
    auto& wallet = engine().createObject("Store").addComponent<StoreScriptHandler>();
    // The wallet keeps a balance in memory beside the stored one. Both have to reach 40 + 10 = 50;
    // a payout written only to the store would leave the wallet's own at 40.
    wallet.setTotalEarnedCoins(40);
    DailyRewards& p = panel(engine());
    p.today = "2024-05-01";
    EXPECT_EQ(p.claim(), 10);
    EXPECT_EQ(wallet.totalEarnedCoins, 50) << "the wallet's own balance follows";
    EXPECT_EQ(engine().store().getInt("TotalCoinsEarned"), 50);
}

TEST_F(DailyRewardsTest, PayoutStopsAtTheLargestBalance) {
    // Five below the limit, a payout of 10 would overflow an int. The balance stops at INT_MAX,
    // while claim() still reports the full 10.
    engine().store().setInt("TotalCoinsEarned", INT_MAX - 5);
    DailyRewards& p = panel(engine());
    p.today = "2024-05-01";
    EXPECT_EQ(p.claim(), 10);
    EXPECT_EQ(engine().store().getInt("TotalCoinsEarned"), INT_MAX);
}

}  // namespace
}  // namespace furrow
