#pragma once
// The daily-rewards panel: seven days of coin rewards, one claim per calendar day
// (local date). Claiming on consecutive days walks through days 1..7, then starts
// again at day 1; missing a day starts again at day 1 too. The kit keeps the days
// and the streak; what a claim pays into is the game's: it sets onClaim.
//
// Saved keys: DailyReward_LastClaimDay (days since 1970-01-01 of the last claim) and
// DailyReward_Streak (days claimed in the current run, 1..7).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace furrow {

// A reward taken: the day of the run (0..6) and the coins authored for it.
struct DailyClaim {
    int day = 0;
    int coins = 0;
};

class DailyRewards : public Component {
public:
    static constexpr const char* kLastClaimDayKey = "DailyReward_LastClaimDay";
    static constexpr const char* kStreakKey = "DailyReward_Streak";
    static constexpr int kDays = 7;

    std::vector<int> rewards{100, 150, 200, 250, 300, 400, 500};  // coins on days 1..7
    // Optional, one per day: each slot's text shows its coin amount; a claimed mark is
    // shown for every day already claimed in this run, a today mark on the day that
    // can be claimed now.
    std::vector<Ref<Text>> slotTexts;
    std::vector<Ref<Object>> claimedMarks;
    std::vector<Ref<Object>> todayMarks;
    Ref<Button> claimButton;  // interactable only while a reward waits
    Ref<Text> statusText;
    // "YYYY-MM-DD" used instead of the local date (tests, scripts); empty: the local date.
    std::string today;
    Event onClaimed;
    // Pays a claim out; called before the panel refreshes and onClaimed runs.
    std::function<void(const DailyClaim&)> onClaim;

    // Takes today's reward; returns its coins (0 when there is none to take).
    int claim();
    // The day (0..6) whose reward can be taken now, or -1 when today's was taken.
    int claimableDay() const;
    bool canClaim() const { return claimableDay() >= 0; }
    // Days claimed in the run that still counts today (0..7).
    int claimedInRun() const;
    int rewardFor(int day) const;
    // Today as days since 1970-01-01.
    int todayNumber() const;
    // Brings the texts, marks and button up to date.
    void refresh();

    void awake() override;
    void onEnable() override { refresh(); }

    // Bound operations.
    void Claim() { claim(); }
    void Refresh() { refresh(); }
    void SetToday(std::string date) {
        today = std::move(date);
        refresh();
    }

    static void describe(ClassBuilder<DailyRewards>& c) {
        c.field("rewards", &DailyRewards::rewards)
            .field("slotTexts", &DailyRewards::slotTexts)
            .field("claimedMarks", &DailyRewards::claimedMarks)
            .field("todayMarks", &DailyRewards::todayMarks)
            .field("claimButton", &DailyRewards::claimButton)
            .field("statusText", &DailyRewards::statusText)
            .field("today", &DailyRewards::today)
            .field("onClaimed", &DailyRewards::onClaimed)
            .method("Claim", &DailyRewards::Claim)
            .method("Refresh", &DailyRewards::Refresh)
            .method("SetToday", &DailyRewards::SetToday);
    }
};

// Days since 1970-01-01 of a "YYYY-MM-DD" date; false when it is not a real date.
bool parseDayNumber(const std::string& date, int& out);

}  // namespace furrow
